// A stored level the game cannot play is repaired as the profile loads:
// Play then opens level 1, not the last one.
#include "SavedDataFaults.h"
#include "engine/storage/KeyValueStorage.h"
#include "profile/PlayerInfo.h"
#include "profile/PlayerInfoCodec.h"
#include "profile/PlayerStore.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

TEST(StoredLevel, BelowOneLoadsAsOneAndPlayOpensTheFirstLevel) {
    for (int stored : {0, -3, INT_MIN}) {
        SCOPED_TRACE(stored);
        SavedDataFaults world;
        std::string why;
        ASSERT_TRUE(world.Prepare(false, false, why)) << why;
        PlayerInfo p = PlayerInfo::CreateDefault(1'700'000'000'000);
        p.level = stored;
        {
            engine::KeyValueStorage s((world.dataDir() / engine::KeyValueStorage::kFileName).string());
            ASSERT_TRUE(s.SetString(PlayerStore::kKey, PlayerInfoCodec::Write(p)));
        }
        SavedDataFaults::Outcome r = world.Play(
            "wait 2.5\nexpect-log profile: loaded, level 1\ntap btnPlay\nwait 0.2\nexpect-scene GameScene\n"
            "expect-log InitLevelConfig:Vorpane/Prefabs/Levels/Level 01\nquit\n");
        EXPECT_EQ(r.code, 0) << r.output;
    }
}

}  // namespace
