/*
 * Turns PlayerInfo records into JSON text with PlayerInfoCodec::Write and back with Read, and
 * checks what survives in each direction. Read returns a StoredProfile: the player it could fill,
 * a list of problems, flags for what the text held, and the token apart from the player. Tests
 * start either from a record, to compare text and record after a round trip, or from handwritten
 * text, to see how damage is reported. Bad input must end in problems and initial values, not in
 * an exception or a quoted secret.
 */
#include "engine/json/Json.h"
#include "profile/PlayerInfo.h"
#include "profile/PlayerInfoCodec.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include <string>
#include <vector>

namespace {

// Milliseconds since 1970. CreateDefault adds 30'000'000 to it for unlimitedEnergyEndTime, which
// is why 1700030000123 is expected in the text below.
constexpr int64_t kNow = 1'700'000'000'123;

// A profile with every map and string in use, keys of several kinds.
PlayerInfo Busy() {
    // Starting from the default matters: it creates the optional maps that the lines below reach
    // through operator*, which needs a value to be present.
    PlayerInfo p = PlayerInfo::CreateDefault(kNow);
    p.removeAds = true;
    p.level = 42;
    p.diamonds = -3;
    p.createDt = -5;  // before 1970 still round-trips
    // The default leaves this map null, so it is assigned whole instead of being filled through
    // operator*.
    p.keyCollectedMap = std::map<int32_t, bool>{{3, true}, {-7, false}};
    (*p.itemMap)[ItemType::STEP_BACK] = 9;
    (*p.allSkinMap)[ItemType::EGG_SKIN][12] = true;
    (*p.skinTimeMap)[ItemType::WALL_SKIN][2] = 9'007'199'254'740'993;  // beyond a double's integers
    (*p.abTest)[1] = "b";
    (*p.abTest)[12] = "";
    p.playerName = "Zoë \"the\" \\ slicer";
    p.playerEmail = "";
    p.fbId = std::nullopt;
    // The largest signed 32-bit value, to test the upper edge of the range.
    p.playerId = 2147483647;
    (*p.likedMap)[100] = true;
    p.playedChallengeList = std::vector<int32_t>{5, 5, -1};
    (*p.itemUseDict)[ItemType::HINT][PlayerInfo::LevelKey(LevelListType::Bat, 7)] = true;
    // The smallest signed 64-bit value, which would lose nothing as a double but must also pass
    // the reader's range check.
    p.lastClaimDailyBonusTime = std::numeric_limits<int64_t>::min();
    (*p.vipRewardsClaimedDict)[static_cast<VIPType>(7)] = true;
    (*p.trySkinDict)[ItemType::SKIN] = 4;
    (*p.unlockStageMap)[LevelListType::Hidding] = true;
    (*p.stageLevelMap)[LevelListType::Water] = 3;
    (*p.stageLevelStarMap)[LevelListType::Girl][2] = 3;
    p.showedMultiLineGuide = true;
    return p;
}

// The member names of a stored text, in order.
std::vector<std::string> Members(const std::string& text) {
    std::vector<std::string> out;
    engine::Json j = engine::Json::parse(text);
    // Relies on engine::Json keeping members in the order of the text. A type that sorts its keys
    // would put "abTest" first and the order check would fail.
    for (const auto& [k, v] : j.items()) out.push_back(k);
    return out;
}

std::string Replace(std::string s, const std::string& from, const std::string& to) {
    // The search goes on behind the inserted text, so a replacement that contains the searched
    // text is not replaced again and the loop ends.
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
    return s;
}

bool AnyMentions(const std::vector<std::string>& lines, const std::string& what) {
    for (const auto& l : lines)
        if (l.find(what) != std::string::npos) return true;
    return false;
}

TEST(PlayerInfoCodec, ANewProfileIsWrittenCompactInFieldOrder) {
    std::string text = PlayerInfoCodec::Write(PlayerInfo::CreateDefault(kNow));
    // rfind with position 0 can match only at the start, so this compares the beginning of the
    // text without searching the rest.
    EXPECT_EQ(text.rfind("{\"removeAds\":false,\"level\":1,\"diamonds\":0,\"interstitialAdCount\":0,"
                         "\"rewardedAdCount\":0,\"createDt\":1700000000123,",
                         0),
              0u)
        << text;
    for (const char* part : {"\"keyCollectedMap\":null", "\"itemMap\":{\"HINT\":1,\"REMEMBER\":1}",
                             "\"allSkinMap\":{\"SKIN\":{\"1\":true},\"EGG_SKIN\":{\"1\":true},\"WALL_SKIN\":{\"1\":true}}",
                             "\"currentSkinMap\":{\"SKIN\":1,\"EGG_SKIN\":1,\"WALL_SKIN\":1}", "\"abTest\":{}",
                             "\"playedChallengeList\":[]", "\"itemUseDict\":{\"HINT\":{\"1\":true},\"REMEMBER\":{\"1\":true}}",
                             "\"energyCount\":5", "\"unlimitedEnergyEndTime\":1700030000123", "\"playerName\":null",
                             "\"token\":null"})
        EXPECT_NE(text.find(part), std::string::npos) << part;
    // No string in a new profile contains a space, so one found here could only come from
    // formatting.
    EXPECT_EQ(text.find(' '), std::string::npos);
    // The complete list of written members. A field added to the written profile needs its name
    // here, at the place where Write puts it.
    const std::vector<std::string> order = {
        "removeAds", "level", "diamonds", "interstitialAdCount", "rewardedAdCount", "createDt", "currentKeyCount",
        "keyCollectedMap", "itemMap", "randomSkinCount", "randomSkin2Count", "skinGuided", "lastWheelTime",
        "allSkinMap", "skinTimeMap", "currentSkinMap", "levelCountMap", "starCountMap", "clickedSkin",
        "clickedEggSkin", "abTest", "rated", "specialOfferPurchased", "playerName", "playerEmail", "playerId",
        "token", "fbId", "likedMap", "playedChallengeList", "clamedBindFBReward", "darkMode", "itemUseDict",
        "purchasingSkinId", "clickedBalloonSkin", "lastClaimDailyBonusId", "lastClaimDailyBonusTime",
        "levelStarMap", "energyCount", "unlimitedEnergyEndTime", "lastAddEnergyTime", "pigBankCount",
        "pigBankEndTime", "hasBeenVIP", "isVIP", "vipEndTime", "vipStartTime", "currentVIPDay",
        "vipRewardsClaimedDict", "starCount", "ballPackPurchased", "propPackPurchased", "trySkinDict",
        "unlockStageMap", "stageLevelMap", "stageLevelStarMap", "disable3StarTips", "showedMultiLineGuide",
        "wonChallengeList"};
    EXPECT_EQ(Members(text), order);
}

TEST(PlayerInfoCodec, EveryFieldRoundTripsExceptTheTokenWhichIsWrittenAsNull) {
    PlayerInfo p = Busy();
    // Busy leaves the token null, so it is set here to give Write something to hold back.
    p.token = "secret-token-value";
    std::string text = PlayerInfoCodec::Write(p);
    EXPECT_EQ(text.find("secret-token-value"), std::string::npos);
    StoredProfile back = PlayerInfoCodec::Read(text);
    EXPECT_TRUE(back.Intact()) << (back.problems.empty() ? "" : back.problems.front());
    EXPECT_EQ(back.token, std::nullopt);
    // Write dropped the token, so the original has to lose it too before the records can be equal.
    p.token.reset();
    EXPECT_TRUE(back.player == p);
    // Writing the result again must give the same bytes, which also catches a value that changes
    // its written form on the way.
    EXPECT_EQ(PlayerInfoCodec::Write(back.player), text);
    // The key 60007 is what LevelKey made of LevelListType::Bat and 7 in Busy, and the VIPType
    // cast from 7 appears under its name, Extra5Ball.
    for (const char* part : {"\"Extra5Ball\":true", "\"Hidding\":true", "\"Water\":3", "\"Girl\":{\"2\":3}",
                             "\"STEP_BACK\":9", "\"60007\":true", "\"playedChallengeList\":[5,5,-1]"})
        EXPECT_NE(text.find(part), std::string::npos) << part;
}

TEST(PlayerInfoCodec, NamedAndDecimalEnumerationKeysReadAlikeAndAreWrittenAsNames) {
    std::string named = PlayerInfoCodec::Write(Busy());
    std::string decimal = named;
    // The colon in the pattern limits the change to keys. The same number can stand for different
    // names: "3" is EGG_SKIN in a skin map and Water in a stage map, so the reader must choose the
    // enumeration by the member it is reading.
    for (auto [name, value] : std::vector<std::pair<std::string, std::string>>{
             {"HINT", "17"}, {"REMEMBER", "18"}, {"STEP_BACK", "35"}, {"EGG_SKIN", "3"}, {"WALL_SKIN", "4"},
             {"Extra5Ball", "7"}, {"Hidding", "5"}, {"Water", "3"}, {"Girl", "1"}})
        decimal = Replace(decimal, "\"" + name + "\":", "\"" + value + "\":");
    // The opening quote keeps this pattern from matching the end of "EGG_SKIN".
    decimal = Replace(decimal, "\"SKIN\":", "\"2\":");
    // Makes sure the replacement took place; otherwise the test would compare the named text with
    // itself.
    ASSERT_EQ(decimal.find("HINT"), std::string::npos);
    ASSERT_EQ(decimal.find("Girl"), std::string::npos);

    StoredProfile a = PlayerInfoCodec::Read(named), b = PlayerInfoCodec::Read(decimal);
    EXPECT_TRUE(a.Intact());
    EXPECT_TRUE(b.Intact()) << (b.problems.empty() ? "" : b.problems.front());
    EXPECT_TRUE(a.player == b.player);
    EXPECT_EQ(PlayerInfoCodec::Write(b.player), named);
}

TEST(PlayerInfoCodec, MissingMembersKeepTheRecordsInitialValues) {
    StoredProfile r = PlayerInfoCodec::Read("{\"rated\":true}");
    EXPECT_TRUE(r.isObject);
    EXPECT_TRUE(r.problems.empty());
    EXPECT_FALSE(r.hasItemMap);
    EXPECT_FALSE(r.hasItemUseDict);
    // An empty problem list is not enough for Intact: this text has neither itemMap nor
    // itemUseDict, and that alone makes it false.
    EXPECT_FALSE(r.Intact());
    // A plain PlayerInfo is not a new player's profile. It has 100 diamonds, energy -1 and no
    // abTest map, where CreateDefault gives 0, 5 and an empty map.
    PlayerInfo expected;
    expected.rated = true;
    EXPECT_TRUE(r.player == expected);
    EXPECT_EQ(r.player.level, 1);
    EXPECT_EQ(r.player.diamonds, 100);
    EXPECT_EQ(r.player.energyCount, -1);
    EXPECT_EQ(r.player.abTest, std::nullopt);
}

// Each text breaks one member; the rest of the profile still reads.
TEST(PlayerInfoCodec, UnreadableMembersAreReportedByNameAndOthersStillRead) {
    // One damaged text: problemAt is the member name that some problem must mention, and holds
    // checks what the record contains afterwards.
    struct Case {
        std::string members;  // spliced in after "level":7
        std::string problemAt;
        std::function<bool(const PlayerInfo&)> holds;
    };
    // A refused value leaves the field at its initial value and is not clamped or converted:
    // 2147483648 is one above the 32-bit range, and 5.0 is refused although it equals 5. In maps
    // and lists only the bad entries drop out, so [1,"x",3,null] reads as 1 and 3. When two keys
    // mean the same entry the first one wins: "HINT":2 followed by "17":3 gives 2, and "7":true
    // followed by "007":false gives true.
    const std::vector<Case> cases = {
        {"\"diamonds\":\"5\"", "diamonds", [](auto& p) { return p.diamonds == 100; }},
        {"\"diamonds\":2147483648", "diamonds", [](auto& p) { return p.diamonds == 100; }},
        {"\"diamonds\":-2147483649", "diamonds", [](auto& p) { return p.diamonds == 100; }},
        {"\"diamonds\":5.0", "diamonds", [](auto& p) { return p.diamonds == 100; }},
        {"\"createDt\":18446744073709551615", "createDt", [](auto& p) { return p.createDt == 0; }},
        {"\"rated\":1", "rated", [](auto& p) { return !p.rated; }},
        {"\"playerName\":5", "playerName", [](auto& p) { return !p.playerName; }},
        {"\"itemMap\":{\"HINT\":2,\"BOGUS\":3}", "itemMap",
         [](auto& p) { return p.itemMap == std::map<ItemType, int32_t>{{ItemType::HINT, 2}}; }},
        {"\"itemMap\":{\"9\":1,\"hint\":1,\"17.0\":1,\" 17\":1}", "itemMap", [](auto& p) { return p.itemMap->empty(); }},
        {"\"itemMap\":{\"HINT\":2,\"17\":3}", "itemMap",
         [](auto& p) { return p.itemMap == std::map<ItemType, int32_t>{{ItemType::HINT, 2}}; }},
        {"\"likedMap\":{\"7\":true,\"007\":false}", "likedMap",
         [](auto& p) { return p.likedMap == std::map<int32_t, bool>{{7, true}}; }},
        {"\"likedMap\":{\"2147483648\":true,\"+1\":true,\"\":true,\"-\":true}", "likedMap",
         [](auto& p) { return p.likedMap->empty(); }},
        {"\"allSkinMap\":{\"SKIN\":null,\"EGG_SKIN\":{\"2\":true}}", "allSkinMap",
         [](auto& p) { return p.allSkinMap->size() == 1 && p.allSkinMap->at(ItemType::EGG_SKIN).at(2); }},
        {"\"playedChallengeList\":[1,\"x\",3,null]", "playedChallengeList",
         [](auto& p) { return p.playedChallengeList == std::vector<int32_t>{1, 3}; }},
        {"\"playedChallengeList\":{}", "playedChallengeList", [](auto& p) { return !p.playedChallengeList; }},
        {"\"abTest\":{\"1\":5,\"2\":\"b\"}", "abTest",
         [](auto& p) { return p.abTest == std::map<int32_t, std::string>{{2, "b"}}; }},
        {"\"stageLevelMap\":{\"Normal\":2,\"Castle\":4}", "stageLevelMap",
         [](auto& p) { return p.stageLevelMap->size() == 1 && p.stageLevelMap->at(LevelListType::Normal) == 2; }},
        {"\"vipRewardsClaimedDict\":{\"None\":true,\"0\":true,\"Diamonds\":true}", "vipRewardsClaimedDict",
         [](auto& p) { return p.vipRewardsClaimedDict->size() == 1; }},
    };
    for (const Case& c : cases) {
        std::string text = "{\"level\":7," + c.members + ",\"itemUseDict\":{}}";
        // Cases that bring no itemMap get an empty one before the closing brace, giving for
        // example {"level":7,"rated":1,"itemUseDict":{},"itemMap":{}}. Without it the missing map
        // would make Intact false and hide whether the broken member does.
        if (c.members.rfind("\"itemMap\"", 0) != 0) text.insert(text.size() - 1, ",\"itemMap\":{}");
        StoredProfile r = PlayerInfoCodec::Read(text);
        EXPECT_TRUE(r.isObject) << text;
        EXPECT_FALSE(r.Intact()) << text;
        EXPECT_TRUE(AnyMentions(r.problems, c.problemAt)) << text;
        EXPECT_EQ(r.player.level, 7) << text;
        EXPECT_TRUE(c.holds(r.player)) << text;
    }
}

TEST(PlayerInfoCodec, TextsThatAreNoProfileSayWhereAndNeverQuoteTheText) {
    // json is true for text that parses but is not an object. Such text has no error position, so
    // errorByte is checked only when json is false.
    struct Case {
        std::string text;
        bool json;
    };
    // The text with a zero byte is given its length, 12, because a plain C string would end after
    // {"a":1} and be a valid object. The last case has balanced brackets, but its 100000 levels of
    // nesting must be reported as an error too.
    for (const Case& c : std::vector<Case>{{"{\"level\":3,\"token\":\"tok-SECRET", false},
                                           {"{\"token\":\"tok-SECRET\"", false},
                                           {"tok-SECRET", false},
                                           {"{\"token\":\"tok-SECRET\",}", false},
                                           {"[\"tok-SECRET\"]", true},
                                           {"\"tok-SECRET\"", true},
                                           {"null", true},
                                           {std::string("{\"a\":1}\0junk", 12), false},
                                           {"{\"token\":\"tok-SECRET\",\"levelCountMap\":" + std::string(100000, '[') +
                                                std::string(100000, ']') + "}",
                                            false}}) {
        StoredProfile r = PlayerInfoCodec::Read(c.text);
        EXPECT_FALSE(r.isObject) << c.text;
        ASSERT_FALSE(r.problems.empty()) << c.text;
        EXPECT_FALSE(AnyMentions(r.problems, "SECRET")) << r.problems.front();
        if (!c.json) {
            EXPECT_GT(r.errorByte, 0u) << c.text;
        }
    }
    // Found by fuzzing: numbers beyond a double made the parser throw past the reader.
    for (const char* text : {"8888888888888888888e88888888888", "{\"level\":1e400,\"itemMap\":{}}",
                             "{\"createDt\":-1E+999}", "[1e309]"}) {
        // The largest double is about 1.8e308, so 1e309 is already out of range.
        StoredProfile big;
        ASSERT_NO_THROW(big = PlayerInfoCodec::Read(text)) << text;
        EXPECT_FALSE(big.isObject) << text;
        EXPECT_FALSE(big.problems.empty()) << text;
    }
    // Broken members next to a token: named, never shown.
    StoredProfile r = PlayerInfoCodec::Read("{\"token\":\"tok-SECRET\",\"playerName\":[\"tok-SECRET\"]}");
    // The token itself does reach the caller through its own field; only the problem texts have to
    // leave it out.
    EXPECT_EQ(r.token, "tok-SECRET");
    EXPECT_TRUE(AnyMentions(r.problems, "playerName"));
    EXPECT_FALSE(AnyMentions(r.problems, "SECRET"));
}

TEST(PlayerInfoCodec, BrokenUtf8InANameIsWrittenNotThrown) {
    PlayerInfo p = PlayerInfo::CreateDefault(kNow);
    // The bytes 0xff and 0xfe occur nowhere in valid UTF-8. Only the start of the name is compared
    // later, which leaves open what Write puts in their place.
    p.playerName = std::string("bad\xff\xfe name");
    std::string text;
    ASSERT_NO_THROW(text = PlayerInfoCodec::Write(p));
    StoredProfile r = PlayerInfoCodec::Read(text);
    EXPECT_TRUE(r.Intact());
    ASSERT_TRUE(r.player.playerName.has_value());
    EXPECT_EQ(r.player.playerName->rfind("bad", 0), 0u);
}

TEST(PlayerInfoCodec, AHostileTextListsAFewProblemsNotThousands) {
    std::string text = "{\"itemMap\":{";
    // Builds the unknown keys "x0" to "x4999", each of which would be a problem of its own.
    for (int i = 0; i < 5000; ++i) text += (i ? "," : "") + std::string("\"x") + std::to_string(i) + "\":1";
    text += "}}";
    StoredProfile r = PlayerInfoCodec::Read(text);
    // The list has an upper limit, but reading goes on: the map must exist and hold none of the
    // bad entries.
    EXPECT_LE(r.problems.size(), 20u);
    EXPECT_TRUE(r.player.itemMap && r.player.itemMap->empty());
}

}  // namespace
