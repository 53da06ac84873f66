#pragma once
#include <map>
#include <optional>
#include <string>

namespace engine {

// Remote configuration values on desktop: a JSON object of key -> value in
// remote_config.json in the data folder. No file, or one that does not read
// as such an object, means no values (not ready).
class RemoteValues {
public:
    static constexpr const char* kFileName = "remote_config.json";
    static std::string Path();

    // Reads the file again; returns whether values are now available.
    bool Load();
    // The same from a text; `file` names it in the log.
    bool LoadText(const std::string& text, const std::string& file);
    bool ready() const { return ready_; }
    // The value as text (strings as they are, other values as compact JSON), or none.
    std::optional<std::string> Get(const std::string& key) const;

private:
    bool ready_ = false;
    std::map<std::string, std::string> values_;
};

}  // namespace engine
