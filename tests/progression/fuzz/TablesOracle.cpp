/*
 * Loads the game's tables with one of them replaced by the given text, and reports whatever breaks
 * the contract. The first byte picks the table and the rest stands in for its file, while the
 * others come from a cache of the shipped text. A refusal that names the file ends the check well;
 * otherwise the lookups are run for ids inside and outside the tables, where a crash is the
 * failure looked for.
 */
#include "TablesOracle.h"

#include "engine/json/Json.h"
#include "engine/resources/Resources.h"
#include "progression/AppConstant.h"
#include "progression/ConfigMan.h"

#include <iterator>
#include <map>

namespace {

// The input's first byte indexes this list, so a change of order changes which table a stored
// input reaches.
constexpr const char* kTables[] = {
    ConfigMan::LEVEL_CONFIG,       ConfigMan::SKIN_CONFIGS,     ConfigMan::SKIN_2_CONFIGS,
    ConfigMan::STORE_CONFIGS,      ConfigMan::ELEMENT_CONFIGS,  ConfigMan::SERVER_CONFIGS,
    ConfigMan::DAILY_BONUS_CONFIGS, ConfigMan::WORM_DETAIL_CONFIGS, ConfigMan::STATE_STATE_CONFIGS,
    ConfigMan::ITEM_CONFIGS,       ConfigMan::BALL_CONFIGS,     ConfigMan::ITEM_STORE_CONFIGS,
};
constexpr const char* kFuzzedFile = "fuzzed.json";

// The shipped tables, read once.
std::string Shipped(const std::string& path, std::string& file) {
    // Kept between calls, since the check is run many times in one process and reading every file
    // anew would slow it down.
    static std::map<std::string, std::pair<std::string, std::string>> cache;
    auto it = cache.find(path);
    if (it == cache.end()) {
        std::string name;
        std::string text = engine::Resources::LoadText(path, &name);
        it = cache.emplace(path, std::make_pair(name, std::move(text))).first;
    }
    file = it->second.first;
    return it->second.second;
}

}  // namespace

std::string CheckTableText(std::string_view input) {
    if (input.empty()) return "";
    // The cast keeps bytes above 127 from giving a negative index. Byte 65 picks 65 % 12 = 5, the
    // server table.
    const std::string target = AppConstant::GamePrefix + kTables[static_cast<unsigned char>(input[0]) % std::size(kTables)];
    const std::string text(input.substr(1));
    // A fresh object for each input, so nothing loaded from an earlier text can affect this one.
    ConfigMan tables;
    try {
        tables.Reload([&](const std::string& path, std::string& file) {
            if (path != target) return Shipped(path, file);
            file = kFuzzedFile;
            return text;
        });
    } catch (const engine::AssetError& e) {
        std::string what = e.what();
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix.
        if (what.rfind(kFuzzedFile, 0) != 0) return "a refusal that does not begin with the file: " + what;
        return "";
    } catch (const std::exception& e) {
        return std::string("threw past the reader: ") + e.what();
    }
    // What the game asks of loaded tables.
    for (auto type : {LevelListType::Normal, LevelListType::Girl}) {
        int max = tables.GetMaxLevel(type);
        // Covers ids below the first, at the last and one past it. The results are dropped: only
        // returning matters.
        for (int id : {-1, 0, 1, 2, max, max + 1}) tables.GetLevelConfig(id, type, "a");
    }
    tables.GetServerHttpConfig();
    tables.GetMaxDailyBonus();
    tables.GetMaxStateConfig();
    tables.GetProductionElementDetails();
    for (int id : {0, 1, 2}) {
        tables.GetSkinConfig(id);
        tables.GetDailyBonusConfig(id);
        tables.GetElementConfig(id);
        tables.GetElementDetailConfig(id);
        tables.GetBrickStateConfig(id);
    }
    tables.GetDiamondsConfigList("a");
    tables.GetPigBankStoreConfig();
    tables.GetSkinStoreConfig();
    return "";
}
