/*
 * Typed getters over one component's JSON node. An absent key gives the caller's default or an
 * empty list, while a present value of the wrong kind throws instead of quietly becoming the
 * default. Failures go through one helper, so messages have the same form.
 */
#include "engine/scene/Props.h"

#include "engine/json/Json.h"

namespace engine {
namespace {

// Undoes the header's type erasure. The pointer must still lead to a live Json; nothing here can
// check that.
const Json& J(const void* p) { return *static_cast<const Json*>(p); }

// Being noreturn, it lets callers go on after the check as if the value were valid.
[[noreturn]] void Bad(const std::string& where, const std::string& key, const char* want) {
    throw AssetError(where + ": property \"" + key + "\" must be " + want);
}

// Entries past the second are ignored: [1, 2, 9] gives (1, 2).
glm::vec2 ToVec2(const Json& v, const std::string& where, const std::string& key) {
    glm::vec2 out;
    if (!v.is_array() || v.size() < 2 || !JsonFloat(v[0], out.x) || !JsonFloat(v[1], out.y))
        Bad(where, key, "a pair of numbers");
    return out;
}

}  // namespace

// A key holding null counts as present, so Bool and String reject it rather than use the default.
bool Props::Has(const std::string& key) const { return J(json_).contains(key); }

float Props::Float(const std::string& key, float def) const {
    if (!Has(key)) return def;
    const auto& v = J(json_)[key];
    float out = 0;
    if (!JsonFloat(v, out)) Bad(where_, key, "a number");
    return out;
}

int Props::Int(const std::string& key, int def) const {
    if (!Has(key)) return def;
    const auto& v = J(json_)[key];
    int out = 0;
    if (!JsonInt(v, out)) Bad(where_, key, "an integer");
    return out;
}

bool Props::Bool(const std::string& key, bool def) const {
    if (!Has(key)) return def;
    const auto& v = J(json_)[key];
    if (!v.is_boolean()) Bad(where_, key, "true or false");
    return v.get<bool>();
}

std::string Props::String(const std::string& key, const std::string& def) const {
    if (!Has(key)) return def;
    const auto& v = J(json_)[key];
    if (!v.is_string()) Bad(where_, key, "a string");
    return v.get<std::string>();
}

glm::vec2 Props::Vec2(const std::string& key, glm::vec2 def) const {
    if (!Has(key)) return def;
    return ToVec2(J(json_)[key], where_, key);
}

glm::vec4 Props::Color(const std::string& key, glm::vec4 def) const {
    if (!Has(key)) return def;
    const auto& v = J(json_)[key];
    if (v.is_string()) {
        std::string s = v.get<std::string>();
        if (s.size() == 7 && s[0] == '#') {
            // Scales two hex digits to 0..1: in "#ff8000", hex(3) reads "80" and gives 128 / 255,
            // about 0.5.
            auto hex = [&](int i) { return std::stoi(s.substr(i, 2), nullptr, 16) / 255.f; };
            // When stoi throws, control falls through to Bad below, so the error names the key.
            try {
                return {hex(1), hex(3), hex(5), 1.f};
            } catch (...) {
            }
        }
        Bad(where_, key, "a colour \"#rrggbb\" or [r, g, b, a]");
    }
    // Alpha starts at 1, so [1, 0, 0] is opaque red. Entries past the fourth are checked but
    // dropped.
    glm::vec4 out{0, 0, 0, 1.f};
    if (!v.is_array() || v.size() < 3) Bad(where_, key, "a colour \"#rrggbb\" or [r, g, b, a]");
    for (size_t i = 0; i < v.size(); ++i)
        if (float c = 0; !JsonFloat(v[i], c)) Bad(where_, key, "a colour \"#rrggbb\" or [r, g, b, a]");
        else if (i < 4) out[static_cast<int>(i)] = c;
    return out;
}

// One bad point rejects the whole list.
std::vector<glm::vec2> Props::Points(const std::string& key) const {
    std::vector<glm::vec2> out;
    if (!Has(key)) return out;
    const auto& v = J(json_)[key];
    if (!v.is_array()) Bad(where_, key, "a list of [x, y] points");
    for (auto& p : v) out.push_back(ToVec2(p, where_, key));
    return out;
}

std::vector<std::string> Props::Strings(const std::string& key) const {
    std::vector<std::string> out;
    if (!Has(key)) return out;
    const auto& v = J(json_)[key];
    if (!v.is_array()) Bad(where_, key, "a list of strings");
    for (auto& s : v) {
        if (!s.is_string()) Bad(where_, key, "a list of strings");
        out.push_back(s.get<std::string>());
    }
    return out;
}

}  // namespace engine
