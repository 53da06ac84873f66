/*
 * Follows a profile through storage: the first start, saving, restarting, loading damaged text and
 * clearing. The profile is kept as text in KeyValueStorage while the login token goes to a
 * credential file, and loading joins the two again. Some tests go through PlayerMan with env.Start
 * and env.Restart; others call PlayerStore::Load directly to see its origin and backup key. Text
 * that cannot be read whole is first copied under a backup key, without its token, and then
 * replaced by a profile that loads normally.
 */
#include "engine/json/Json.h"
#include "profile/ClearPlayerPreb.h"
#include "profile/PlayerInfoCodec.h"
#include "profile/ProfileTestEnv.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using engine::KeyValueStorage;

class PlayerStoreTest : public ::testing::Test {
protected:
    // A file that cannot be opened reads as an empty string, so a search for a token finds nothing
    // in it.
    std::string ReadFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    ProfileTestEnv env;
};

TEST_F(PlayerStoreTest, AFirstStartMakesANewProfileAndWritesOnlyAtTheFirstChange) {
    PlayerMan* pm = env.Start();
    // Starting alone stores nothing; the new profile exists only in memory until something changes
    // it.
    EXPECT_TRUE(pm->inited);
    EXPECT_TRUE(pm->player == PlayerInfo::CreateDefault(ProfileTestEnv::kStart));
    EXPECT_FALSE(env.HasStored());
    pm->InitData();  // once per run
    EXPECT_FALSE(env.HasStored());
    pm->AddItem(ItemType::HINT, 2);
    EXPECT_EQ(env.Stored(), PlayerInfoCodec::Write(pm->player));
}

TEST_F(PlayerStoreTest, AReloadedProfileEqualsTheOneInMemoryTokenIncluded) {
    PlayerMan* pm = env.Start();
    pm->UpdatePlayerName("Ada", "ada@example.org", "fb-1", "tok-7f3a9c");
    pm->SetLevel(12);
    pm->SetStageLevel(LevelListType::Water, 4);
    pm->SetItemUse(ItemType::REMEMBER, LevelListType::Girl, 3);
    pm->SetClaimedSkin(6, ItemType::EGG_SKIN);
    pm->SetSkinTime(ItemType::WALL_SKIN, 2);
    pm->SetGroup(ABTestType::ManRange, "c");
    pm->SetPlayedChallenge(901);
    // A copy is needed, because pm is about to be set to the manager that Restart returns.
    PlayerInfo before = pm->player;

    std::string text = env.Stored();
    // The two places are checked separately: the profile text must have a null where the token
    // belongs, and the credential file must have the value.
    EXPECT_NE(text.find("\"token\":null"), std::string::npos);
    EXPECT_EQ(text.find("tok-7f3a9c"), std::string::npos);
    EXPECT_NE(ReadFile(env.CredentialsFile()).find("tok-7f3a9c"), std::string::npos);
    struct stat st {};
    ASSERT_EQ(::stat(env.CredentialsFile().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    pm = env.Restart();
    EXPECT_TRUE(pm->player == before);
    // The stored text had null, so this value can only have come from the credential store.
    EXPECT_EQ(pm->player.token, "tok-7f3a9c");

    // Logging out (no token) removes it from the credential store as well.
    pm->UpdatePlayerName("Ada", "", "", "");
    pm = env.Restart();
    // The empty string passed as a token comes back as no value, not as an empty token.
    EXPECT_EQ(pm->player.token, std::nullopt);
    EXPECT_EQ(ReadFile(env.CredentialsFile()).find("tok-7f3a9c"), std::string::npos);
}

TEST_F(PlayerStoreTest, NamedAndDecimalKeysLoadAlikeAndTheNextWriteUsesNames) {
    std::string named = PlayerInfoCodec::Write(PlayerInfo::CreateDefault(ProfileTestEnv::kStart));
    std::string decimal = named;
    // Repeats each replacement until the name is gone, which ends because no number contains a
    // quoted name. The quotes also keep "SKIN" from matching inside "EGG_SKIN".
    for (auto [from, to] : std::vector<std::pair<std::string, std::string>>{
             {"\"HINT\"", "\"17\""}, {"\"REMEMBER\"", "\"18\""}, {"\"EGG_SKIN\"", "\"3\""},
             {"\"WALL_SKIN\"", "\"4\""}, {"\"SKIN\"", "\"2\""}})
        for (size_t at; (at = decimal.find(from)) != std::string::npos;) decimal.replace(at, from.size(), to);

    env.Store(named);
    PlayerInfo fromNames = env.Start()->player;
    env.Store(decimal);
    PlayerMan* pm = env.Restart();
    EXPECT_TRUE(pm->player == fromNames);
    EXPECT_EQ(env.Stored(), decimal);  // a clean text is not rewritten by loading
    // Any change writes the whole profile again, so this also turns the decimal keys into names.
    pm->SetDarkMode(true);
    EXPECT_NE(env.Stored().find("\"itemMap\":{\"HINT\":1,\"REMEMBER\":1}"), std::string::npos);
    EXPECT_EQ(env.Stored().find("\"17\""), std::string::npos);
}

TEST_F(PlayerStoreTest, ATokenFoundInTheStoredTextMovesIntoTheCredentialStore) {
    PlayerInfo p = PlayerInfo::CreateDefault(ProfileTestEnv::kStart);
    std::string text = PlayerInfoCodec::Write(p);
    // 12 is the length of "token":null with its quotes: 7 for the name, 1 for the colon and 4 for
    // the null.
    text.replace(text.find("\"token\":null"), 12, "\"token\":\"tok-OLD-42\"");
    env.Store(text);
    PlayerMan* pm = env.Start();
    EXPECT_EQ(pm->player.token, "tok-OLD-42");
    EXPECT_EQ(env.Stored().find("tok-OLD-42"), std::string::npos);  // out of the clear text at once
    EXPECT_NE(ReadFile(env.CredentialsFile()).find("tok-OLD-42"), std::string::npos);
    EXPECT_FALSE(engine::Log::HasLineContaining("tok-OLD-42"));
    EXPECT_TRUE(engine::Log::HasLineContaining("moved into"));
    // By now the stored text no longer has the token, so the second start must find it in the
    // credential store.
    EXPECT_EQ(env.Restart()->player.token, "tok-OLD-42");
}

// What becomes of stored texts the game cannot read whole.
TEST_F(PlayerStoreTest, DamagedTextsAreKeptAsideOnceAndPlayGoesOn) {
    const std::string good = PlayerInfoCodec::Write(PlayerInfo::CreateDefault(ProfileTestEnv::kStart));
    // Gives the good profile less one member, still valid JSON with the others unchanged.
    auto without = [&](const std::string& member) {
        auto j = engine::Json::parse(good);
        j.erase(member);
        return j.dump();
    };
    // holds describes the profile that Load must return. kept stays empty when the backup must
    // equal the stored text byte for byte.
    struct Case {
        std::string name;
        std::string text;
        PlayerStore::Origin origin;
        std::function<bool(const PlayerInfo&)> holds;
        std::optional<std::string> kept = std::nullopt;  // the backup, when not the text itself
    };
    // The token is written ahead of likedMap, so this piece still contains the token member and
    // ends without a closing brace.
    const std::string cut = good.substr(0, good.find("\"likedMap\""));
    // Replaced means that no object could be read, so the player gets a new profile. Repaired
    // means that the readable members stay and the gaps are filled: with a null itemMap, level 9
    // is kept and the map becomes the default one. A bad diamonds value gives 100, the record's
    // initial value, and not a new player's 0.
    const std::vector<Case> cases = {
        // A text that does not parse keeps only what comes before its token member.
        {"cut off", cut, PlayerStore::Origin::Replaced,
         [](auto& p) { return p.level == 1 && p.diamonds == 0 && p.createDt == ProfileTestEnv::kStart; },
         cut.substr(0, cut.find("token"))},
        {"not an object", "[1,2,3]", PlayerStore::Origin::Replaced, [](auto& p) { return p.energyCount == 5; }},
        {"binary", std::string("\x00\x01\xff", 3), PlayerStore::Origin::Replaced, [](auto& p) { return p.level == 1; }},
        {"no itemMap", without("itemMap"), PlayerStore::Origin::Repaired,
         [](auto& p) { return p.itemMap == PlayerInfo::DefaultItemMap(); }},
        {"no itemUseDict", without("itemUseDict"), PlayerStore::Origin::Repaired,
         [](auto& p) { return p.itemUseDict == PlayerInfo::DefaultItemUseDict(); }},
        {"null itemMap", "{\"level\":9,\"itemMap\":null,\"itemUseDict\":{}}", PlayerStore::Origin::Repaired,
         [](auto& p) { return p.level == 9 && p.itemMap == PlayerInfo::DefaultItemMap(); }},
        {"a bad member", "{\"level\":9,\"diamonds\":\"lots\",\"itemMap\":{},\"itemUseDict\":{}}",
         PlayerStore::Origin::Repaired, [](auto& p) { return p.level == 9 && p.diamonds == 100; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Log::ClearHistory();
        // Also removes the backup of the case before, so the key checked below belongs to this
        // case.
        KeyValueStorage::Get().DeleteAll();
        env.Store(c.text);
        PlayerStore store;
        PlayerStore::Result r = store.Load(KeyValueStorage::Get(), engine::CredentialStore::Shared());
        EXPECT_EQ(r.origin, c.origin);
        EXPECT_TRUE(c.holds(r.player));
        ASSERT_EQ(r.backupKey.rfind(PlayerStore::kBackupPrefix, 0), 0u) << r.backupKey;
        EXPECT_EQ(KeyValueStorage::Get().GetString(r.backupKey, "<none>"), c.kept.value_or(c.text));
        EXPECT_TRUE(engine::Log::HasLineContaining(r.backupKey));
        // Replaced at once, so the next start reads it whole and keeps nothing aside again.
        EXPECT_EQ(env.Stored(), PlayerInfoCodec::Write(r.player));
        // A second store object has no memory of the first load, so its result depends only on
        // what was saved.
        PlayerStore again;
        PlayerStore::Result next = again.Load(KeyValueStorage::Get(), engine::CredentialStore::Shared());
        EXPECT_EQ(next.origin, PlayerStore::Origin::Loaded);
        EXPECT_TRUE(next.player == r.player);
    }
}

// However the member's name is spelt and whether or not the text parses.
TEST_F(PlayerStoreTest, ABackupNeverKeepsATokenInTheClear) {
    // The unreadable "rated" makes Load treat otherwise valid text as damaged, which is what
    // causes a backup to be kept.
    const std::string rest = ",\"itemMap\":{},\"itemUseDict\":{},\"rated\":2}";  // "rated" cannot be read
    struct Case {
        const char* name;
        std::string text;
        std::string kept;  // the backup exactly, or "" when it only has to read as level 4
    };
    const std::vector<Case> cases = {
        {"plain, with spaces and escapes", "{\"level\":4,\"token\" : \"SECRET-\\\"esc\\\"-99\"" + rest,
         "{\"level\":4,\"token\":null" + rest},
        {"an escaped letter", "{\"level\":4,\"tok\\u0065n\":\"SECRET-1\"" + rest, ""},
        {"an escaped first letter", "{\"level\":4,\"\\u0074oken\":\"SECRET-2\"" + rest, ""},
        {"twice", "{\"level\":4,\"token\":\"SECRET-3\",\"tok\\u0065n\":\"SECRET-4\"" + rest, ""},
        {"cut off inside the token", "{\"level\":4,\"token\":\"SECRET-5", "{\"level\":4,\""},
        {"cut off, escaped", "{\"level\":4,\"tok\\u0065n\":\"SECRET-6", "{\"level\":4,\"tok"},
        {"a stray quote before it", "{\"level\":4,\"a\":\"x\"\",\"token\":\"SECRET-7\"}", "{\"level\":4,\"a\":\"x\"\",\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Log::ClearHistory();
        KeyValueStorage::Get().DeleteAll();
        env.Store(c.text);
        PlayerStore store;
        PlayerStore::Result r = store.Load(KeyValueStorage::Get(), engine::CredentialStore::Shared());
        ASSERT_FALSE(r.backupKey.empty());
        std::string kept = KeyValueStorage::Get().GetString(r.backupKey);
        EXPECT_EQ(kept.find("SECRET"), std::string::npos) << kept;
        EXPECT_FALSE(engine::Log::HasLineContaining("SECRET"));
        if (!c.kept.empty()) {
            EXPECT_EQ(kept, c.kept);
        } else {
            // The backup must still be readable as a profile, so removing the token may not break
            // the text around it.
            StoredProfile read = PlayerInfoCodec::Read(kept);
            EXPECT_TRUE(read.isObject) << kept;
            EXPECT_EQ(read.player.level, 4);
            EXPECT_FALSE(read.token);
        }
    }
    // A token that is already null needs no change, and "token" as a value is not taken for the
    // member's name.
    EXPECT_EQ(PlayerInfoCodec::ScrubToken("{\"token\":null,\"x\":\"token\"}"), "{\"token\":null,\"x\":\"token\"}");
}

TEST_F(PlayerStoreTest, ClearPlayerPrebDeletesEverySettingAndTheToken) {
    PlayerMan* pm = env.Start();
    pm->UpdatePlayerName("Bo", "", "", "tok-clear-me");
    // A setting outside the profile, to show that more than the profile's own key is deleted.
    KeyValueStorage::Get().SetInt("music_on", 0);
    // Adding the component is enough to clear everything; the checks follow with no further call.
    engine::GameObject::Create("clear")->AddComponent<ClearPlayerPreb>();
    EXPECT_FALSE(env.HasStored());
    EXPECT_FALSE(KeyValueStorage::Get().HasKey("music_on"));
    EXPECT_EQ(ReadFile(env.CredentialsFile()).find("tok-clear-me"), std::string::npos);
    // A restart after clearing must behave like a first start, with neither source bringing back
    // the name or token.
    PlayerMan* fresh = env.Restart();
    EXPECT_EQ(fresh->player.token, std::nullopt);
    EXPECT_EQ(fresh->player.playerName, std::nullopt);
}

}  // namespace
