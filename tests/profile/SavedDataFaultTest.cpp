// The player's saved data when the machine says no: a full disk, a file the
// player may not read, a folder that cannot be written. The game runs as
// players run it; the profile file must come out byte for byte as it went
// in, and the player must be told.
#include "SavedDataFaults.h"
#include "core/DialogManager.h"
#include "engine/app/RunHealth.h"
#include "engine/credentials/FileCredentialStore.h"
#include "engine/device/Paths.h"
#include "engine/log/Log.h"
#include "engine/storage/KeyValueStorage.h"
#include "engine/storage/StorageAlert.h"
#include "profile/PlayerMan.h"
#include "profile/PlayerStore.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// GoogleTest builds a new fixture for each test, so each one gets its own world, and the
// destructor takes down the disk and folders even when an ASSERT leaves the test early.
class SavedDataFaultTest : public ::testing::Test {
protected:
    SavedDataFaults world;
};

std::string Notice(const std::string& reason) { return "Progress cannot be saved now: " + reason + "."; }

TEST_F(SavedDataFaultTest, AFaultThatIsNotDamageLeavesTheFileAsItIsAndTellsThePlayer) {
    struct Case {
        const char* name;
        bool smallDisk;      // the data folder on a small disk of its own
        bool asOtherUser;    // permission bits hold only for a user other than root
        std::function<void(SavedDataFaults&)> fault;
        std::string reason;  // what the notice says
        std::string played;  // the log line that says what the run plays from
    };
    // A full or read-only disk stops root as well, so those cases need only the small disk;
    // permission bits do not bind root, so the others run the game as another user. Where the file
    // can still be read, the run plays on from level 5; where it cannot be read or makes no sense,
    // it plays as a new player.
    const std::vector<Case> cases = {
        {"the disk is full", true, false, [](SavedDataFaults& w) { w.FillDisk(); }, "no space left on device",
         "profile: loaded, level 5"},
        {"the disk is read-only", true, false, [](SavedDataFaults& w) { w.MakeDiskReadOnly(); },
         "read-only file system", "profile: loaded, level 5"},
        {"the file may not be read", false, true, [](SavedDataFaults& w) { w.TakeFileAway(); }, "permission denied",
         "profile: new player"},
        {"the folder may not be written", false, true, [](SavedDataFaults& w) { w.TakeFolderAway(); },
         "the data folder cannot be written", "profile: loaded, level 5"},
        {"a damaged file in a folder that may not be written", false, true,
         [](SavedDataFaults& w) {
             // Damage truncates the file in place, so its owner stays the same. Only the folder
             // then goes to root, which leaves the file readable but refuses the rename that would
             // set it aside.
             w.Damage();
             w.TakeFolderAway();
         },
         "the saved data is damaged and could not be set aside", "profile: new player"},
    };
    std::string why;
    // The table mixes both kinds of case, so both abilities are needed before the first one runs.
    // The check stops at the first refusal, and why holds that reason.
    if (!SavedDataFaults::CanMakeSmallDisk(why) || !SavedDataFaults::CanRunAsOtherUser(why)) GTEST_SKIP() << why;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(world.Prepare(c.smallDisk, c.asOtherUser, why)) << why;
        // A healthy run first, so that there is a saved profile at level 5 for the fault to
        // threaten.
        SavedDataFaults::Outcome made = world.Play("reach-level 5\nquit\n");
        ASSERT_EQ(made.code, 0) << made.output;
        c.fault(world);
        // Taken after the fault, not before: in the damaged case the bytes to be preserved are the
        // damaged ones.
        const std::string before = world.ProfileBytes();

        // The wait gives the notice time to show before the label is checked. Reaching level 6
        // then asks for a write which the fault refuses, and that lost write is what the exit code
        // below reports.
        SavedDataFaults::Outcome r = world.Play("wait 2.5\nexpect-scene StartScene\nexpect-label lbInfo " +
                                                Notice(c.reason) + "\nexpect-log " + c.played +
                                                "\nreach-level 6\nquit\n");
        EXPECT_EQ(r.code, 4) << "a run whose writes were lost says so\n" << r.output;
        // Compared inside EXPECT_TRUE so that a failure does not print the binary content of both
        // files.
        EXPECT_TRUE(world.ProfileBytes() == before) << "the profile file is unchanged";
        for (const auto& f : world.DataFiles())
            EXPECT_EQ(f.find("prefs.db.broken-"), std::string::npos) << "nothing was moved aside: " << f;
        EXPECT_EQ(r.output.find("removed"), std::string::npos) << r.output;
        world.Clear();
    }
}

TEST_F(SavedDataFaultTest, ADiskThatFillsDuringPlayIsToldOnceAndTheNextWriteTriesAgain) {
    std::string why;
    if (!SavedDataFaults::CanMakeSmallDisk(why)) GTEST_SKIP() << why;
    { GameHarness warmUp; }  // the application, and the process's own folder, exist from here on
    ASSERT_TRUE(world.Prepare(true, false, why)) << why;
    // From here the game runs inside the test process, not as a child. The shared storage is
    // closed so that its next use opens the file in this folder, and both records are reset so
    // that faults from earlier tests in the process do not count.
    engine::Paths::UseSingleFolder(world.dataDir().string());
    engine::KeyValueStorage::CloseShared();
    engine::RunHealth::Reset();
    engine::StorageAlert::Reset();
    {
        GameHarness h(GameHarness::InFolder{world.dataDir().string()});
        h.LoadScene("StartScene");
        h.RunFrames(3);
        // The start scene may have dialogs of its own, so later checks compare with this count
        // rather than with zero.
        const size_t dialogs = DialogManager::Instance()->dialogStack().size();
        PlayerMan* pm = PlayerMan::Instance();
        pm->SetLevel(6);
        h.RunFrames(2);
        EXPECT_EQ(DialogManager::Instance()->dialogStack().size(), dialogs) << "nothing to tell while writes land";
        EXPECT_FALSE(engine::RunHealth::Has(engine::RunFault::LostWrite));

        world.FillDisk();
        pm->SetLevel(7);
        h.RunFrames(2);
        EXPECT_EQ(h.LabelText("lbInfo"), Notice("no space left on device"));
        EXPECT_TRUE(engine::RunHealth::Has(engine::RunFault::LostWrite));
        EXPECT_TRUE(engine::Log::HasLineContaining("failed (database or disk is full"));
        // A second lost write in a row: levels 7 and 8 both fail, yet the stack may grow by one
        // dialog only.
        pm->SetLevel(8);
        h.RunFrames(2);
        EXPECT_EQ(DialogManager::Instance()->dialogStack().size(), dialogs + 1) << "the player is told once";

        world.FreeDisk();
        pm->SetLevel(9);
        EXPECT_EQ(pm->GetLevel(), 9);
    }
    // Closing the shared storage makes the next read come from the file, not from what the running
    // game still held in memory.
    engine::KeyValueStorage::CloseShared();
    std::string stored = engine::KeyValueStorage::Get().GetString(PlayerStore::kKey);
    // The comma closes the number: without it, a level such as 95 would match too.
    EXPECT_NE(stored.find("\"level\":9,"), std::string::npos) << "the next write after the disk had room landed";
    engine::KeyValueStorage::CloseShared();
}

TEST_F(SavedDataFaultTest, AStoreStartedOnAFullDiskSavesEverythingOnceThereIsRoom) {
    std::string why;
    if (!SavedDataFaults::CanMakeSmallDisk(why)) GTEST_SKIP() << why;
    ASSERT_TRUE(world.Prepare(true, false, why)) << why;
    const std::string file = (world.dataDir() / "prefs.db").string();
    {
        // This store is closed at the end of the block, so both keys are in the file before the
        // disk fills up.
        engine::KeyValueStorage before(file);
        ASSERT_TRUE(before.SetInt("kept", 1));
        ASSERT_TRUE(before.SetInt("dropped", 1));
    }
    world.FillDisk();
    {
        engine::KeyValueStorage s(file);
        EXPECT_FALSE(s.persistent());
        EXPECT_EQ(s.GetInt("kept"), 1) << "played from what the file holds";
        // A refused write returns false but is not forgotten: the reads at the end expect this
        // value and the deletion below to have reached the file.
        EXPECT_FALSE(s.SetInt("during", 2));
        EXPECT_FALSE(s.DeleteKey("dropped"));
        world.FreeDisk();
        // The first write with room carries the held changes along, so one call brings the file up
        // to date: during is 2, after is 3 and dropped is gone. It also turns persistent back to
        // true.
        EXPECT_TRUE(s.SetInt("after", 3));
        EXPECT_TRUE(s.persistent());
    }
    // A second store on the same file shows what was really written, whatever the first one kept
    // in memory.
    engine::KeyValueStorage again(file);
    EXPECT_EQ(again.GetInt("kept"), 1);
    EXPECT_EQ(again.GetInt("during"), 2);
    EXPECT_EQ(again.GetInt("after"), 3);
    EXPECT_FALSE(again.HasKey("dropped"));
}

TEST_F(SavedDataFaultTest, AnUnreadableTextIsNotWrittenOverBeforeItsBackupIsKept) {
    std::string why;
    if (!SavedDataFaults::CanMakeSmallDisk(why)) GTEST_SKIP() << why;
    ASSERT_TRUE(world.Prepare(true, false, why)) << why;
    // Cut off after a comma with no closing brace, so it cannot be parsed as JSON, though a level
    // and diamonds can still be read in it by eye.
    const std::string damaged = "{\"level\":7,\"diamonds\":55,";
    {
        engine::KeyValueStorage storage((world.dataDir() / "prefs.db").string());
        engine::FileCredentialStore credentials((world.dataDir() / "credentials").string());
        ASSERT_TRUE(storage.SetString(PlayerStore::kKey, damaged));
        // The disk fills only after the damaged text is stored; loading then finds it, but there
        // is no room left for a backup.
        world.FillDisk();
        PlayerStore store;
        PlayerStore::Result r = store.Load(storage, credentials);
        EXPECT_EQ(r.origin, PlayerStore::Origin::Replaced);
        r.player.level = 3;
        // Saving has to copy the old text to its backup key before replacing it. With the copy
        // refused, the new profile must not be written either, or the player's old text would be
        // lost.
        store.Save(r.player, storage, credentials);
        EXPECT_EQ(storage.GetString(PlayerStore::kKey), damaged) << "still the only copy";

        world.FreeDisk();
        store.Save(r.player, storage, credentials);
        EXPECT_EQ(storage.GetString(r.backupKey), damaged) << "kept first";
        EXPECT_NE(storage.GetString(PlayerStore::kKey).find("\"level\":3,"), std::string::npos) << "then replaced";
    }
}

}  // namespace
