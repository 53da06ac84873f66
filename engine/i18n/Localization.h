#pragma once
#include <string>
#include <vector>

namespace engine {

// Texts by key from JSON string tables ("Vorpane/I18n/<Language>"), with
// "{0}" style formats. A missing key shows the key itself.
class Localization {
public:
    static void SetLanguage(const std::string& language);  // e.g. "English"
    static const std::string& language();
    static std::string Get(const std::string& key);
    static std::string Format(const std::string& key, const std::vector<std::string>& args);
};

}  // namespace engine
