/*
 * Converts a PlayerInfo to JSON text and back. Write and Read both walk the one field list in
 * VisitFields, and the field's type picks the Encode or Decode overload, which recurses through
 * optionals, lists and maps down to plain values. Reading is tolerant: a member that cannot be
 * decoded is noted in the problem list and keeps its initial value, while the others are still
 * read. The token takes its own path: Write puts null in its place, Read hands it over apart from
 * the player, and ScrubToken removes it from raw text.
 */
#include "profile/PlayerInfoCodec.h"

#include "engine/json/Json.h"
#include "profile/EnumNames.h"

#include <limits>
#include <type_traits>

namespace {

using engine::Json;

// Every field, in the order of the stored text. `v` is called with the
// member name and the field.
template <class P, class V>
void VisitFields(P& p, V&& v) {
    // P is deduced as const for writing and as mutable for reading, so one list serves both. A new
    // struct field is neither stored nor loaded until it is added here, and changing a name string
    // makes values stored under the old name unreachable.
    v("removeAds", p.removeAds);
    v("level", p.level);
    v("diamonds", p.diamonds);
    v("interstitialAdCount", p.interstitialAdCount);
    v("rewardedAdCount", p.rewardedAdCount);
    v("createDt", p.createDt);
    v("currentKeyCount", p.currentKeyCount);
    v("keyCollectedMap", p.keyCollectedMap);
    v("itemMap", p.itemMap);
    v("randomSkinCount", p.randomSkinCount);
    v("randomSkin2Count", p.randomSkin2Count);
    v("skinGuided", p.skinGuided);
    v("lastWheelTime", p.lastWheelTime);
    v("allSkinMap", p.allSkinMap);
    v("skinTimeMap", p.skinTimeMap);
    v("currentSkinMap", p.currentSkinMap);
    v("levelCountMap", p.levelCountMap);
    v("starCountMap", p.starCountMap);
    v("clickedSkin", p.clickedSkin);
    v("clickedEggSkin", p.clickedEggSkin);
    v("abTest", p.abTest);
    v("rated", p.rated);
    v("specialOfferPurchased", p.specialOfferPurchased);
    v("playerName", p.playerName);
    v("playerEmail", p.playerEmail);
    v("playerId", p.playerId);
    v("token", p.token);
    v("fbId", p.fbId);
    v("likedMap", p.likedMap);
    v("playedChallengeList", p.playedChallengeList);
    v("clamedBindFBReward", p.clamedBindFBReward);
    v("darkMode", p.darkMode);
    v("itemUseDict", p.itemUseDict);
    v("purchasingSkinId", p.purchasingSkinId);
    v("clickedBalloonSkin", p.clickedBalloonSkin);
    v("lastClaimDailyBonusId", p.lastClaimDailyBonusId);
    v("lastClaimDailyBonusTime", p.lastClaimDailyBonusTime);
    v("levelStarMap", p.levelStarMap);
    v("energyCount", p.energyCount);
    v("unlimitedEnergyEndTime", p.unlimitedEnergyEndTime);
    v("lastAddEnergyTime", p.lastAddEnergyTime);
    v("pigBankCount", p.pigBankCount);
    v("pigBankEndTime", p.pigBankEndTime);
    v("hasBeenVIP", p.hasBeenVIP);
    v("isVIP", p.isVIP);
    v("vipEndTime", p.vipEndTime);
    v("vipStartTime", p.vipStartTime);
    v("currentVIPDay", p.currentVIPDay);
    v("vipRewardsClaimedDict", p.vipRewardsClaimedDict);
    v("starCount", p.starCount);
    v("ballPackPurchased", p.ballPackPurchased);
    v("propPackPurchased", p.propPackPurchased);
    v("trySkinDict", p.trySkinDict);
    v("unlockStageMap", p.unlockStageMap);
    v("stageLevelMap", p.stageLevelMap);
    v("stageLevelStarMap", p.stageLevelStarMap);
    v("disable3StarTips", p.disable3StarTips);
    v("showedMultiLineGuide", p.showedMultiLineGuide);
    v("wonChallengeList", p.wonChallengeList);
}

// --- map keys ------------------------------------------------------------

template <class E>
std::string EnumKey(E value) {
    // A value without a name (only code could make one) falls back to its number.
    if (const char* name = enum_names::Name(value)) return name;
    // With ItemType, 9 has no enumerator, so such a key would be written as "9".
    return std::to_string(static_cast<int>(value));
}

// KeyText and ParseKey are a pair for each key type; a map with a new key type needs both before
// it can be written and read.
std::string KeyText(int32_t k) { return std::to_string(k); }
std::string KeyText(ItemType k) { return EnumKey(k); }
std::string KeyText(VIPType k) { return EnumKey(k); }
std::string KeyText(LevelListType k) { return EnumKey(k); }

// On failure out is left as it was, so callers must test the result before using the key.
bool ParseKey(std::string_view s, int32_t& out) {
    auto v = enum_names::ParseInt32(s);
    if (v) out = *v;
    return v.has_value();
}
bool ParseKey(std::string_view s, ItemType& out) {
    auto v = enum_names::ParseItemType(s);
    if (v) out = *v;
    return v.has_value();
}
bool ParseKey(std::string_view s, VIPType& out) {
    auto v = enum_names::ParseVIPType(s);
    if (v) out = *v;
    return v.has_value();
}
bool ParseKey(std::string_view s, LevelListType& out) {
    auto v = enum_names::ParseLevelListType(s);
    if (v) out = *v;
    return v.has_value();
}

// --- writing ----------------------------------------------------------------

Json Encode(bool v) { return v; }
Json Encode(int32_t v) { return v; }
Json Encode(int64_t v) { return v; }
Json Encode(const std::string& v) { return v; }
Json Encode(const std::optional<std::string>& v) { return v ? Json(*v) : Json(nullptr); }

template <class T>
Json Encode(const std::optional<std::vector<T>>& v) {
    // Absent and empty stay distinct: no list gives null, an empty one gives [], and Decode turns
    // each back into the same state.
    if (!v) return nullptr;
    Json a = Json::array();
    for (const T& x : *v) a.push_back(Encode(x));
    return a;
}

template <class K, class V>
Json Encode(const std::map<K, V>& m) {
    Json o = Json::object();
    // Values that are maps themselves recurse, so skin 1 owned under SKIN becomes
    // {"SKIN":{"1":true}}; integer keys turn into strings because JSON member names must be
    // strings.
    for (const auto& [k, v] : m) o[KeyText(k)] = Encode(v);
    return o;
}

template <class K, class V>
Json Encode(const std::optional<std::map<K, V>>& m) {
    return m ? Encode(*m) : Json(nullptr);
}

// --- reading ----------------------------------------------------------------

class Reader {
public:
    // Keeps a reference, so the caller's list must outlive the reader.
    explicit Reader(std::vector<std::string>& problems) : problems_(problems) {}

    void Problem(const std::string& where, const char* what) {
        // A hostile text could name thousands; a few tell the story.
        constexpr size_t kMax = 16;
        // Sixteen problems are listed, the seventeenth adds the closing line, and from then on the
        // size is 17, which matches neither test, so the list stops growing.
        if (problems_.size() < kMax) problems_.push_back(where + ": " + what);
        else if (problems_.size() == kMax) problems_.push_back("further problems not listed");
    }

    bool Decode(const Json& j, bool& out, const std::string& where) {
        if (!j.is_boolean()) return Fail(where, "not true or false");
        out = j.get<bool>();
        return true;
    }

    bool Decode(const Json& j, int32_t& out, const std::string& where) {
        int64_t v = 0;
        // Going through 64 bits lets the range be checked before narrowing: 3000000000 is refused
        // here instead of wrapping to -1294967296.
        if (!Integer(j, v) || v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
            return Fail(where, "not a 32-bit integer");
        out = static_cast<int32_t>(v);
        return true;
    }

    bool Decode(const Json& j, int64_t& out, const std::string& where) {
        if (!Integer(j, out)) return Fail(where, "not a 64-bit integer");
        return true;
    }

    bool Decode(const Json& j, std::string& out, const std::string& where) {
        if (!j.is_string()) return Fail(where, "not a string");
        out = j.get<std::string>();
        return true;
    }

    bool Decode(const Json& j, std::optional<std::string>& out, const std::string& where) {
        // Null is a legitimate value for an optional field: it clears the field and counts as no
        // problem.
        if (j.is_null()) {
            out.reset();
            return true;
        }
        if (!j.is_string()) return Fail(where, "not a string or null");
        out = j.get<std::string>();
        return true;
    }

    template <class T>
    bool Decode(const Json& j, std::optional<std::vector<T>>& out, const std::string& where) {
        if (j.is_null()) {
            out.reset();
            return true;
        }
        if (!j.is_array()) return Fail(where, "not a list or null");
        std::vector<T> list;
        for (const Json& e : j) {
            T v{};
            // A bad element is noted and skipped while the rest survive: [1,"x",3] gives 1 and 3.
            // The call still returns true, so the loss shows only in the problem list.
            if (Decode(e, v, where + "[]")) list.push_back(v);
        }
        out = std::move(list);
        return true;
    }

    template <class K, class V>
    bool Decode(const Json& j, std::map<K, V>& out, const std::string& where) {
        if (!j.is_object()) return Fail(where, "not an object");
        // Entries collect in a local map and replace out only at the end, so a value that is not
        // an object leaves the field untouched.
        std::map<K, V> m;
        for (const auto& [keyText, value] : j.items()) {
            K key{};
            if (!ParseKey(keyText, key)) {
                Problem(where, "an entry with an unknown key was dropped");
                continue;
            }
            V v{};
            // A bad value loses only its own entry. The path is built from the parsed key, not the
            // raw text, so "007" is reported as 7. When two spellings name one key, emplace keeps
            // the one the loop reached first.
            if (!Decode(value, v, where + "." + KeyText(key))) continue;
            // "7" and "007", or "HINT" and "17", name the same entry.
            if (!m.emplace(key, std::move(v)).second) Problem(where, "an entry given twice was dropped");
        }
        out = std::move(m);
        return true;
    }

    template <class K, class V>
    bool Decode(const Json& j, std::optional<std::map<K, V>>& out, const std::string& where) {
        if (j.is_null()) {
            out.reset();
            return true;
        }
        std::map<K, V> m;
        // Returning before the assignment keeps the previous state, so a wrong type does not turn
        // the field into an empty map.
        if (!Decode(j, m, where)) return false;
        out = std::move(m);
        return true;
    }

private:
    static bool Integer(const Json& j, int64_t& out) {
        // Tested first because the library also reports unsigned numbers as integers. A value such
        // as 9223372036854775808, one above the int64 maximum, is refused here; the signed read
        // below would turn it negative.
        if (j.is_number_unsigned()) {
            auto u = j.get<uint64_t>();
            if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return false;
            out = static_cast<int64_t>(u);
            return true;
        }
        // Numbers held as floating point are refused, even whole ones such as 1.0.
        if (!j.is_number_integer()) return false;
        out = j.get<int64_t>();
        return true;
    }
    bool Fail(const std::string& where, const char* what) {
        Problem(where, what);
        return false;
    }
    std::vector<std::string>& problems_;
};

}  // namespace

std::string PlayerInfoCodec::Write(const PlayerInfo& player) {
    Json o = Json::object();
    VisitFields(player, [&](const char* name, const auto& field) {
        // The token is recognised by its address, which works only because VisitFields passes
        // fields by reference; the cast to void* allows the comparison with fields of other types.
        if (&field == static_cast<const void*>(&player.token)) o[name] = nullptr;
        else o[name] = Encode(field);
    });
    // Names may come from a login with broken UTF-8; write them rather than throw.
    return o.dump(-1, ' ', false, Json::error_handler_t::replace);
}

StoredProfile PlayerInfoCodec::Read(std::string_view text) {
    StoredProfile out;
    Json j;
    engine::JsonProblem problem;
    if (!engine::TryParseJson(text, j, problem)) {
        // Only where and why: the text may hold a token.
        out.errorByte = problem.byte;
        out.problems.push_back("not valid JSON (" + problem.reason +
                               (problem.byte ? " at byte " + std::to_string(problem.byte) : "") + ")");
        return out;
    }
    if (!j.is_object()) {
        out.problems.push_back("not a JSON object");
        return out;
    }
    out.isObject = true;
    Reader reader(out.problems);
    // A missing member is no problem and keeps its initial value, so a profile written before a
    // field existed still reads without complaint.
    VisitFields(out.player, [&](const char* name, auto& field) {
        auto it = j.find(name);
        if (it == j.end()) return;
        // The result can be ignored: on failure the reader has already noted the problem and left
        // the field alone.
        reader.Decode(*it, field, name);
    });
    // Copied out before the reset, so the caller receives the token only through StoredProfile and
    // must put it into the player itself if it is wanted there.
    out.token = out.player.token;
    out.player.token.reset();
    // Taken after decoding, so a missing, null or wrongly typed map all give false, and Intact()
    // is then false too.
    out.hasItemMap = out.player.itemMap.has_value();
    out.hasItemUseDict = out.player.itemUseDict.has_value();
    return out;
}

namespace {

// Depth is bounded by the reader's limits.
void NullTokens(Json& j) {
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            // The whole value is replaced whatever its type, so there is no need to descend into
            // it.
            if (it.key() == "token") *it = nullptr;
            else NullTokens(*it);
        }
    } else if (j.is_array()) {
        for (auto& v : j) NullTokens(v);
    }
}

}  // namespace

std::string PlayerInfoCodec::ScrubToken(std::string_view text) {
    // Parsed, so that a member name however it is spelt ("tok\u0065n") is found.
    Json j;
    engine::JsonProblem problem;
    // A text with a NUL byte skips parsing and takes the cut below. There {"a":1,"token":"x is cut
    // at the t and keeps its first 8 bytes, {"a":1,". A search that finds nothing gives npos, the
    // largest value, so min picks the other position.
    if (text.find('\0') == std::string_view::npos && engine::TryParseJson(text, j, problem)) {
        NullTokens(j);
        return j.dump(-1, ' ', false, Json::error_handler_t::replace);
    }
    // Not JSON: a token member starts with its name, spelt plainly or with
    // an escape, so nothing from the first of either on is kept.
    return std::string(text.substr(0, std::min(text.find("token"), text.find('\\'))));
}
