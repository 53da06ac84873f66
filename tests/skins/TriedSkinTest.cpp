/*
 * Plays levels to a win and follows the skin dialogs that come after: an offer to try a skin for a
 * video, and after the next win a dialog to keep it by paying, to keep it by another video, or to
 * give it up. WinAndGoOn brings a test to the point where such a dialog is due, and the test then
 * reads PlayerMan for the tried, worn, owned and paid state. Tests with videos call StartAdverts
 * before the first win. The managers are reached through Instance(), so SetUp and the end of each
 * case put back what the next run depends on.
 */
#include "core/DialogManager.h"
#include "engine/ads/AdNetwork.h"
#include "engine/time/Clock.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UI.h"
#include "game/VorpaneGameScene.h"
#include "game/WolfAnim.h"
#include "profile/PlayerMan.h"
#include "services/AdNetworkSetup.h"
#include "services/AdsManager.h"
#include "services/MaxManager.h"
#include "progression/GameMan.h"
#include "progression/VorpaneSuccessComponent.h"
#include "skins/VorpaneFreeSkinComponent.h"
#include "skins/VorpanePurchaseSkinComponent.h"
#include "store/GetItemComponent.h"
#include "store/StoreMan.h"
#include "store/VorpaneShopComponent.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <string>

namespace {

template <class T>
T* TopDialog() {
    engine::GameObject* top = DialogManager::Instance()->Top();
    return top ? top->GetComponent<T>() : nullptr;
}

class TriedSkin : public ::testing::Test {
protected:
    void SetUp() override {
        // GameMan outlives a single test, so the level mode and win count left by an earlier one
        // are cleared.
        gm->tryLevel = false;
        gm->levelListType = LevelListType::Normal;
        gm->successCount = 0;
    }
    // Wins `level` for the first time and presses Next; returns once the
    // diamonds have flown and the follow-ups have begun.
    void WinAndGoOn(int level) {
        pm->ForceSetLevel(level);
        game.PlayLevel(level);
        auto* scene = game.scene();
        ASSERT_NE(scene, nullptr);
        // Solves the level with its own hints: each is drawn as one stroke from its first point to
        // its second.
        for (const auto& line : scene->config->lineHints)
            game.DrawLine({line.points[0].x, line.points[0].y}, {line.points[1].x, line.points[1].y});
        // The waits here and below must outlast the win sequence and the diamond flight, or the
        // next dialog is not yet on top when looked up.
        game.RunSeconds(2.2f);
        auto* win = TopDialog<VorpaneSuccessComponent>();
        ASSERT_NE(win, nullptr);
        win->OnNextClicked();
        game.RunSeconds(1.6f);
    }
    void Tap(const std::string& name) {
        engine::Button* b = engine::EventSystem::FindButton(name);
        ASSERT_NE(b, nullptr) << name;
        b->Click();
        game.RunFrames(2);
    }
    // The desktop advert network with one-second videos, the wall clock held
    // still (so no interstitial comes due), both formats loaded.
    void StartAdverts() {
        // The settings must be loaded before the managers are initialised. The list is emptied
        // straight after Load, so that a later Load does not pick these up again.
        AdNetworkSetup::commandLine = {"interstitialCloseSeconds=0", "rewardedSeconds=1"};
        AdNetworkSetup::Load();
        AdNetworkSetup::commandLine.clear();
        engine::Clock::SetFixed(1'790'000'000'000);
        StoreMan::Instance()->Init();
        AdsManager::Instance()->Init(40);
        auto* max = MaxManager::Instance();
        // Gives up after 300 frames without failing. A video that never loaded shows up later, in
        // the assertions of WatchVideoFrom.
        for (int frames = 0; frames < 300 && !(max->IsInterstitialReady() && max->IsRewardedReady()); ++frames)
            game.RunFrames(1);
    }
    // Presses a video button and watches the video to its end.
    void WatchVideoFrom(const std::string& button) {
        Tap(button);
        // 1.2 s outlasts the one-second video, so closing it counts as watched to the end. The
        // second wait lets the reward arrive and the dialogs react.
        game.RunSeconds(1.2f);
        ASSERT_EQ(engine::AdNetwork::Get().FullScreenFormat(), "rewarded");
        ASSERT_TRUE(engine::AdNetwork::Get().CloseFullScreen());
        game.RunSeconds(1.f);
    }
    // Empty when no wolf is loaded, which then fails the caller's prefix check instead of passing
    // unnoticed.
    std::string FirstWolfFrame() {
        std::string frame;
        engine::SceneManager::Get().ForEachLoadedObject([&](engine::GameObject& g) {
            if (auto* w = g.GetComponent<WolfAnim>(); w && frame.empty()) frame = w->currentFrame();
        });
        return frame;
    }

    GameHarness game;
    GameMan* gm = GameMan::Instance();
    PlayerMan* pm = PlayerMan::Instance();
};

TEST_F(TriedSkin, TheKeepDialogAfterTheNextWinEndsTheTry) {
    struct Case {
        const char* what;
        ItemType kind;
        int diamonds;
        const char* press;
        bool closes;
        int wornAfter, diamondsAfter;
    };
    // Buying takes 300 for a wolf skin and 200 for a pig skin, so 1000 becomes 700 or 800. The 290
    // of the last case grows to 295 with the win's 5, still short of 300.
    for (const Case& c : {Case{"wolf closed", ItemType::SKIN, 1000, "btnClose", true, 1, 1000},
                          Case{"pig closed", ItemType::EGG_SKIN, 1000, "btnClose", true, 1, 1000},
                          Case{"wolf bought", ItemType::SKIN, 1000, "btnBuy", true, 5, 700},
                          Case{"pig bought", ItemType::EGG_SKIN, 1000, "btnBuy", true, 5, 800},
                          Case{"wolf too dear", ItemType::SKIN, 290, "btnBuy", false, 5, 290}}) {
        // Worn before the try, so "back" can only mean skin 1. The win pays 5 more.
        pm->SetClaimedSkin(3, c.kind);
        pm->SetCurrentSkinId(3, c.kind, false);
        // A try is two settings: skin 5 is marked as tried and is also worn. It is not claimed, so
        // HasSkin stays false unless it is bought.
        pm->SetTrySkinId(5, c.kind);
        pm->SetCurrentSkinId(5, c.kind, false);
        pm->AddDiamonds(c.diamonds - pm->GetDiamonds(), "test", "", 0, false);
        WinAndGoOn(7);
        auto* keep = TopDialog<VorpanePurchaseSkinComponent>();
        ASSERT_NE(keep, nullptr) << c.what;
        EXPECT_EQ(keep->skinConfigId, 5);
        EXPECT_EQ(keep->skinType, c.kind);
        EXPECT_EQ(keep->lblPrice->text, c.kind == ItemType::SKIN ? "300" : "200") << c.what;
        EXPECT_EQ(keep->lblInfo->text, "Try end, purchase the skin?");
        // Read after the win has paid out, so the next comparison sees just what the press itself
        // costs.
        int diamondsShown = pm->GetDiamonds();

        Tap(c.press);
        EXPECT_EQ(pm->GetDiamonds(), diamondsShown - (c.diamonds - c.diamondsAfter)) << c.what;
        if (!c.closes) {
            EXPECT_NE(TopDialog<VorpaneShopComponent>(), nullptr) << c.what;
            EXPECT_EQ(pm->GetTrySkinId(c.kind), 5) << c.what;  // still tried, the dialog still open
            // The shop lies over the keep dialog. Closing it must bring that dialog back, and its
            // close button then ends the try as in the closed cases.
            DialogManager::Instance()->Close(DialogManager::Instance()->Top());
            ASSERT_NE(TopDialog<VorpanePurchaseSkinComponent>(), nullptr);
            Tap("btnClose");
        }
        EXPECT_EQ(pm->GetTrySkinId(c.kind), 0) << c.what;
        EXPECT_EQ(pm->HasSkin(5, c.kind), c.closes && c.wornAfter == 5) << c.what;
        EXPECT_EQ(pm->GetCurrentSkinId(c.kind), c.closes ? c.wornAfter : 1) << c.what;
        game.RunSeconds(0.6f);
        ASSERT_NE(game.scene(), nullptr);
        EXPECT_EQ(game.scene()->config->id, 8) << c.what;
        if (c.kind == ItemType::SKIN)
            EXPECT_EQ(FirstWolfFrame().rfind("wolf_" + std::to_string(pm->GetCurrentSkinId(c.kind)) + "_", 0), 0u)
                << FirstWolfFrame();
        // Without this, skin 5 bought in "wolf bought" would still be owned in "wolf too dear",
        // where it must not be.
        pm->SetCurrentSkinId(1, c.kind, false);
        pm->RemoveClaimedSkin(5, c.kind);
    }
}

TEST_F(TriedSkin, TheOfferStaysOpenAndLendsNothingUntilItsVideoEnds) {
    gm->SeedRandom(11);
    WinAndGoOn(6);
    auto* offer = TopDialog<VorpaneFreeSkinComponent>();
    ASSERT_NE(offer, nullptr);
    ASSERT_TRUE(offer->skinConfig);
    EXPECT_EQ(offer->lblFreeSkin->text, "Try New Skin!");
    // The seed decides what is offered, so kind and id are read from the dialog and the checks
    // hold for either kind.
    ItemType kind = offer->skinConfig->itemType;
    ASSERT_TRUE(kind == ItemType::SKIN || kind == ItemType::EGG_SKIN);
    EXPECT_FALSE(pm->HasSkin(offer->skinConfig->id, kind));
    EXPECT_EQ(offer->skinImage->sprite,
              (kind == ItemType::SKIN ? "skin_" : "toilet_") + std::to_string(offer->skinConfig->id));

    Tap("btnClaim");  // no video has been watched to its end
    game.RunSeconds(0.5f);
    EXPECT_EQ(TopDialog<VorpaneFreeSkinComponent>(), offer);
    EXPECT_EQ(pm->GetTrySkinId(kind), 0);
    EXPECT_EQ(pm->GetCurrentSkinId(kind), 1);

    Tap("btnClose");
    game.RunSeconds(0.6f);
    ASSERT_NE(game.scene(), nullptr);
    EXPECT_EQ(game.scene()->config->id, 7);  // the flow goes on
    EXPECT_FALSE(DialogManager::Instance()->HasDialog());
}

TEST_F(TriedSkin, AWatchedVideoLendsTheSkinAndAnotherKeepsItFree) {
    StartAdverts();
    gm->SeedRandom(3);
    WinAndGoOn(6);
    auto* offer = TopDialog<VorpaneFreeSkinComponent>();
    ASSERT_NE(offer, nullptr);
    // Kept aside because the offer dialog closes during the test, while the skin is needed until
    // its end.
    SkinConfigPtr skin = offer->skinConfig;
    ItemType kind = skin->itemType;
    WatchVideoFrom("btnClaim");
    EXPECT_NE(TopDialog<GetItemComponent>(), nullptr);
    EXPECT_EQ(pm->GetTrySkinId(kind), skin->id);
    EXPECT_EQ(pm->GetCurrentSkinId(kind), skin->id);
    EXPECT_FALSE(pm->HasSkin(skin->id, kind));  // lent, not given
    Tap("btnOk");
    EXPECT_FALSE(DialogManager::Instance()->HasDialog());
    game.RunSeconds(0.6f);
    ASSERT_NE(game.scene(), nullptr);
    EXPECT_EQ(game.scene()->config->id, 7);

    int diamonds = pm->GetDiamonds();
    WinAndGoOn(7);
    ASSERT_NE(TopDialog<VorpanePurchaseSkinComponent>(), nullptr);
    // Separates the win's payout from the video's effect: with a payout of 5 the balance must be
    // diamonds + 5 both before and after the video.
    int paid = pm->GetDiamonds() - diamonds;  // the win's own reward
    WatchVideoFrom("btnVideo");
    EXPECT_EQ(TopDialog<VorpanePurchaseSkinComponent>(), nullptr);
    EXPECT_TRUE(pm->HasSkin(skin->id, kind));
    EXPECT_EQ(pm->GetCurrentSkinId(kind), skin->id);
    EXPECT_EQ(pm->GetTrySkinId(kind), 0);
    EXPECT_EQ(pm->GetDiamonds(), diamonds + paid);  // kept for nothing
}

}  // namespace
