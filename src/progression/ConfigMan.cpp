/*
 * Loads the game's JSON tables into typed records and answers lookups on them. Reload fetches each
 * table as text, parses it, lets a FieldReader copy the fields into records, and swaps in the
 * whole set at the end. Levels and skins are found by position, so their tables must list ids from
 * 1 without gaps; the other lookups search for the first match. Levels, skins and store entries
 * are shared pointers that outlive a reload, while the raw pointers handed out for other records
 * point into the tables and do not.
 */
#include "progression/ConfigMan.h"

#include "engine/json/Json.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "profile/PlayerMan.h"
#include "progression/AppConstant.h"

#include <algorithm>
#include <cctype>
#include <type_traits>

using engine::AssetError;
using engine::Json;

namespace {

// Reads the fields of one record; absent keys keep their defaults, a value of
// the wrong type is an error naming the file, the record and the key.
class FieldReader {
public:
    // Keeps a reference to the JSON value, so the parsed document must outlive the reader. The
    // text in where is the start of every error message.
    FieldReader(const Json& j, std::string where) : j_(j), where_(std::move(where)) {
        if (!j_.is_object()) throw AssetError(where_ + ": must be a JSON object");
    }

    // The type of out selects the Read overload and with it the check, so a field of a new type
    // needs its own overload.
    template <class T>
    void operator()(const char* key, T& out) const {
        if (!j_.contains(key)) return;
        Read(j_[key], key, out);
    }

private:
    [[noreturn]] void Bad(const std::string& key, const char* want) const {
        throw AssetError(where_ + ": \"" + key + "\" must be " + want);
    }
    void Read(const Json& v, const std::string& key, int& out) const {
        if (!engine::JsonInt(v, out)) Bad(key, "an integer");
    }
    void Read(const Json& v, const std::string& key, float& out) const {
        if (!engine::JsonFloat(v, out)) Bad(key, "a number");
    }
    void Read(const Json& v, const std::string& key, bool& out) const {
        if (!v.is_boolean()) Bad(key, "true or false");
        out = v.get<bool>();
    }
    // Null empties the string, whereas an absent key keeps the default. The list overloads treat
    // null the same way.
    void Read(const Json& v, const std::string& key, std::string& out) const {
        if (v.is_null()) {
            out.clear();
            return;
        }
        if (!v.is_string()) Bad(key, "a string");
        out = v.get<std::string>();
    }
    // Tables store enumerations as plain integers, so renumbering an enumerator changes what
    // existing files mean.
    template <class E>
        requires std::is_enum_v<E>
    void Read(const Json& v, const std::string& key, E& out) const {
        int n = 0;
        if (!engine::JsonInt(v, n)) Bad(key, "an integer (enumeration value)");
        out = static_cast<E>(n);
    }
    void Read(const Json& v, const std::string& key, std::vector<float>& out) const {
        out.clear();
        if (v.is_null()) return;
        if (!v.is_array()) Bad(key, "a list of numbers");
        for (auto& n : v) {
            float f = 0;
            if (!engine::JsonFloat(n, f)) Bad(key, "a list of numbers");
            out.push_back(f);
        }
    }
    void Read(const Json& v, const std::string& key, std::vector<PointPos>& out) const {
        out.clear();
        if (v.is_null()) return;
        if (!v.is_array()) Bad(key, "a list of points");
        for (size_t i = 0; i < v.size(); ++i) {
            // The nested reader extends the location. A bad x in the second point of the first
            // line of the third record is reported at "record 3 lineHints[0] points[1]": records
            // count from 1, brackets from 0.
            FieldReader r(v[i], where_ + " " + key + "[" + std::to_string(i) + "]");
            float x = 0, y = 0;
            r("x", x);
            r("y", y);
            out.push_back(PointPos::Stored(x, y));
        }
    }
    void Read(const Json& v, const std::string& key, std::vector<LineHint>& out) const {
        out.clear();
        if (v.is_null()) return;
        if (!v.is_array()) Bad(key, "a list of lines");
        for (size_t i = 0; i < v.size(); ++i) {
            FieldReader r(v[i], where_ + " " + key + "[" + std::to_string(i) + "]");
            LineHint h;
            r("points", h.points);
            r("id", h.id);
            // Rejected at load time, so code using the hints can rely on a first and a last point
            // that are separate entries.
            if (h.points.size() < 2) throw AssetError(r.where_ + ": a line needs a start and an end point");
            out.push_back(std::move(h));
        }
    }
    void Read(const Json& v, const std::string& key, ServerHttpConfig& out) const {
        // The constructor refuses anything but an object here, null included; leaving out the
        // whole key is allowed and keeps the defaults.
        FieldReader r(v, where_ + " " + key);
        r("url", out.url);
        r("port", out.port);
        r("secret", out.secret);
    }

    const Json& j_;
    std::string where_;
};

// One Fields overload per record type ties JSON keys to members. ReadOne and ReadList pick it by
// the record type, so a new table needs an overload here and a line in Reload.
void Fields(const FieldReader& r, LevelConfig& c) {
    r("id", c.id);
    r("lineHints", c.lineHints);
}
void Fields(const FieldReader& r, SkinConfig& c) {
    r("id", c.id);
    r("image", c.image);
    r("price", c.price);
    r("type", c.type);
    r("name", c.name);
    r("enName", c.enName);
    r("itemType", c.itemType);
    r("tailColor", c.tailColor);
    r("color", c.color);
}
void Fields(const FieldReader& r, DailyBonusConfig& c) {
    r("id", c.id);
    r("type", c.type);
    r("count", c.count);
    r("extra", c.extra);
    r("image", c.image);
}
void Fields(const FieldReader& r, StoreConfig& c) {
    r("id", c.id);
    r("type", c.type);
    r("pid", c.pid);
    r("count", c.count);
    r("price", c.price);
    r("image", c.image);
    r("popular", c.popular);
    r("name", c.name);
    r("day", c.day);
    r("originalPrice", c.originalPrice);
    r("discount", c.discount);
}
void Fields(const FieldReader& r, ElementConfig& c) {
    r("id", c.id);
    r("image", c.image);
    r("prefab", c.prefab);
    r("color", c.color);
    r("listScale", c.listScale);
    r("startScale", c.startScale);
    r("type", c.type);
    r("sliced", c.sliced);
    r("copyAlign", c.copyAlign);
    r("maxScale", c.maxScale);
}
void Fields(const FieldReader& r, ElementDetailConfig& c) {
    r("id", c.id);
    r("type", c.type);
    r("image", c.image);
    r("levelImage", c.levelImage);
    r("rotation", c.rotation);
    // The member has an underscore because union is a C++ keyword; the JSON key has none.
    r("union", c.union_);
    r("width", c.width);
    r("height", c.height);
    r("flip", c.flip);
    r("production", c.production);
    r("overlap", c.overlap);
    r("offset", c.offset);
    r("targetId", c.targetId);
    r("prefix", c.prefix);
}
void Fields(const FieldReader& r, BrickStateConfig& c) {
    r("id", c.id);
    r("type", c.type);
    r("image", c.image);
}
void Fields(const FieldReader& r, PropConfig& c) {
    // These records carry no id; GetPropItemConfig finds them by type.
    r("type", c.type);
    r("image", c.image);
    r("unlockLevel", c.unlockLevel);
    r("desc", c.desc);
}
void Fields(const FieldReader& r, BallConfig& c) {
    r("id", c.id);
    r("type", c.type);
    r("image", c.image);
    r("name", c.name);
}
void Fields(const FieldReader& r, ServerConfig& c) {
    r("debug", c.debug);
    r("release", c.release);
    r("local", c.local);
    r("localprod", c.localprod);
}

// The source gets the path with the game prefix and reports through file where the text came from.
// It has to run before the parse, which uses that name in its errors.
Json ReadTable(const ConfigMan::TableSource& source, const std::string& path, std::string& file) {
    std::string text = source(AppConstant::GamePrefix + path, file);
    return engine::ParseJson(text, file);
}

template <class T>
T ReadOne(const ConfigMan::TableSource& source, const std::string& path) {
    std::string file;
    Json j = ReadTable(source, path, file);
    T out;
    Fields(FieldReader(j, file), out);
    return out;
}

template <class T>
std::vector<T> ReadList(const ConfigMan::TableSource& source, const std::string& path) {
    std::string file;
    Json j = ReadTable(source, path, file);
    // Checked before the loop, since a single object would otherwise be walked as if its values
    // were records.
    if (!j.is_array()) throw AssetError(file + ": must be a JSON array of records");
    std::vector<T> out;
    // Records keep the order of the file, which the lookups by position and those that take the
    // last record depend on.
    out.reserve(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
        T rec;
        Fields(FieldReader(j[i], file + ": record " + std::to_string(i + 1)), rec);
        out.push_back(std::move(rec));
    }
    return out;
}

// Shared records let a level sit in several lists at once without being copied.
template <class T>
std::vector<std::shared_ptr<T>> ReadShared(const ConfigMan::TableSource& source, const std::string& path) {
    std::vector<std::shared_ptr<T>> out;
    for (auto& r : ReadList<T>(source, path)) out.push_back(std::make_shared<T>(std::move(r)));
    return out;
}

std::string Upper(std::string s) {
    // toupper is undefined for negative values other than EOF, hence the unsigned char.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

// Returns a pointer into the list, or null when nothing matches. With duplicates the first one
// wins. The pointer is good only until the list is reloaded or grows.
template <class T, class Pred>
T* FirstWhere(std::vector<T>& list, Pred pred) {
    auto it = std::find_if(list.begin(), list.end(), pred);
    return it == list.end() ? nullptr : &*it;
}

}  // namespace

void ConfigMan::Reload() {
    Reload([](const std::string& path, std::string& file) { return engine::Resources::LoadText(path, &file); });
}

void ConfigMan::Reload(const TableSource& source) {
    // Everything is read into a fresh copy first: a bad file leaves the game
    // as it was instead of half loaded.
    ConfigTables next;
    next.levelConfigs = ReadShared<LevelConfig>(source, LEVEL_CONFIG);
    for (const auto& name : levelGroupNames) {
        auto group = ReadShared<LevelConfig>(source, std::string(LEVEL_CONFIG) + "_" + Upper(name));
        auto full = group;
        // The main table fills up what the group lacks: with 3 group levels and 5 main ones, the
        // full list holds the group's 1 to 3 and the main 4 and 5. A group at least as long as the
        // main table gets nothing added. The main table must already be loaded at this point.
        for (size_t i = group.size(); i < next.levelConfigs.size(); ++i) full.push_back(next.levelConfigs[i]);
        next.levelGroupConfigs[name] = std::move(group);
        next.levelGroupFullConfigs[name] = std::move(full);
    }
    next.skinConfigs = ReadShared<SkinConfig>(source, SKIN_CONFIGS);
    next.skin2Configs = ReadShared<SkinConfig>(source, SKIN_2_CONFIGS);
    next.storeConfigList = ReadShared<StoreConfig>(source, STORE_CONFIGS);
    next.elementConfigs = ReadList<ElementConfig>(source, ELEMENT_CONFIGS);
    next.serverConfig = ReadOne<ServerConfig>(source, SERVER_CONFIGS);
    next.dailyBonusList = ReadList<DailyBonusConfig>(source, DAILY_BONUS_CONFIGS);
    next.wormDetailConfigs = ReadList<ElementDetailConfig>(source, WORM_DETAIL_CONFIGS);
    next.brickStateConfigs = ReadList<BrickStateConfig>(source, STATE_STATE_CONFIGS);
    next.itemConfigs = ReadList<PropConfig>(source, ITEM_CONFIGS);
    next.ballConfigs = ReadList<BallConfig>(source, BALL_CONFIGS);
    next.itemStoreConfigs = ReadShared<StoreConfig>(source, ITEM_STORE_CONFIGS);

    // Replaces all tables in one step, and only after every read has succeeded, as a failed one
    // throws before this line. References and raw pointers obtained earlier must be fetched again
    // afterwards.
    static_cast<ConfigTables&>(*this) = std::move(next);
    loaded_ = true;
    engine::Log::Info("ConfigMan:loaded " + std::to_string(levelConfigs.size()) + " levels");
}

std::vector<LevelConfigPtr>& ConfigMan::StageList(LevelListType type) {
    switch (type) {
        case LevelListType::Girl: return levelGirlConfigs;
        case LevelListType::Stone: return levelStoneConfigs;
        case LevelListType::Water: return levelWaterConfigs;
        case LevelListType::Wasp: return levelWaspConfigs;
        case LevelListType::Hidding: return levelHiddingConfigs;
        case LevelListType::Bat: return levelBatConfigs;
        default: return levelConfigs;
    }
}

// Returns the list that is actually played. Stage types 1 to 6 have one list each and ignore the
// group; otherwise the group's filled-up list is used, or the main one for an unknown group.
std::vector<LevelConfigPtr>& ConfigMan::GetFullLevelConfigs(LevelListType type, const std::string& group) {
    if (type != LevelListType::Normal && static_cast<int>(type) >= 1 && static_cast<int>(type) <= 6) return StageList(type);
    // find leaves the map alone, where operator[] would add an empty list for an unknown group and
    // hide the main one.
    auto it = levelGroupFullConfigs.find(group);
    return it != levelGroupFullConfigs.end() ? it->second : levelConfigs;
}

// Like GetFullLevelConfigs, but gives a group's own levels without those filled in from the main
// table.
std::vector<LevelConfigPtr>& ConfigMan::GetLevelConfigs(LevelListType type, const std::string& group) {
    if (type != LevelListType::Normal && static_cast<int>(type) >= 1 && static_cast<int>(type) <= 6) return StageList(type);
    auto it = levelGroupConfigs.find(group);
    return it != levelGroupConfigs.end() ? it->second : levelConfigs;
}

int ConfigMan::GetMaxLevel(LevelListType type) {
    auto& list = GetFullLevelConfigs(type, "a");
    // Takes the last record as the highest level, so the table has to end with its largest id. An
    // empty list gives 1.
    return list.empty() ? 1 : list.back()->id;
}

// Looks up by position, not by the stored id: with 5 levels, id 5 is list[4], while 0 and 6 give
// null. In a group with 3 levels of its own, id 4 gives the main table's fourth.
LevelConfigPtr ConfigMan::GetLevelConfig(int id, LevelListType type, const std::string& group) {
    auto& list = GetFullLevelConfigs(type, group);
    if (id > static_cast<int>(list.size()) || id < 1) return nullptr;
    return list[id - 1];
}

// Replaces the record with the same id, so holders of the old pointer keep the old level. The
// argument must not be null.
void ConfigMan::SetLevelConfig(const LevelConfigPtr& levelConfig, LevelListType type, const std::string& group) {
    auto& list = GetLevelConfigs(type, group);
    for (auto& rec : list) {
        if (rec->id == levelConfig->id) {
            rec = levelConfig;
            return;
        }
    }
    // An unmatched id is overwritten in the caller's object: appended to a list of 5, a level with
    // id 9 becomes 6. That keeps the new id equal to its position.
    levelConfig->id = static_cast<int>(list.size()) + 1;
    list.push_back(levelConfig);
}

DailyBonusConfig* ConfigMan::GetDailyBonusConfig(int id) {
    return FirstWhere(dailyBonusList, [&](auto& c) { return c.id == id; });
}
// The last record counts as the maximum, so this too relies on the order of the table.
DailyBonusConfig* ConfigMan::GetMaxDailyBonus() { return dailyBonusList.empty() ? nullptr : &dailyBonusList.back(); }

SkinConfigPtr ConfigMan::GetSkinConfig(int id) { return GetSkinConfig(id, ItemType::SKIN); }

// Any type other than the wall and egg skins falls back to the main skin list, so an unrelated
// item type gets a list and not an error.
std::vector<SkinConfigPtr>& ConfigMan::GetSkinConfigs(ItemType type) {
    if (type == ItemType::WALL_SKIN) return skin3Configs;
    if (type == ItemType::EGG_SKIN) return skin2Configs;
    return skinConfigs;
}

SkinConfigPtr ConfigMan::GetSkinConfig(int id, ItemType type) {
    auto& list = GetSkinConfigs(type);
    // Out of range is a caller error; answer null rather than read past the list.
    if (id < 1 || id > static_cast<int>(list.size())) return nullptr;
    // Skin 3 is list[2]; the stored id is not compared.
    return list[id - 1];
}

std::vector<StoreConfigPtr>& ConfigMan::GetStoreConfigList(const std::string&) { return storeConfigList; }

// Builds a new list on each call, because it depends on what the player has bought; the records in
// it are shared with the full list. The pig bank is left out and has its own getter. The group
// argument is ignored.
std::vector<StoreConfigPtr> ConfigMan::GetShowedStoreConfigList(const std::string&) {
    const auto& p = PlayerMan::Instance()->GetPlayer();
    std::vector<StoreConfigPtr> out;
    for (auto& c : storeConfigList) {
        if (c->type == StoreType::PigBank) continue;
        if (c->type == StoreType::BallsPack && p.ballPackPurchased) continue;
        if (c->type == StoreType::PropPack && p.propPackPurchased) continue;
        out.push_back(c);
    }
    return out;
}

StoreConfigPtr ConfigMan::GetPigBankStoreConfig() {
    for (auto& c : storeConfigList)
        if (c->type == StoreType::PigBank) return c;
    return nullptr;
}

StoreConfigPtr ConfigMan::GetSkinStoreConfig() {
    for (auto& c : storeConfigList)
        if (c->type == StoreType::Skin) return c;
    return nullptr;
}

std::vector<StoreConfigPtr> ConfigMan::GetDiamondsConfigList(const std::string&) {
    const auto& p = PlayerMan::Instance()->GetPlayer();
    std::vector<StoreConfigPtr> out;
    for (auto& c : storeConfigList) {
        // Diamonds are always offered, the special offer until it is bought, and ad removal until
        // ads are off. Other store types stay out.
        if (c->type == StoreType::Diamonds || (c->type == StoreType::SpecialOffer && !p.specialOfferPurchased) ||
            (c->type == StoreType::RemoveAds && !p.removeAds))
            out.push_back(c);
    }
    return out;
}

ElementConfig* ConfigMan::GetElementConfig(int id) {
    return FirstWhere(elementConfigs, [&](auto& c) { return c.id == id; });
}

// Reads serverType on each call, so a change takes effect at the next one. An address given by
// `--server-url` is not applied here.
const ServerHttpConfig& ConfigMan::GetServerHttpConfig() const {
    switch (AppConstant::serverType) {
        case ServerType::Debug: return serverConfig.debug;
        case ServerType::Local: return serverConfig.local;
        case ServerType::LocalProd: return serverConfig.localprod;
        default: return serverConfig.release;
    }
}

BrickStateConfig* ConfigMan::GetBrickStateConfig(int id) {
    return FirstWhere(brickStateConfigs, [&](auto& c) { return c.id == id; });
}
BrickStateConfig* ConfigMan::GetMaxStateConfig() { return brickStateConfigs.empty() ? nullptr : &brickStateConfigs.back(); }

PropConfig* ConfigMan::GetPropItemConfig(ItemType type) {
    return FirstWhere(itemConfigs, [&](auto& c) { return c.type == type; });
}
ElementDetailConfig* ConfigMan::GetElementDetailConfig(int id) {
    return FirstWhere(wormDetailConfigs, [&](auto& c) { return c.id == id; });
}
// Returns the first record of this type; further records of the same type can be reached by id
// only.
ElementDetailConfig* ConfigMan::GetElementDetailConfig(WormType type) {
    return FirstWhere(wormDetailConfigs, [&](auto& c) { return c.type == type; });
}
std::vector<ElementDetailConfig*> ConfigMan::GetProductionElementDetails() {
    std::vector<ElementDetailConfig*> out;
    // Must loop by reference: the address of a copy would dangle once the loop moves on.
    for (auto& c : wormDetailConfigs)
        if (c.production) out.push_back(&c);
    return out;
}
BallConfig* ConfigMan::GetBallConfig(ItemType type) {
    return FirstWhere(ballConfigs, [&](auto& c) { return c.type == type; });
}
