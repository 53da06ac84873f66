/*
 * Tests the bonus room of nine boxes at two levels. The BoxRoom tests ask GameMan directly for
 * rewards and draws over many seeds, checking what a visit holds and how late the skin comes. The
 * BoxRoomScreen tests open the real room over a level and press its boxes, following keys, videos,
 * buttons and payment. In both, the managers belong to the current GameHarness, so their pointers
 * must be fetched again after another harness is built.
 */
#include "core/DialogManager.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UI.h"
#include "profile/PlayerMan.h"
#include "progression/ConfigMan.h"
#include "progression/GameMan.h"
#include "store/BoxComponent.h"
#include "store/BoxItemComponent.h"
#include "store/RewardedVideos.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

// Which skins the profile holds before the rewards are made. AllBirds stands for the skinConfigs
// table and ItemType::SKIN, AllEggs for skin2Configs and ItemType::EGG_SKIN.
enum class Owned { None, AllBirds, AllEggs, All };

bool IsSkin(ItemType t) { return t == ItemType::SKIN || t == ItemType::EGG_SKIN; }

class BoxRoom : public ::testing::Test {
protected:
    // Managers go with the world a harness clears.
    void Refetch() {
        gm = GameMan::Instance();
        pm = PlayerMan::Instance();
        cm = ConfigMan::Instance();
    }
    // Needs current manager pointers, so Refetch comes first when a new harness was built. All
    // passes both conditions and claims both tables.
    void Own(Owned owned) {
        if (owned == Owned::AllBirds || owned == Owned::All)
            for (const auto& s : cm->skinConfigs) pm->SetClaimedSkin(s->id, ItemType::SKIN);
        if (owned == Owned::AllEggs || owned == Owned::All)
            for (const auto& s : cm->skin2Configs) pm->SetClaimedSkin(s->id, ItemType::EGG_SKIN);
    }
    // One visit's draws, in opening order, as the room makes them.
    std::vector<BoxConfig> Visit() {
        // The draws take from gm->boxConfigs, so the list is filled and the opened count set to
        // zero before the first one.
        gm->boxConfigs = gm->GetBoxRewards();
        gm->unlockBoxCount = 0;
        std::vector<BoxConfig> drawn;
        for (int i = 0; i < BoxComponent::kBoxes; ++i) {
            drawn.push_back(gm->RandomBox());
            // The odds depend on how many boxes are already open, so the count must rise between
            // draws: the fourth draw is made with a count of 3.
            ++gm->unlockBoxCount;
        }
        return drawn;
    }
    // Declared before the manager pointers because members are initialised in order, and the
    // harness has to exist when Instance() is called for them.
    GameHarness game;
    GameMan* gm = GameMan::Instance();
    PlayerMan* pm = PlayerMan::Instance();
    ConfigMan* cm = ConfigMan::Instance();
};

struct RoomCase {
    const char* name;
    Owned owned;
    std::vector<ItemType> firstKinds;  // what the first reward may be
};

TEST_F(BoxRoom, TheNineRewardsOfAVisit) {
    const RoomCase cases[] = {
        {"no skin owned", Owned::None, {ItemType::SKIN, ItemType::EGG_SKIN}},
        {"every wolf skin owned", Owned::AllBirds, {ItemType::EGG_SKIN}},
        {"every pig skin owned", Owned::AllEggs, {ItemType::SKIN}},
        {"every skin owned: two hints", Owned::All, {ItemType::HINT}},
    };
    for (const RoomCase& c : cases) {
        // Replaces the world that the fixture's own harness set up, so the pointers are stale
        // until Refetch runs.
        GameHarness fresh;  // a new profile for each case
        Refetch();
        Own(c.owned);
        std::map<ItemType, int> firstSeen;
        for (uint32_t seed = 1; seed <= 300; ++seed) {
            // Seeding before each list makes a failure repeatable from its seed alone.
            gm->SeedRandom(seed);
            std::vector<BoxConfig> r = gm->GetBoxRewards();
            ASSERT_EQ(r.size(), 9u) << c.name;
            // Collects the kinds seen over all 300 seeds; the size check after the loop then shows
            // that every allowed kind turned up.
            ++firstSeen[r[0].type];
            EXPECT_NE(std::find(c.firstKinds.begin(), c.firstKinds.end(), r[0].type), c.firstKinds.end()) << c.name;
            EXPECT_EQ(r[0].count, 1) << c.name;
            if (IsSkin(r[0].type)) {
                // Stops the test on null, as the next two lines read through the pointer.
                ASSERT_NE(r[0].skinConfig, nullptr) << c.name;
                EXPECT_NE(r[0].skinConfig->type, SkinRewardType::Reward) << c.name;
                EXPECT_FALSE(pm->HasSkin(r[0].skinConfig->id, r[0].type)) << c.name;
            }
            EXPECT_EQ(r[1].type, ItemType::HINT) << c.name;
            EXPECT_EQ(r[1].count, 1) << c.name;
            for (int i = 2; i < 9; ++i) {
                EXPECT_EQ(r[i].type, ItemType::DIAMOND) << c.name;
                // Entries 2 and 3 are the large ones with 10 or 11 diamonds, entries 4 to 8 hold 1
                // to 4. One visit is thus worth between 2 x 10 + 5 x 1 = 25 and 2 x 11 + 5 x 4 =
                // 42 diamonds.
                int lo = i < 4 ? 10 : 1, hi = i < 4 ? 11 : 4;
                EXPECT_GE(r[i].count, lo) << c.name << " box " << i;
                EXPECT_LE(r[i].count, hi) << c.name << " box " << i;
            }
        }
        // Both kinds come up when both are open.
        EXPECT_EQ(firstSeen.size(), c.firstKinds.size()) << c.name;
    }
}

TEST_F(BoxRoom, TheFirstThreeBoxesNeverGiveTheSkinOrTheFirstHint) {
    // The two extremes: with no skin owned the first reward is a skin, with all owned it is a
    // second hint. Neither may appear in the first three draws.
    for (Owned owned : {Owned::None, Owned::All}) {
        GameHarness fresh;
        Refetch();
        Own(owned);
        for (uint32_t seed = 1; seed <= 2000; ++seed) {
            gm->SeedRandom(seed);
            std::vector<BoxConfig> drawn = Visit();
            for (int i = 0; i < 3; ++i) EXPECT_EQ(drawn[i].type, ItemType::DIAMOND) << "seed " << seed << " box " << i;
            // Every reward comes out exactly once, and then the room is empty.
            int skins = 0, hints = 0, diamonds = 0;
            for (const BoxConfig& b : drawn) {
                skins += IsSkin(b.type);
                hints += b.type == ItemType::HINT;
                diamonds += b.type == ItemType::DIAMOND;
            }
            // With no skin owned this is one skin and one hint, with all owned no skin and two
            // hints.
            EXPECT_EQ(skins + hints, 2);
            EXPECT_EQ(diamonds, 7);
            // A tenth draw finds nothing left and must say NONE instead of repeating a reward.
            EXPECT_EQ(gm->RandomBox().type, ItemType::NONE);
        }
    }
}

TEST_F(BoxRoom, TheSkinMostlyWaitsUntilTheSeventhBox) {
    // Fourth to sixth openings keep a first draw of the skin one time in
    // five and draw again otherwise; from the seventh on the draw stands.
    std::vector<int> skinAt(9, 0);
    // Large enough to tell the two odds apart: 1/18 of 3000 is about 167 skins at the fourth box,
    // the tolerance of 0.02 allows 60 either way, and 1/6 would give 500.
    const int visits = 3000;
    for (uint32_t seed = 1; seed <= visits; ++seed) {
        gm->SeedRandom(seed);
        std::vector<BoxConfig> drawn = Visit();
        for (int i = 0; i < 9; ++i)
            if (IsSkin(drawn[i].type)) ++skinAt[i];
    }
    // At the fourth box: 1/6 x (1/5 + 4/5 x 1/6) = 1/18 (unguarded it would be 1/6).
    EXPECT_NEAR(skinAt[3] / double(visits), 1.0 / 18, 0.02);
    // Under the rule above, the skin comes at the fifth box with 1/5 x (1/5 + 4/5 x 1/5) = 0.072
    // and at the sixth with 0.1, each if still undrawn. Boxes four to six together take about 21 %
    // of visits, leaving some 79 % for the last three.
    int late = skinAt[6] + skinAt[7] + skinAt[8];
    EXPECT_GT(late, skinAt[3] + skinAt[4] + skinAt[5]);
    int total = 0;
    for (int n : skinAt) total += n;
    // No skin is owned here, so each visit must yield exactly one.
    EXPECT_EQ(total, visits);
}

// The room itself, over a level.
class BoxRoomScreen : public BoxRoom {
protected:
    // The level is started first because the room opens on top of it. The hint count is taken
    // before any box can add to it, and the seed is set before the room is created so its rewards
    // repeat from run to run. A failed ASSERT here keeps the test body from running.
    void SetUp() override {
        game.PlayLevel(8);
        hintsBefore = pm->GetItemCount(ItemType::HINT);
        gm->SeedRandom(7);
        room = BoxComponent::CreateAndPop([this] { ++closed; });
        ASSERT_NE(room, nullptr);
        game.RunFrames(1);
    }
    BoxItemComponent* Cell(int i) const { return room->cells()[static_cast<size_t>(i)]; }
    // Cells count from 0 but the box objects are named from 1, so Press(4) clicks "box5". The
    // click goes through the button, as a player's would. A failed ASSERT leaves this helper only;
    // the calling test carries on.
    void Press(int i) {
        engine::GameObject* b = Cell(i)->gameObject()->Find("box" + std::to_string(i + 1));
        ASSERT_NE(b, nullptr);
        b->GetComponent<engine::Button>()->Click();
        game.RunFrames(1);
    }
    // Looks at the whole chain of parents, so an active object under a hidden parent counts as not
    // shown.
    bool Shown(engine::GameObject* g) const { return g->activeInHierarchy(); }
    // Not owned: the room goes away once it closes, and the pointer must not be used after that.
    BoxComponent* room = nullptr;
    int closed = 0;
    int hintsBefore = 0;
};

TEST_F(BoxRoomScreen, ThreeKeysOpenThreeBoxesThenTheRoomOffersAVideoOrTheWayOut) {
    ASSERT_EQ(room->cells().size(), 9u);
    EXPECT_EQ(BoxComponent::Room(), room);
    EXPECT_EQ(gm->currentKeyCount, 3);
    EXPECT_TRUE(Shown(room->ndOpenHint));
    EXPECT_FALSE(Shown(room->btnWatchAds));
    EXPECT_FALSE(Shown(room->btnClose));
    for (BoxItemComponent* c : room->cells()) {
        EXPECT_FALSE(c->opened);
        EXPECT_FALSE(Shown(c->ndReward));
        EXPECT_FALSE(Shown(c->ndWatchAds));
    }
    int before = pm->GetDiamonds();
    int found = 0;
    for (int i : {0, 4, 8}) {
        Press(i);
        EXPECT_TRUE(Cell(i)->opened);
        EXPECT_TRUE(Shown(Cell(i)->ndReward));
        EXPECT_EQ(Cell(i)->lbCount->text, "X" + std::to_string(Cell(i)->data.count));
        // Added up from the cells themselves, giving a figure independent of gm->giftDiamonds to
        // compare it with.
        if (Cell(i)->data.type == ItemType::DIAMOND) found += Cell(i)->data.count;
    }
    EXPECT_EQ(gm->unlockBoxCount, 3);
    EXPECT_EQ(gm->currentKeyCount, 0);
    EXPECT_EQ(gm->giftDiamonds, found);
    EXPECT_EQ(pm->GetDiamonds(), before) << "found diamonds wait for the room to close";
    EXPECT_FALSE(Shown(room->ndOpenHint));
    EXPECT_TRUE(Shown(room->btnWatchAds));
    EXPECT_FALSE(Shown(room->btnAllCompleted));
    EXPECT_TRUE(Shown(room->btnClose));
    // With no key left, the video badge appears on the six closed boxes and not on the three
    // opened ones.
    for (BoxItemComponent* c : room->cells()) EXPECT_EQ(Shown(c->ndWatchAds), !c->opened);

    // An opened box ignores a press; a closed one with no key asks for a
    // video, which changes nothing when none pays out.
    BoxConfig first = Cell(0)->data;
    Press(0);
    EXPECT_EQ(Cell(0)->data.count, first.count);
    EXPECT_EQ(gm->unlockBoxCount, 3);
    Press(1);
    EXPECT_FALSE(Cell(1)->opened);
    EXPECT_EQ(gm->currentKeyCount, 0);
}

TEST_F(BoxRoomScreen, FoundDiamondsArePaidOnceWhenTheRoomCloses) {
    for (int i : {2, 3, 6}) Press(i);
    int found = gm->giftDiamonds;
    // Without diamonds the payment checks below would pass trivially. The first three boxes opened
    // hold diamonds, whichever cells are pressed.
    ASSERT_GT(found, 0);
    int before = pm->GetDiamonds();
    // Both ways out, pressed again and again while the payment runs.
    room->CloseClicked();
    room->AllCompletedClicked();
    room->CloseClicked();
    EXPECT_EQ(pm->GetDiamonds(), before) << "paid when the first diamond arrives";
    // The checks follow the payment in time: nothing is paid at the click, the full sum has
    // arrived by 1.1 s with the room still open, and by 2.6 s the room has closed once without
    // paying again.
    game.RunSeconds(0.5f);
    room->CloseClicked();
    game.RunSeconds(0.6f);
    EXPECT_EQ(pm->GetDiamonds(), before + found);
    EXPECT_EQ(closed, 0) << "the room stays until the flight has landed";
    game.RunSeconds(1.5f);
    EXPECT_EQ(pm->GetDiamonds(), before + found);
    EXPECT_EQ(gm->giftDiamonds, 0);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(BoxComponent::Room(), nullptr);
    EXPECT_FALSE(DialogManager::Instance()->HasDialog());
}

TEST_F(BoxRoomScreen, OpeningEveryBoxEndsWithTheCollectButton) {
    for (int i = 0; i < 9; ++i) {
        // The three starting keys are gone before the fourth box, and a press without a key would
        // ask for a video instead of opening.
        if (gm->currentKeyCount == 0) gm->currentKeyCount = BoxComponent::kKeys;  // as a paid-out key video does
        Press(i);
    }
    EXPECT_EQ(gm->unlockBoxCount, 9);
    EXPECT_FALSE(Shown(room->btnWatchAds));
    EXPECT_TRUE(Shown(room->btnAllCompleted));
    int sum = 0;
    for (BoxItemComponent* c : room->cells())
        if (c->data.type == ItemType::DIAMOND) sum += c->data.count;
    // Covers all seven diamond rewards; the skin and the hint add nothing to it.
    EXPECT_EQ(gm->giftDiamonds, sum);
    int before = pm->GetDiamonds();
    room->AllCompletedClicked();
    game.RunSeconds(2.5f);
    EXPECT_EQ(pm->GetDiamonds(), before + sum);
    EXPECT_EQ(closed, 1);
}

TEST_F(BoxRoomScreen, AKeyVideoGivesThreeKeysAgainAndTheSkinIsGrantedWhenItsBoxOpens) {
    ASSERT_TRUE(RewardedVideos::Start(game));
    for (int i : {0, 1, 2}) Press(i);
    ASSERT_EQ(gm->currentKeyCount, 0);
    // Earlier lines may already match, so the count is compared as a difference. Three videos
    // start below but just two are watched through, hence the + 2 later.
    int videos = engine::Log::CountLinesContaining("WatchRVSource");

    // The room's button: a video closed early gives nothing.
    room->WatchAdsClicked();
    ASSERT_TRUE(RewardedVideos::OnScreen());
    RewardedVideos::CloseAfter(game, 0.3f);
    EXPECT_EQ(gm->currentKeyCount, 0);
    EXPECT_TRUE(Shown(room->btnWatchAds));
    room->WatchAdsClicked();
    RewardedVideos::WatchToTheEnd(game);
    EXPECT_EQ(gm->currentKeyCount, 3);
    EXPECT_TRUE(Shown(room->ndOpenHint));
    EXPECT_FALSE(Shown(room->btnWatchAds));
    // While keys remain, the way out is hidden again and the open hint takes its place.
    EXPECT_FALSE(Shown(room->btnClose));
    for (BoxItemComponent* c : room->cells()) EXPECT_FALSE(Shown(c->ndWatchAds));

    // A closed box's badge: the same video, asked for by the box.
    for (int i : {3, 4, 5}) Press(i);
    ASSERT_EQ(gm->currentKeyCount, 0);
    Press(6);
    ASSERT_TRUE(RewardedVideos::OnScreen());
    EXPECT_FALSE(Cell(6)->opened) << "the video gives keys; the box waits for one";
    RewardedVideos::WatchToTheEnd(game);
    EXPECT_EQ(gm->currentKeyCount, 3);
    EXPECT_EQ(engine::Log::CountLinesContaining("WatchRVSource"), videos + 2);
    EXPECT_TRUE(engine::Log::HasLineContaining("\"name\":\"get_new_key_2\""));
    // The closing quote in the searched text matters: without it "get_new_key_2" would match as
    // well, and the badge's own event could be missing unnoticed.
    EXPECT_TRUE(engine::Log::HasLineContaining("\"name\":\"get_new_key\""));

    // Opens the last three, so all nine boxes are open and both the skin and the hint must have
    // come out.
    for (int i : {6, 7, 8}) Press(i);
    const BoxItemComponent* skinBox = nullptr;
    for (BoxItemComponent* c : room->cells())
        if (IsSkin(c->data.type)) skinBox = c;
    ASSERT_NE(skinBox, nullptr);
    EXPECT_FALSE(Shown(skinBox->lbCount->gameObject()));
    // Skin and hint are granted as their box opens, while the room is still up; diamonds alone
    // wait for it to close.
    EXPECT_TRUE(pm->HasSkin(skinBox->data.skinConfig->id, skinBox->data.type));
    EXPECT_EQ(pm->GetCurrentSkinId(skinBox->data.type), skinBox->data.skinConfig->id) << "worn at once";
    EXPECT_EQ(pm->GetItemCount(ItemType::HINT), hintsBefore + 1);
}

}  // namespace
