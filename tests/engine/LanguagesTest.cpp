// The game's two languages: every text has both, every template text goes
// through a key, and the system's locale picks the table.
#include "engine/i18n/Localization.h"
#include "support/GameHarness.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>

namespace fs = std::filesystem;

namespace {

// Built from the source folder set at compile time, so the working directory does not matter.
const fs::path kAssets = fs::path(VORPANE_SOURCE_DIR) / "assets";

// A file that is missing or broken makes parse() throw, which fails the calling test. The ordered
// type keeps the file's order, so faults are listed in the order of the text.
nlohmann::ordered_json ReadJson(const fs::path& file) {
    std::ifstream in(file);
    return nlohmann::ordered_json::parse(in);
}

// Returns a set, so order and repetition do not count: "{1} of {0}, {0}" gives {0} and {1}. A
// translation may therefore move its values about but not drop or add one.
std::set<std::string> Placeholders(const std::string& text) {
    std::set<std::string> out;
    static const std::regex token(R"(\{\d+\})");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), token); it != std::sregex_iterator(); ++it)
        out.insert(it->str());
    return out;
}

TEST(Languages, EveryKeyHasBothLanguagesWithTheSamePlaceholders) {
    auto english = ReadJson(kAssets / "Vorpane/I18n/English.json");
    auto chinese = ReadJson(kAssets / "Vorpane/I18n/ChineseSimplified.json");
    for (auto& [key, text] : english.items()) {
        // Has to stop the test, because chinese[key] on a missing key would insert a null, and
        // reading that as a string throws.
        ASSERT_TRUE(chinese.contains(key)) << "\"" << key << "\" has no Chinese text in ChineseSimplified.json";
        EXPECT_FALSE(chinese[key].get<std::string>().empty()) << key;
        EXPECT_EQ(Placeholders(text.get<std::string>()), Placeholders(chinese[key].get<std::string>())) << key;
    }
    // The loop above walks only the English keys, so a key found only in the Chinese table shows
    // up here.
    for (auto& [key, text] : chinese.items())
        EXPECT_TRUE(english.contains(key)) << "\"" << key << "\" is only in ChineseSimplified.json";
}

// Walks a template's objects; `at` names where a label sits.
void CheckLabels(const nlohmann::ordered_json& node, const std::string& at, const nlohmann::ordered_json& english,
                 std::vector<std::string>& faults) {
    // Comes first because value() throws on anything but an object or a null.
    if (node.is_object()) {
        if (node.value("component", "") == "Label") {
            std::string text = node.value("text", "");
            // Two letters side by side count as words: "OK" needs a key, while "12" or "x3" does
            // not.
            bool words = std::regex_search(text, std::regex("[A-Za-z]{2}"));
            std::string key = node.value("key", "");
            // A label with a key is checked only against the English table; the test above ties
            // the two tables together.
            if (!key.empty() && !english.contains(key))
                faults.push_back(at + ": key \"" + key + "\" is not in English.json");
            else if (key.empty() && words)
                faults.push_back(at + ": \"" + text + "\" has no key (add one to both I18n tables)");
        }
        std::string name = node.value("name", "");
        // Every member is walked, whatever it is called, so labels are found at any depth. A named
        // object extends the path for what lies inside it, so a label's own name is absent from
        // its report.
        for (auto& [k, v] : node.items()) CheckLabels(v, name.empty() ? at : at + "/" + name, english, faults);
    } else if (node.is_array()) {
        for (auto& v : node) CheckLabels(v, at, english, faults);
    }
}

TEST(Languages, EveryTemplateTextGoesThroughAKey) {
    auto english = ReadJson(kAssets / "Vorpane/I18n/English.json");
    std::vector<std::string> faults;
    for (const auto& entry : fs::recursive_directory_iterator(kAssets)) {
        std::string path = entry.path().generic_string();
        // Tables, configuration and level files are passed over. The patterns use forward slashes,
        // which generic_string() guarantees.
        if (entry.path().extension() != ".json" || path.find("/I18n/") != std::string::npos ||
            path.find("/Config/") != std::string::npos || path.find("/Prefabs/Levels/") != std::string::npos)
            continue;
        CheckLabels(ReadJson(entry.path()), fs::relative(entry.path(), kAssets).generic_string(), english, faults);
    }
    // Faults are gathered first and reported together, so one run lists them all.
    for (const auto& f : faults) ADD_FAILURE() << f;
}

// The territory decides, not the language alone: CN, SG, Hans and a bare "zh" pick the Simplified
// table, while TW and HK fall back to English. What follows a dot or an @ does not change the
// choice.
TEST(Languages, TheLocalePicksTheTable) {
    struct Case {
        const char* locale;
        const char* language;
    } cases[] = {
        {"zh_CN.UTF-8", "ChineseSimplified"}, {"zh_SG", "ChineseSimplified"}, {"zh", "ChineseSimplified"},
        {"zh_CN.GB18030@stroke", "ChineseSimplified"}, {"zh-Hans", "ChineseSimplified"},
        {"zh_TW.UTF-8", "English"}, {"zh_HK", "English"}, {"en_GB.UTF-8", "English"}, {"fr_FR", "English"},
        {"C", "English"}, {"C.UTF-8", "English"}, {"POSIX", "English"}, {"", "English"},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::Localization::LanguageForLocale(c.locale), c.language) << c.locale;
}

TEST(Languages, TextsFollowTheLanguageAndFormatsKeepTheirValues) {
    GameHarness game;
    // The switch is made in a running game and has to apply from the next lookup on.
    engine::Localization::SetLanguage(engine::Localization::kChineseSimplified);
    EXPECT_EQ(engine::Localization::Get("ok_title"), "确定");
    EXPECT_EQ(engine::Localization::Format("left_lines", {"2"}), "剩余线条：2");
    // An unknown key comes back as itself, so a missing text shows on screen instead of leaving a
    // blank.
    EXPECT_EQ(engine::Localization::Get("no_such_key"), "no_such_key");
    engine::Localization::SetLanguage(engine::Localization::kEnglish);
    EXPECT_EQ(engine::Localization::Format("level_title", {"12"}), "Level 12");
}

}  // namespace
