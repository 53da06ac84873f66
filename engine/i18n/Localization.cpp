/*
 * Looks texts up by key in two function-local static tables, each read from its JSON file on first
 * use. Get tries the current language, then the separate English table, and hands back the key
 * when both miss. SetLanguage refills the current table in place and leaves the English one alone.
 */
#include "engine/i18n/Localization.h"

#include "engine/app/FaultGuard.h"
#include "engine/json/Json.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"

#include <map>

namespace engine {
namespace {

struct Table {
    std::string language;
    std::map<std::string, std::string> texts;
    bool loaded = false;
};

void Load(Table& t) {
    // Set before reading, so a file that fails is reported once and not read again on every
    // lookup; the table stays empty and English answers.
    t.loaded = true;
    t.texts.clear();
    std::string path = "Vorpane/I18n/" + t.language;
    try {
        std::string file;
        Json j = ParseJson(Resources::LoadText(path, &file), file);
        for (auto& [k, v] : j.items())
            if (v.is_string()) t.texts[k] = v.get<std::string>();
    } catch (const std::exception& e) {
        FaultGuard::Report("texts not loaded", e);
    }
}

Table& Current() {
    static Table t{Localization::kEnglish, {}, false};
    return t;
}

// What a key the current table lacks falls back to.
Table& English() {
    static Table t{Localization::kEnglish, {}, false};
    if (!t.loaded) Load(t);
    return t;
}

// The pointer leads into the table's map and dies when Load clears it, so Get copies the text at
// once.
const std::string* Find(Table& t, const std::string& key) {
    if (!t.loaded) Load(t);
    auto it = t.texts.find(key);
    return it == t.texts.end() ? nullptr : &it->second;
}

}  // namespace

const std::vector<std::string>& Localization::Languages() {
    static const std::vector<std::string> all = {kEnglish, kChineseSimplified};
    return all;
}

std::string Localization::LanguageForLocale(const std::string& locale) {
    // "zh_CN.UTF-8@variant": the language, then the territory or script.
    std::string name = locale.substr(0, locale.find_first_of(".@"));
    std::string lang = name.substr(0, name.find_first_of("_-"));
    if (lang != "zh") return kEnglish;
    // "zh_CN.UTF-8" leaves "CN" here and "zh_TW" leaves "TW", which gets English; a bare "zh"
    // leaves nothing.
    std::string rest = lang.size() < name.size() ? name.substr(lang.size() + 1) : "";
    return rest.empty() || rest == "CN" || rest == "SG" || rest == "Hans" ? kChineseSimplified : kEnglish;
}

void Localization::SetLanguage(const std::string& language) {
    auto& t = Current();
    if (t.language == language && t.loaded) return;
    t.language = language;
    Load(t);
    Log::Info("language: " + language);
}

const std::string& Localization::language() { return Current().language; }

std::string Localization::Get(const std::string& key) {
    if (const std::string* s = Find(Current(), key)) return *s;
    if (const std::string* s = Find(English(), key)) return *s;
    return key;
}

std::string Localization::Format(const std::string& key, const std::vector<std::string>& args) {
    std::string s = Get(key);
    for (size_t i = 0; i < args.size(); ++i) {
        std::string token = "{" + std::to_string(i) + "}";
        // Searching on from behind the inserted text keeps an argument that contains its own
        // token, such as "{0}" for {0}, from being replaced forever.
        for (size_t pos = s.find(token); pos != std::string::npos; pos = s.find(token, pos + args[i].size()))
            s.replace(pos, token.size(), args[i]);
    }
    return s;
}

}  // namespace engine
