#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <string>
#include <vector>

namespace engine {

// Read access to one component's properties in a prefab, without exposing the
// JSON library. A value of the wrong type is an AssetError naming the key.
class Props {
public:
    explicit Props(const void* json, std::string where) : json_(json), where_(std::move(where)) {}

    bool Has(const std::string& key) const;
    float Float(const std::string& key, float def) const;
    int Int(const std::string& key, int def) const;
    bool Bool(const std::string& key, bool def) const;
    std::string String(const std::string& key, const std::string& def) const;
    glm::vec2 Vec2(const std::string& key, glm::vec2 def) const;
    glm::vec4 Color(const std::string& key, glm::vec4 def) const;  // [r,g,b(,a)] 0..1 or "#rrggbb"
    std::vector<glm::vec2> Points(const std::string& key) const;
    std::vector<std::string> Strings(const std::string& key) const;
    const std::string& where() const { return where_; }
    const void* raw() const { return json_; }

private:
    const void* json_;
    std::string where_;
};

}  // namespace engine
