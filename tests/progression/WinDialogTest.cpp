// The win dialog: what a win pays, where it goes next, and the stars it earns,
// driven through the real game scene wherever the level matters.
#include "core/DialogManager.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/VorpaneGameScene.h"
#include "profile/PlayerMan.h"
#include "progression/ConfigMan.h"
#include "progression/GameMan.h"
#include "progression/LevelStars.h"
#include "progression/VorpaneSuccessComponent.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Gives null both when no dialog is open and when another kind of dialog is on top, so a test can
// use it to check that the win dialog has gone.
VorpaneSuccessComponent* WinDialog() {
    engine::GameObject* top = DialogManager::Instance()->Top();
    return top ? top->GetComponent<VorpaneSuccessComponent>() : nullptr;
}

// Runs each test in a game of its own and puts the shared state the dialog reads into a known
// condition: normal list, no try mode, counters at zero. Tests choose between a first win and a
// replay by setting the player's progress before playing.
class WinDialog_ : public ::testing::Test {
protected:
    void SetUp() override {
        gm->tryLevel = false;
        gm->levelListType = LevelListType::Normal;
        gm->successCount = 0;
        gm->failCount = 0;
        // The follow-ups are static and outlive a test. Some tests replace them with lambdas that
        // hold references to their own locals, so the originals must be put back before the next
        // test uses them.
        saved = VorpaneSuccessComponent::followUps;
    }
    void TearDown() override { VorpaneSuccessComponent::followUps = saved; }

    // Plays `level` and draws its solution; returns once the win dialog is up.
    VorpaneSuccessComponent* WinLevel(int level, const std::function<void(VorpaneGameScene*)>& help = nullptr) {
        // A null result means that no win dialog is on top. Callers check it before going on,
        // because the expectations in here only record a failure and do not stop the test. The
        // fatal ASSERT forms need a function returning void.
        game.PlayLevel(level);
        auto* scene = game.scene();
        EXPECT_NE(scene, nullptr);
        if (!scene) return nullptr;
        EXPECT_EQ(scene->config->id, level);
        // Help has to be taken before the solution is drawn, since the win that follows is judged
        // by what was used up to then.
        if (help) help(scene);
        for (const auto& line : scene->config->lineHints)
            game.DrawLine({line.points[0].x, line.points[0].y}, {line.points[1].x, line.points[1].y});
        game.RunSeconds(2.2f);  // judgement, the advert's turn and the dialog's delay
        EXPECT_EQ(scene->gameStep, GameStep::Win);
        return WinDialog();
    }
    int Diamonds() const { return pm->GetPlayer().diamonds; }

    // Members are built in the order they are declared, so the harness exists before the two
    // singletons are fetched.
    GameHarness game;
    GameMan* gm = GameMan::Instance();
    PlayerMan* pm = PlayerMan::Instance();
    VorpaneSuccessComponent::FollowUps saved;
};

TEST_F(WinDialog_, AFirstWinAdvancesAndPaysOnceAndAReplayOfItPaysNothing) {
    // Progress equal to the level played makes this a first win; progress beyond it would make it
    // a replay.
    pm->ForceSetLevel(7);
    int before = Diamonds();
    auto* dlg = WinLevel(7);
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(game.LabelText("lblReward"), "+5");
    EXPECT_EQ(game.LabelText("lblWatchAdsDiamondsText"), "Get 5-20x");
    EXPECT_EQ(pm->GetLevel(), 8);
    EXPECT_EQ(Diamonds(), before);  // nothing is paid before the claim

    dlg->OnNextClicked();
    dlg->OnNextClicked();  // a second press while the diamonds fly
    // The payment falls between 0.3 s and 0.5 s after the press. Checking on both sides shows that
    // it is tied to the flying diamonds and not to the click.
    game.RunSeconds(0.3f);
    EXPECT_EQ(Diamonds(), before);  // the first image has not landed yet
    game.RunSeconds(0.2f);
    EXPECT_EQ(Diamonds(), before + 5);
    game.RunSeconds(1.0f);  // the last lands, 0.5 s later the next level
    ASSERT_NE(game.scene(), nullptr);
    EXPECT_EQ(game.scene()->config->id, 8);
    // The five diamonds are paid as one sum: the images that land later add nothing, and neither
    // did the second press.
    EXPECT_EQ(Diamonds(), before + 5);
    EXPECT_EQ(pm->GetLevel(), 8);

    // The same level again: no reward shown, none paid, progress unchanged.
    dlg = WinLevel(7);
    ASSERT_NE(dlg, nullptr);
    EXPECT_FALSE(dlg->hasReward);
    // The harness answers with this text when it finds no such label, which here means that the
    // reward is not shown.
    EXPECT_EQ(game.LabelText("lblReward"), "<no label lblReward>");
    EXPECT_EQ(game.LabelText("lblWatchAdsDiamondsText"), "Get 20-100");
    dlg->OnNextClicked();
    game.RunSeconds(2.0f);
    ASSERT_NE(game.scene(), nullptr);
    EXPECT_EQ(game.scene()->config->id, 8);
    EXPECT_EQ(Diamonds(), before + 5);
    EXPECT_EQ(pm->GetLevel(), 8);
}

TEST_F(WinDialog_, CollectedDiamondsArePaidWithTheClaimAndLostByGoingOnWithout) {
    // The base reward is 5 and level 1 holds one diamond, so a claim pays 6. Going on without a
    // claim drops both parts, not just the base reward.
    struct Case {
        const char* name;
        bool claim;
        int paid;
    };
    for (const Case& c : {Case{"claimed", true, 5 + 1}, Case{"without claiming", false, 0}}) {
        SCOPED_TRACE(c.name);
        pm->ForceSetLevel(1);
        int before = Diamonds();
        auto* dlg = WinLevel(1);  // the winning line picks up level 1's diamond
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->collectedDiamonds, 1);
        EXPECT_EQ(game.LabelText("lblCollected"), "+1");
        if (c.claim) dlg->OnNextClicked();
        else dlg->OnNextWithoutClaimClicked();
        game.RunSeconds(2.0f);
        ASSERT_NE(game.scene(), nullptr);
        // Both ways out lead to the next level; only the payment differs.
        EXPECT_EQ(game.scene()->config->id, 2);
        EXPECT_EQ(Diamonds(), before + c.paid);
    }
}

TEST_F(WinDialog_, RetryAndHomeTakeTheRewardOfAFirstWinFirst) {
    // Each case presses one button through a member pointer, so retry and home go through the same
    // checks.
    struct Case {
        const char* name;
        bool firstWin;
        void (VorpaneSuccessComponent::*press)();
        const char* scene;
        int paid;
    };
    const Case cases[] = {
        {"retry after a first win", true, &VorpaneSuccessComponent::OnRetryClicked, "GameScene", 5},
        {"home after a first win", true, &VorpaneSuccessComponent::HomeClicked, "StartScene", 5},
        {"retry after a replay", false, &VorpaneSuccessComponent::OnRetryClicked, "GameScene", 0},
        {"home after a replay", false, &VorpaneSuccessComponent::HomeClicked, "StartScene", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Level 7 is played in every case. Progress 7 makes it a first win worth 5, progress 9 a
        // replay worth nothing.
        pm->ForceSetLevel(c.firstWin ? 7 : 9);
        int before = Diamonds();
        auto* dlg = WinLevel(7);
        ASSERT_NE(dlg, nullptr);
        (dlg->*c.press)();
        // Leaves time for the diamonds to land and for the scene to change after them.
        game.RunSeconds(2.0f);
        EXPECT_EQ(Diamonds(), before + c.paid);
        EXPECT_EQ(engine::SceneManager::Get().CurrentSceneName(), c.scene);
        EXPECT_EQ(WinDialog(), nullptr);  // the home screen may open its own
        if (std::string(c.scene) == "GameScene") {
            ASSERT_NE(game.scene(), nullptr);
            EXPECT_EQ(game.scene()->config->id, 7);  // the same level again
        }
    }
}

TEST_F(WinDialog_, EveryClaimingButtonActsOnceWhileAClaimIsUnderWay) {
    pm->ForceSetLevel(7);
    int before = Diamonds();
    auto* dlg = WinLevel(7);
    ASSERT_NE(dlg, nullptr);
    int nexts = 0, retries = 0;
    // Counters take the place of the real steps, so no new scene hides a button that acted twice
    // or a second button that acted as well.
    dlg->nextCallback = [&] { ++nexts; };
    dlg->retryCallback = [&] { ++retries; };
    // The first press starts the claim. The five that follow come in the same frame, while it is
    // still under way, and must all be ignored.
    dlg->OnNextClicked();
    dlg->OnNextClicked();
    dlg->OnRetryClicked();
    dlg->HomeClicked();
    dlg->WatchAdsClaimClicked();
    dlg->OnNextWithoutClaimClicked();
    game.RunSeconds(2.0f);
    EXPECT_EQ(Diamonds(), before + 5);
    EXPECT_EQ(nexts, 1);
    EXPECT_EQ(retries, 0);
    EXPECT_EQ(engine::SceneManager::Get().HasPendingLoad(), false);  // not sent home either
}

TEST_F(WinDialog_, AVideoMultiplierReplacesTheRewardAndLeavesTheCollectedDiamondsAsTheyAre) {
    struct Case {
        const char* name;
        int multi;
        const char* shown;
        int paid;       // by the video's claim
        bool goesOn;
    };
    // The video multiplies the base reward only: 5 * 7 = 35, and the 2 collected diamonds are
    // added afterwards, giving 37 and not (5 + 2) * 7 = 49. A multiplier of 0 stands for a video
    // that gave nothing and leaves the offer of 5 as it was.
    const Case cases[] = {
        {"seven times", 7, "35", 35 + 2, true},
        {"no video", 0, "+5", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game.PlayLevel(3);
        int before = Diamonds();
        int nexts = 0;
        // The dialog is opened directly with 2 collected diamonds, so the sums do not depend on
        // how a level was played.
        auto* dlg = VorpaneSuccessComponent::CreateAndPop(3, false, true, 2, [&] { ++nexts; }, nullptr);
        ASSERT_NE(dlg, nullptr);
        dlg->isClaiming = true;  // what the video button sets while the video plays
        dlg->ClaimMultiplied(c.multi);
        EXPECT_EQ(game.LabelText("lblReward"), c.shown);
        game.RunSeconds(2.0f);
        EXPECT_EQ(Diamonds(), before + c.paid);
        // Only a paid claim goes on by itself; without a video the player stays in the dialog to
        // choose again.
        EXPECT_EQ(nexts, c.goesOn ? 1 : 0);
        if (c.goesOn) continue;
        // The dialog stays and the base reward can still be taken.
        EXPECT_FALSE(dlg->isClaiming);
        dlg->OnNextClicked();
        game.RunSeconds(2.0f);
        EXPECT_EQ(Diamonds(), before + 5 + 2);
        EXPECT_EQ(nexts, 1);
    }
}

// --- The follow-ups ---------------------------------------------------------

struct FollowUpCase {
    // Also becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores and must differ from case to case.
    std::string name;
    int level;
    bool firstWin;
    // Zero means that no skin of that kind is being tried.
    int triedWolf = 0, triedPig = 0;
    bool kept = false;         // the keep dialog's answer
    bool adsRemoved = false;
    bool freeSkinOpens = false;  // the free-skin offer finds a skin to give
    bool tryMode = false;
    std::vector<std::string> steps;
};
// GoogleTest finds this by the argument's type and prints the case's name in a failure in place of
// its raw bytes.
void PrintTo(const FollowUpCase& c, std::ostream* os) { *os << c.name; }

class FollowUps : public WinDialog_, public ::testing::WithParamInterface<FollowUpCase> {};

// Replaces the three follow-ups with ones that note their call and answer at once, then leaves the
// dialog and compares the notes. Because every answer comes within the call, the whole chain runs
// without waiting for a real dialog to be closed.
TEST_P(FollowUps, RunInTheirOrderAndOnlyWhenDue) {
    const auto& c = GetParam();
    game.PlayLevel(2);
    std::vector<std::string> steps;
    VorpaneSuccessComponent::followUps.keepSkin = [&](int id, ItemType kind, std::function<void(bool)> closed) {
        steps.push_back((kind == ItemType::SKIN ? "keep wolf " : "keep pig ") + std::to_string(id));
        // The answer decides the skin, and the chain goes on from this callback; without the call
        // the next step would never be noted.
        closed(c.kept);
    };
    // The result tells whether an offer was opened. If it was, the chain goes on through the
    // callback; if not, the dialog goes on by itself and the callback is left alone. Doing both
    // would run the later steps twice.
    VorpaneSuccessComponent::followUps.freeSkin = [&](int level, std::function<void()> closed) {
        steps.push_back("free skin " + std::to_string(level));
        if (c.freeSkinOpens) closed();
        return c.freeSkinOpens;
    };
    VorpaneSuccessComponent::followUps.boxRoom = [&](std::function<void()> closed) {
        steps.push_back("box room");
        closed();
    };
    // Both current skins start at 2, so that being put back to 1 can be told from being left
    // alone.
    pm->SetCurrentSkinId(2, ItemType::SKIN, false);
    pm->SetCurrentSkinId(2, ItemType::EGG_SKIN, false);
    if (c.triedWolf) pm->SetTrySkinId(c.triedWolf, ItemType::SKIN);
    if (c.triedPig) pm->SetTrySkinId(c.triedPig, ItemType::EGG_SKIN);
    pm->player.removeAds = c.adsRemoved;
    gm->tryLevel = c.tryMode;

    auto* dlg = VorpaneSuccessComponent::CreateAndPop(c.level, false, c.firstWin, 0, [&] { steps.push_back("next"); },
                                                     nullptr);
    ASSERT_NE(dlg, nullptr);
    // Leaving without a claim skips the flight of the diamonds, so a single frame is enough for
    // the chain to end.
    dlg->OnNextWithoutClaimClicked();
    game.RunFrames(1);
    EXPECT_EQ(steps, c.steps);
    EXPECT_FALSE(DialogManager::Instance()->HasDialog());
    if (c.triedWolf || c.triedPig) {
        // When both kinds are tried, only the wolf is looked at, since it is the only one asked
        // about in that case.
        ItemType kind = c.triedWolf ? ItemType::SKIN : ItemType::EGG_SKIN;
        EXPECT_EQ(pm->GetTrySkinId(kind), 0);
        // In either case the trial ends. A kept skin leaves the current one at 2, a refused one
        // sets it to 1.
        EXPECT_EQ(pm->GetCurrentSkinId(kind), c.kept ? 2 : 1);
    }
}

// A tried skin takes the place of the free-skin offer: level 12 asks about the skin in the first
// case and makes the offer in the fourth. The box room comes with first wins of levels 8, 16 and
// 24, and not with a replay of 8. Level 24 has both, the offer first. Removed adds leave out the
// offer, and try mode leaves out everything but the next step.
INSTANTIATE_TEST_SUITE_P(
    Cases, FollowUps,
    ::testing::Values(
        FollowUpCase{"TriedWolfSkinGivenBackWithoutAFreeSkin", 12, true, 5, 0, false, false, true, false,
                     {"keep wolf 5", "next"}},
        FollowUpCase{"TriedPigSkinKeptThenTheBoxRoom", 16, true, 0, 4, true, false, true, false,
                     {"keep pig 4", "box room", "next"}},
        FollowUpCase{"TheWolfIsDecidedBeforeThePig", 3, true, 6, 4, false, false, false, false,
                     {"keep wolf 6", "next"}},
        FollowUpCase{"SixthLevelWithAdsOffersAFreeSkin", 12, true, 0, 0, false, false, true, false,
                     {"free skin 12", "next"}},
        FollowUpCase{"SixthLevelWithAdsRemovedOffersNone", 12, true, 0, 0, false, true, true, false, {"next"}},
        FollowUpCase{"EighthLevelFirstWinOpensTheBoxRoom", 8, true, 0, 0, false, false, false, false,
                     {"free skin 8", "box room", "next"}},
        FollowUpCase{"EighthLevelReplayGoesStraightOn", 8, false, 0, 0, false, false, false, false,
                     {"free skin 8", "next"}},
        FollowUpCase{"FreeSkinClosedThenTheBoxRoom", 24, true, 0, 0, false, false, true, false,
                     {"free skin 24", "box room", "next"}},
        FollowUpCase{"TryModeGoesOnWithoutOffers", 24, true, 0, 0, false, false, true, true, {"next"}}),
    [](const auto& info) { return info.param.name; });

// A claim in try mode neither pays nor calls the next step, although the dialog is opened as a
// first win with 3 collected diamonds. This differs from going on without a claim, which does call
// the next step in try mode.
TEST_F(WinDialog_, NextInTryModeOnlyCloses) {
    game.PlayLevel(2);
    gm->tryLevel = true;
    int nexts = 0;
    auto* dlg = VorpaneSuccessComponent::CreateAndPop(8, false, true, 3, [&] { ++nexts; }, nullptr);
    ASSERT_NE(dlg, nullptr);
    int before = Diamonds();
    dlg->OnNextClicked();
    game.RunSeconds(2.0f);
    EXPECT_FALSE(DialogManager::Instance()->HasDialog());
    EXPECT_EQ(nexts, 0);
    EXPECT_EQ(Diamonds(), before);
}

// --- Stars ------------------------------------------------------------------

TEST_F(WinDialog_, StarsKeepTheBestOfALevelAndTheTotalAddsOnlyImprovements) {
    struct Case {
        const char* name;
        std::vector<int> wins;  // stars of each win of level 5, in order
        int best, total;
    };
    const Case cases[] = {
        {"three then one keeps three", {3, 1}, 3, 3},
        {"one then three adds two", {1, 3}, 3, 3},
        {"two twice counts once", {2, 2}, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both the stars by level and their total are cleared, so each case starts from nothing
        // and its total comes from its own wins.
        pm->player.starCountMap.reset();
        pm->player.starCount = 0;
        // Each win adds only what exceeds the best so far: 1 then 3 adds 1 and 2, while 3 then 1
        // adds 3 and 0.
        for (int s : c.wins) LevelStars::Record(LevelListType::Normal, 5, s);
        EXPECT_EQ(pm->GetLevelStarCount(5), c.best);
        EXPECT_EQ(pm->GetPlayer().starCount, c.total);
    }
}

TEST_F(WinDialog_, AWinEarnsThreeStarsWithoutHelpTwoWithTheRememberedLineOneWithTheHint) {
    struct Case {
        const char* name;
        std::function<void(VorpaneGameScene*)> help;
        int stars;
        int total;  // the profile's total after this win, the wins adding up in order
    };
    // The order matters, because the profile carries over between the cases. From least to most
    // stars, each win improves the best by one and the total runs 1, 2, 3. With the unaided win
    // first, the later ones would add nothing and the best would no longer match the win.
    const Case cases[] = {
        {"the hint", [this](VorpaneGameScene* s) {
             // The hint is marked as used for this level before it is drawn, as the mark belongs
             // to the profile and not to the scene.
             pm->SetItemUse(ItemType::HINT, LevelListType::Normal, s->config->id);
             s->DrawHintLine();
         }, 1, 1},
        {"the remembered line", [](VorpaneGameScene* s) {
             // Any line will do here, since it is drawing the remembered one that costs a star; it
             // has to be stored under this level's id first.
             GameMan::Instance()->SetLastDrawPos({-3.f, 0.f}, {3.f, 0.2f}, s->config->id);
             s->DrawLastLine();
         }, 2, 2},
        {"no help", nullptr, 3, 3},
    };
    // Progress 9 makes level 4 a replay throughout, which shows that stars are earned without a
    // first win.
    pm->ForceSetLevel(9);
    pm->player.starCount = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Takes back the mark the hint case leaves in the profile, which would otherwise lower the
        // stars of the wins after it.
        pm->SetItemUse(ItemType::HINT, LevelListType::Normal, 4, false);
        auto* dlg = WinLevel(4, c.help);
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->stars, c.stars);
        // The stars fill from the left: with two earned, star1 and star2 are shown and star3 is
        // not.
        for (int i = 1; i <= 3; ++i)
            EXPECT_EQ(dlg->ndStars->Find("star" + std::to_string(i))->activeInHierarchy(), i <= c.stars) << i;
        EXPECT_EQ(pm->GetLevelStarCount(4), c.stars);
        EXPECT_EQ(pm->GetPlayer().starCount, c.total);
    }
    // The first level teaches with its hint shown (a new profile holds it in
    // use there): that is no help the player chose.
    ASSERT_TRUE(pm->IsItemUse(ItemType::HINT, LevelListType::Normal, 1));
    auto* dlg = WinLevel(1);
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->stars, 3);
}

}  // namespace
