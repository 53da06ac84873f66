#pragma once
#include <string>
#include <vector>

namespace engine {

// Texts by key from JSON string tables ("Vorpane/I18n/<Language>"), with
// "{0}" style formats. A key the language lacks shows the English text, and a
// key no table has shows the key itself.
class Localization {
public:
    static constexpr const char* kEnglish = "English";
    static constexpr const char* kChineseSimplified = "ChineseSimplified";
    static const std::vector<std::string>& Languages();  // the tables shipped, English first

    // The table for a locale name ("zh_CN.UTF-8"): Simplified Chinese for the
    // mainland's and Singapore's Chinese (and a bare "zh"), English otherwise.
    static std::string LanguageForLocale(const std::string& locale);

    static void SetLanguage(const std::string& language);  // one of Languages()
    static const std::string& language();
    static std::string Get(const std::string& key);
    static std::string Format(const std::string& key, const std::vector<std::string>& args);
};

}  // namespace engine
