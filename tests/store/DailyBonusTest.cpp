/*
 * Tests the daily bonus from the claim rule in GameMan up to the calendar dialog and its reward
 * popup. A test writes level, last claimed day and claim time into the player's record, then
 * either asks GameMan directly or opens the dialog and lets game time run. Two clocks are at work:
 * RunSeconds and RunFrames drive the dialog, while the wall clock that the wait is measured by
 * stays fixed until Clock::Advance moves it. Reward popups open above the calendar, so the order
 * in which they close matters.
 */
#include "core/DialogManager.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Clock.h"
#include "engine/ui/UI.h"
#include "profile/PlayerMan.h"
#include "progression/ConfigMan.h"
#include "progression/GameMan.h"
#include "store/VorpaneDailyBonusComponent.h"
#include "store/GetItemComponent.h"
#include "store/RewardedVideos.h"
#include "store/VorpaneDailyBonusItemComponent.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

constexpr int64_t kNow = 1'750'000'000'000;  // a fixed wall clock, ms
constexpr int64_t kDayMs = 86'400'000;

class DailyBonus : public ::testing::Test {
protected:
    void SetUp() override {
        // Fixed before each test so that claim times can be compared to the millisecond.
        engine::Clock::SetFixed(kNow);
        gm->showedNetwork = true;  // no network notice over the start screen
    }
    // The clock is shared by the whole process; left fixed, it would carry over into the tests
    // that follow.
    void TearDown() override { engine::Clock::Reset(); }
    // Writes the record directly, without a claim, so any state can be set up. A lastId of 0 means
    // no day has been claimed.
    void Profile(int level, int lastId, int64_t lastTime) {
        PlayerInfo& p = pm->GetPlayer();
        p.level = level;
        p.lastClaimDailyBonusId = lastId;
        p.lastClaimDailyBonusTime = lastTime;
    }
    template <class T>
    static T* TopDialog() {
        // Looks at the top dialog alone: with a reward popup above the calendar, asking for the
        // calendar gives null although it is still open.
        engine::GameObject* top = DialogManager::Instance()->Top();
        return top ? top->GetComponent<T>() : nullptr;
    }
    static VorpaneDailyBonusComponent* OpenDialog() { return TopDialog<VorpaneDailyBonusComponent>(); }
    int LastDay() const { return ConfigMan::Instance()->GetMaxDailyBonus()->id; }
    GameHarness game;
    GameMan* gm = GameMan::Instance();
    PlayerMan* pm = PlayerMan::Instance();
};

// One row of the claim table. A leftSec of INT64_MAX is a marker for "very long", not an exact
// expectation.
struct Eligibility {
    const char* name;
    int level;
    int lastId;
    int64_t lastTime;
    bool canClaim;
    int64_t leftSec;
};

TEST_F(DailyBonus, EligibilityAndTimeLeft) {
    // The time left is 86400 minus the whole seconds since the claim, and a claim needs it to be
    // 0. For example, 1999 ms counts as 1 s and leaves 86399. A claim one hour ahead of the clock
    // counts as -3600 s and leaves 90000. Below level 4, or with no day left to claim, the answer
    // is no even though 0 seconds remain.
    const Eligibility cases[] = {
        {"a new player below level 4", 3, 0, 0, false, 0},
        {"a new player at level 4", 4, 0, 0, true, 0},
        {"just claimed: a whole day to wait", 9, 1, kNow, false, 86400},
        {"a second in: the count is truncated", 9, 1, kNow - 1999, false, 86399},
        {"an hour in", 9, 1, kNow - 3'600'000, false, 82800},
        {"a second short of a day", 9, 1, kNow - kDayMs + 1000, false, 1},
        {"a day and 999 ms: the count has reached 0", 9, 1, kNow - kDayMs - 999, true, 0},
        {"exactly a day and a second", 9, 1, kNow - kDayMs - 1000, true, 0},
        {"days later", 9, 5, kNow - 5 * kDayMs, true, 0},
        {"the clock set back an hour before the claim", 9, 1, kNow + 3'600'000, false, 90000},
        {"every day claimed", 9, 30, 0, false, 0},
        {"a claimed id beyond the table", 9, 99, 0, false, 0},
        {"a damaged time far in the past", 9, 1, INT64_MIN, true, 0},
        {"a damaged time far in the future", 9, 1, INT64_MAX, false, INT64_MAX},
    };
    // The rows with ids 30 and 99 make sense only if the table ends at day 30.
    ASSERT_EQ(LastDay(), 30);
    for (const Eligibility& c : cases) {
        Profile(c.level, c.lastId, c.lastTime);
        EXPECT_EQ(gm->CanClaimDailyBonus(), c.canClaim) << c.name;
        // Asks for more than a thousand years instead of one exact figure. The int64_t keeps 86400
        // x 365 x 1000 = 31,536,000,000 from overflowing an int.
        if (c.leftSec == INT64_MAX) EXPECT_GT(gm->GetDailyBonusLeftTimeSec(), int64_t{86400} * 365 * 1000) << c.name;
        else EXPECT_EQ(gm->GetDailyBonusLeftTimeSec(), c.leftSec) << c.name;
    }
}

TEST_F(DailyBonus, ASetBackClockBlocksTheClaimUntilItPassesTheClaimAgain) {
    Profile(6, 2, kNow + 3'600'000);  // claimed "an hour from now": the clock went back
    EXPECT_EQ(gm->GetDailyBonusLeftTimeSec(), 90000);
    EXPECT_FALSE(gm->CanClaimDailyBonus());
    engine::Clock::Advance(3'600'000);  // back at the moment of the claim
    EXPECT_EQ(gm->GetDailyBonusLeftTimeSec(), 86400);
    // One second short of a full day since the claim; the next step of 1000 ms brings the count to
    // 0.
    engine::Clock::Advance(kDayMs - 1000);
    EXPECT_EQ(gm->GetDailyBonusLeftTimeSec(), 1);
    EXPECT_FALSE(gm->CanClaimDailyBonus());
    engine::Clock::Advance(1000);
    EXPECT_TRUE(gm->CanClaimDailyBonus());
}

TEST_F(DailyBonus, TheStartScreenOpensItAtLevel4AndDay1IsGrantedAfterHalfASecond) {
    Profile(4, 0, 0);
    int diamonds = pm->GetDiamonds();
    game.LoadScene("StartScene");
    VorpaneDailyBonusComponent* d = OpenDialog();
    ASSERT_NE(d, nullptr);
    // Stops at 0.4 s and then at 0.6 s, one check on each side of the half second.
    game.RunSeconds(0.4f);
    EXPECT_EQ(pm->GetPlayer().lastClaimDailyBonusId, 0) << "not before half a second";
    game.RunSeconds(0.2f);
    EXPECT_EQ(pm->GetPlayer().lastClaimDailyBonusId, 1);
    // Still kNow, because 0.6 s of game time does not move the fixed wall clock.
    EXPECT_EQ(pm->GetPlayer().lastClaimDailyBonusTime, kNow);
    EXPECT_TRUE(d->cells().front()->ndClaimed->activeSelf());
    EXPECT_FALSE(d->cells()[1]->ndClaimed->activeSelf());
    // Day 1's 20 diamonds come in the reward popup and are granted when it closes.
    GetItemComponent* popup = TopDialog<GetItemComponent>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->lbCount->text, "+20");
    EXPECT_EQ(pm->GetDiamonds(), diamonds);
    popup->OkClicked();
    game.RunFrames(1);
    EXPECT_EQ(pm->GetDiamonds(), diamonds + 20);
    EXPECT_EQ(OpenDialog(), d) << "the free day leaves the screen open";
    // A full 86400 s is written with a day part; one second less drops it and reads 23:59:59.
    EXPECT_EQ(game.LabelText("lbTime"), "1day 00:00:00");
    engine::Clock::Advance(1000);
    game.RunFrames(1);
    EXPECT_EQ(game.LabelText("lbTime"), "23:59:59");
    game.RunSeconds(2.f);
    EXPECT_EQ(pm->GetPlayer().lastClaimDailyBonusId, 1) << "one free day a visit";
}

TEST_F(DailyBonus, TheNextDayForAVideoIsGrantedAtOnceAndTheWaitRestarts) {
    // Level 3 is below the bonus level, so the start screen opens no calendar of its own and the
    // test can open one itself.
    Profile(3, 0, 0);
    game.LoadScene("StartScene");
    ASSERT_TRUE(RewardedVideos::Start(game));
    // Day 1 taken an hour ago: nothing free, so only a video buys day 2.
    Profile(6, 1, kNow - 3'600'000);
    int ended = 0;
    VorpaneDailyBonusComponent* d = VorpaneDailyBonusComponent::CreateAndPop([&] { ++ended; });
    ASSERT_NE(d, nullptr);
    // Past the half second at which a free day would be taken, to show that none is while the wait
    // runs.
    game.RunSeconds(0.6f);
    EXPECT_EQ(pm->GetPlayer().lastClaimDailyBonusId, 1);

    // A video closed early pays nothing; the button still works.
    d->OnClaimNextDay();
    ASSERT_TRUE(RewardedVideos::OnScreen());
    RewardedVideos::CloseAfter(game, 0.3f);
    EXPECT_EQ(pm->GetPlayer().lastClaimDailyBonusId, 1);
    EXPECT_EQ(OpenDialog(), d);

    int hints = pm->GetItemCount(ItemType::HINT);
    // Moves the clock away from the earlier claim so a restart can be seen: the old claim would
    // leave 82740 s by now, a new one leaves 86400.
    engine::Clock::Advance(60'000);
    d->OnClaimNextDay();
    d->OnClaimNextDay();  // pressed again while it plays: still one day for it
    ASSERT_TRUE(RewardedVideos::OnScreen());
    RewardedVideos::WatchToTheEnd(game);
    EXPECT_EQ(pm->GetPlayer().lastClaimDailyBonusId, 2);
    EXPECT_EQ(pm->GetPlayer().lastClaimDailyBonusTime, engine::Clock::NowMs()) << "the wait restarts from the video";
    EXPECT_EQ(gm->GetDailyBonusLeftTimeSec(), 86400);
    GetItemComponent* popup = TopDialog<GetItemComponent>();
    ASSERT_NE(popup, nullptr);
    // Closing the popup grants its reward just as its OK button does in the day 1 test.
    popup->CloseClicked();
    game.RunFrames(1);
    EXPECT_EQ(pm->GetItemCount(ItemType::HINT), hints + 1) << "day 2 is a hint";
    EXPECT_EQ(OpenDialog(), nullptr) << "a day bought by video closes the screen";
    EXPECT_EQ(ended, 1);
}

TEST_F(DailyBonus, ClosingRunsWhatFollowsOnce) {
    Profile(3, 0, 0);
    game.LoadScene("StartScene");
    Profile(5, 0, 0);
    int ended = 0;
    gm->CheckDailyBonus([&] { ++ended; });
    VorpaneDailyBonusComponent* d = OpenDialog();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(ended, 0);
    // Becomes null once the dialog is destroyed, so the second press can be tried without touching
    // a dead object through d.
    engine::Ref<VorpaneDailyBonusComponent> alive(d);
    d->CloseClicked();
    // The dialog goes at once, its close button with it: a second press finds nothing.
    if (auto* still = alive.get()) still->CloseClicked();
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(OpenDialog(), nullptr);
    // Runs past the half second to check that no claim is carried out after the dialog has gone.
    game.RunSeconds(0.6f);
    EXPECT_EQ(pm->GetPlayer().lastClaimDailyBonusId, 0) << "closed before the free day: nothing claimed";
}

TEST_F(DailyBonus, NoScreenWhenNothingCanBeClaimedAndTheFlowGoesOn) {
    struct Case {
        const char* name;
        int level, lastId;
        int64_t lastTime;
    };
    const Case cases[] = {{"level 3", 3, 0, 0}, {"claimed an hour ago", 10, 4, kNow - 3'600'000}, {"all claimed", 10, 30, 0}};
    for (const Case& c : cases) {
        Profile(c.level, c.lastId, c.lastTime);
        int ended = 0;
        gm->CheckDailyBonus([&] { ++ended; });
        // The end action runs within the call itself, with no frame in between, as there is no
        // dialog to wait for.
        EXPECT_EQ(ended, 1) << c.name;
        EXPECT_EQ(OpenDialog(), nullptr) << c.name;
        gm->CheckDailyBonus(nullptr);  // no end action: nothing to run
        EXPECT_EQ(OpenDialog(), nullptr) << c.name;
    }
}

TEST_F(DailyBonus, TheCalendarShowsTheBlockOfTwentyFiveThatHoldsTheDayToClaim) {
    struct Case {
        int lastId;
        int firstShown;
        int visibleCells;
    };
    // 30 days: 1-25, then 26-30 with the other 20 cells hidden.
    const Case cases[] = {{0, 1, 25}, {12, 1, 25}, {24, 1, 25}, {25, 26, 5}, {28, 26, 5}, {30, 26, 5}};
    Profile(3, 0, 0);
    game.LoadScene("StartScene");
    for (const Case& c : cases) {
        // A claim time of 0 makes the unclaimed days free, yet nothing is claimed because no game
        // time passes before the dialog is closed.
        Profile(10, c.lastId, 0);
        VorpaneDailyBonusComponent* d = VorpaneDailyBonusComponent::CreateAndPop(nullptr);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->firstDayShown(), c.firstShown) << c.lastId;
        ASSERT_EQ(d->cells().size(), 25u);
        int visible = 0;
        for (size_t i = 0; i < d->cells().size(); ++i) {
            VorpaneDailyBonusItemComponent* cell = d->cells()[i];
            if (!cell->gameObject()->activeSelf()) continue;
            ++visible;
            // Cells are filled from the front, so in the second block cells 0 to 4 carry days 26
            // to 30.
            EXPECT_EQ(cell->dayId(), c.firstShown + static_cast<int>(i));
            EXPECT_EQ(cell->lbDay->text, "Day " + std::to_string(cell->dayId()));
            EXPECT_EQ(cell->ndClaimed->activeSelf(), cell->dayId() <= c.lastId) << cell->dayId();
        }
        EXPECT_EQ(visible, c.visibleCells) << c.lastId;
        EXPECT_EQ(d->btnClaimNextDay->activeSelf(), c.lastId < 30) << "a video buys only a day that exists";
        // Clears the screen for the next case, which opens a new calendar.
        DialogManager::Instance()->CloseAll();
    }
    // Blocks start at 1, 26, 51 and so on: day 50 is the last of the second block and day 51 opens
    // the third.
    EXPECT_EQ(VorpaneDailyBonusComponent::FirstDayOfBlock(50), 26);
    EXPECT_EQ(VorpaneDailyBonusComponent::FirstDayOfBlock(51), 51);
}

TEST_F(DailyBonus, CellsPlaceTheirRewardAsTheDayKindSays) {
    Profile(10, 0, kNow);  // nothing claimable: the screen only shows
    game.LoadScene("StartScene");
    ASSERT_EQ(OpenDialog(), nullptr);
    VorpaneDailyBonusComponent* d = VorpaneDailyBonusComponent::CreateAndPop(nullptr);
    ASSERT_NE(d, nullptr);
    game.RunSeconds(0.6f);
    EXPECT_EQ(pm->GetPlayer().lastClaimDailyBonusId, 0) << "no free day while the wait runs";
    auto* cm = ConfigMan::Instance();
    for (VorpaneDailyBonusItemComponent* cell : d->cells()) {
        const DailyBonusConfig* day = cm->GetDailyBonusConfig(cell->dayId());
        ASSERT_NE(day, nullptr);
        bool diamonds = day->type == ItemType::DIAMOND;
        // A day shows either a count or an item picture, never both: diamonds use the count, the
        // other kinds the picture.
        EXPECT_EQ(cell->ndCount->activeSelf(), diamonds) << day->id;
        EXPECT_EQ(cell->ndItem->activeSelf(), !diamonds) << day->id;
        if (diamonds) {
            EXPECT_EQ(cell->lbCount->text, "x" + std::to_string(day->count));
            continue;
        }
        // The picture's scale depends on the kind, 0.5 for both sorts of skin and 0.9 for a hint;
        // other kinds go unchecked here.
        float scale = cell->imgItem->gameObject()->localScale.x;
        if (day->type == ItemType::SKIN || day->type == ItemType::EGG_SKIN) EXPECT_FLOAT_EQ(scale, 0.5f) << day->id;
        else if (day->type == ItemType::HINT) EXPECT_FLOAT_EQ(scale, 0.9f) << day->id;
        EXPECT_EQ(cell->imgItem->sprite, day->GetImage()) << day->id;
    }
}

TEST_F(DailyBonus, TheFreeClaimOfTheLastDayClosesTheScreenAndItOpensNoMore) {
    Profile(3, 0, 0);
    game.LoadScene("StartScene");
    // Day 29 was claimed long ago, so day 30, the last, is free at once.
    Profile(20, 29, 0);
    int ended = 0;
    gm->CheckDailyBonus([&] { ++ended; });
    ASSERT_NE(OpenDialog(), nullptr);
    game.RunSeconds(0.6f);
    EXPECT_EQ(pm->GetPlayer().lastClaimDailyBonusId, 30);
    GetItemComponent* popup = TopDialog<GetItemComponent>();
    ASSERT_NE(popup, nullptr);
    // The flow behind the calendar has to wait until the popup is closed too.
    EXPECT_EQ(ended, 0);
    popup->OkClicked();
    game.RunFrames(2);
    EXPECT_EQ(OpenDialog(), nullptr);
    EXPECT_EQ(ended, 1);
    // Three more days make no difference, since there is no day 31 to claim.
    engine::Clock::Advance(3 * kDayMs);
    EXPECT_FALSE(gm->CanClaimDailyBonus());
    gm->CheckDailyBonus([&] { ++ended; });
    EXPECT_EQ(OpenDialog(), nullptr);
    // With nothing to open, the second call goes straight to its end action, which brings the
    // count from 1 to 2.
    EXPECT_EQ(ended, 2);
}

}  // namespace
