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

Table& Current() {
    static Table t{"English", {}, false};
    return t;
}

void Load(Table& t) {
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

}  // namespace

void Localization::SetLanguage(const std::string& language) {
    auto& t = Current();
    if (t.language == language && t.loaded) return;
    t.language = language;
    Load(t);
}

const std::string& Localization::language() { return Current().language; }

std::string Localization::Get(const std::string& key) {
    auto& t = Current();
    if (!t.loaded) Load(t);
    auto it = t.texts.find(key);
    return it == t.texts.end() ? key : it->second;
}

std::string Localization::Format(const std::string& key, const std::vector<std::string>& args) {
    std::string s = Get(key);
    for (size_t i = 0; i < args.size(); ++i) {
        std::string token = "{" + std::to_string(i) + "}";
        for (size_t pos = s.find(token); pos != std::string::npos; pos = s.find(token, pos + args[i].size()))
            s.replace(pos, token.size(), args[i]);
    }
    return s;
}

}  // namespace engine
