#pragma once
#include "engine/scene/Props.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

// A component's settings, declared once: reading them from a prefab and
// copying them to a fresh component (a cut piece) walk the same list, so
// neither can miss one.
template <class C>
class PropertyList {
public:
    using Loader = std::function<void(C&, const Props&)>;
    using Copier = std::function<void(const C&, C&)>;

    // A field read under `key`; a glm::vec4 is a colour.
    template <class T, class Owner>
    PropertyList& Add(const char* key, T Owner::*field) {
        static_assert(std::is_base_of_v<Owner, C>);
        return Custom(
            key, [key, field](C& c, const Props& p) { c.*field = Read(p, key, c.*field); },
            [field](const C& from, C& to) { to.*field = from.*field; });
    }
    // A setting read in its own way (one key feeding several fields).
    PropertyList& Custom(const char* key, Loader load, Copier copy) {
        entries_.push_back({key, std::move(load), std::move(copy)});
        return *this;
    }

    void Load(C& c, const Props& p) const {
        for (const auto& e : entries_) e.load(c, p);
    }
    void Copy(const C& from, C& to) const {
        for (const auto& e : entries_) e.copy(from, to);
    }

private:
    struct Entry {
        std::string key;
        Loader load;
        Copier copy;
    };
    static int Read(const Props& p, const char* k, int def) { return p.Int(k, def); }
    static float Read(const Props& p, const char* k, float def) { return p.Float(k, def); }
    static bool Read(const Props& p, const char* k, bool def) { return p.Bool(k, def); }
    static std::string Read(const Props& p, const char* k, const std::string& def) { return p.String(k, def); }
    static glm::vec2 Read(const Props& p, const char* k, glm::vec2 def) { return p.Vec2(k, def); }
    static glm::vec4 Read(const Props& p, const char* k, glm::vec4 def) { return p.Color(k, def); }
    std::vector<Entry> entries_;
};

}  // namespace engine
