/*
 * Drives the skin screen by clicking its buttons on a GameHarness and checks what it shows against
 * the player's data. A test first writes skin lists, claimed skins or a balance to ConfigMan and
 * PlayerMan, then calls Open, which loads StartScene, taps the skin button and returns the
 * component whose fields are read. The managers are reached through Instance(), so a loop over
 * cases carries state from one round to the next and has to set what it depends on. Draws are
 * stepped by running seconds on the harness.
 */
#include "core/DialogManager.h"
#include "core/anim/PageView.h"
#include "core/anim/ScrollView.h"
#include "core/TTEventDispatcher.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UI.h"
#include "game/Actors.h"
#include "game/PigAnim.h"
#include "game/VorpaneGameScene.h"
#include "game/WolfAnim.h"
#include "profile/PlayerMan.h"
#include "progression/ConfigMan.h"
#include "progression/Constant.h"
#include "progression/GameMan.h"
#include "skins/VorpaneSkinComponent.h"
#include "skins/VorpaneSkinItemComponent.h"
#include "skins/VorpaneSkinPageComponent.h"
#include "store/GetItemComponent.h"
#include "store/VorpaneShopComponent.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Null means either that no dialog is open or that the top one lacks a T, so a non-null result
// proves both that a dialog is up and which kind it is.
template <class T>
T* TopDialog() {
    engine::GameObject* top = DialogManager::Instance()->Top();
    return top ? top->GetComponent<T>() : nullptr;
}

SkinConfigPtr Skin(int id, SkinRewardType type = SkinRewardType::Normal) {
    auto s = std::make_shared<SkinConfig>();
    s->id = id;
    // Image numbers wrap after 18, so id 18 gives skin_18 and id 19 gives (19 - 1) % 18 + 1, which
    // is skin_1.
    s->image = "skin_" + std::to_string((id - 1) % 18 + 1);
    s->type = type;
    return s;
}

class SkinScreen : public ::testing::Test {
protected:
    // The skin screen as the start screen's button opens it.
    VorpaneSkinComponent* Open() {
        game.LoadScene("StartScene");
        Tap("btnSkin");
        return TopDialog<VorpaneSkinComponent>();
    }
    void Tap(const std::string& name) {
        engine::Button* b = engine::EventSystem::FindButton(name);
        // A failed ASSERT leaves Tap but not the calling test, which goes on with the button
        // unpressed.
        ASSERT_NE(b, nullptr) << name;
        b->Click();
        game.RunFrames(1);
    }
    // Which cells show the selection frame, by skin id.
    static std::vector<int> Selected(VorpaneSkinPageComponent* page) {
        std::vector<int> ids;
        for (auto* c : page->cells)
            if (c->spSelect->gameObject()->activeSelf()) ids.push_back(c->skinConfig->id);
        return ids;
    }
    // Null when no cell on the page has that id. A running draw reduces the cells to the locked
    // ones, so look cells up before it starts.
    static VorpaneSkinItemComponent* Cell(VorpaneSkinPageComponent* page, int id) {
        for (auto* c : page->cells)
            if (c->skinConfig->id == id) return c;
        return nullptr;
    }

    GameHarness game;
    ConfigMan* cm = ConfigMan::Instance();
    PlayerMan* pm = PlayerMan::Instance();
};

TEST_F(SkinScreen, BothEntrancesOpenItOnTheWolfTab) {
    for (const char* scene : {"StartScene", "GameScene"}) {
        if (std::string(scene) == "GameScene") game.PlayLevel(3);
        else game.LoadScene(scene);
        Tap("btnSkin");
        auto* screen = TopDialog<VorpaneSkinComponent>();
        ASSERT_NE(screen, nullptr) << scene;
        EXPECT_EQ(screen->currentType, ItemType::SKIN);
        EXPECT_TRUE(screen->birdView->activeSelf());
        EXPECT_FALSE(screen->eggView->activeSelf());
        Tap("btnBack");
        EXPECT_FALSE(DialogManager::Instance()->HasDialog()) << scene;
    }
}

TEST_F(SkinScreen, PagesHoldNineSkinsEachAndSitSixHundredApart) {
    struct Case {
        int wolves, pigs;
        std::vector<size_t> wolfCells, pigCells;
    };
    // The counts cover a full last page, a last page of one and a single page: 18 gives 9 and 9,
    // 19 gives 9, 9 and 1.
    for (const Case& c : {Case{10, 18, {9, 1}, {9, 9}}, Case{18, 9, {9, 9}, {9}}, Case{19, 1, {9, 9, 1}, {1}}}) {
        cm->skinConfigs.clear();
        cm->skin2Configs.clear();
        for (int i = 1; i <= c.wolves; ++i) cm->skinConfigs.push_back(Skin(i));
        for (int i = 1; i <= c.pigs; ++i) cm->skin2Configs.push_back(Skin(i));
        auto* screen = Open();
        ASSERT_NE(screen, nullptr);
        for (auto [pages, want, dots] : {std::tuple{screen->skinPageViews, c.wolfCells, screen->indicators},
                                         std::tuple{screen->eggSkinPageViews, c.pigCells, screen->eggIndicators}}) {
            ASSERT_EQ(pages.size(), want.size()) << c.wolves << "/" << c.pigs;
            EXPECT_EQ(dots->childCount(), want.size());
            // The row of pages is centred on 0. Two pages start at -(2 - 1) / 2 * 600 = -300 and
            // end at 300; three sit at -600, 0 and 600.
            float first = -(static_cast<float>(want.size()) - 1.f) / 2.f * 600.f;
            for (size_t i = 0; i < pages.size(); ++i) {
                EXPECT_EQ(pages[i]->cells.size(), want[i]);
                EXPECT_FLOAT_EQ(pages[i]->gameObject()->localPosition.x, first + 600.f * i);
            }
        }
        game.LoadScene("StartScene");
    }
}

TEST_F(SkinScreen, CellsShowLockedOwnedAndWornAndOnlyAnOwnedTapChangesTheSkin) {
    // Claimed before the screen opens, so that one page shows the three states side by side: skin
    // 1 worn, 2 locked, 3 owned but not worn.
    pm->SetClaimedSkin(3, ItemType::SKIN);
    auto* screen = Open();
    ASSERT_NE(screen, nullptr);
    auto* page = screen->skinPageViews[0];
    int updates = 0;
    struct Counter {
        int* n;
        void On(const TTEvent&) { ++*n; }
    } counter{&updates};
    TTEventDispatcher::Instance()->AddEventListener(Constant::UpdateSkin, TTListenerSelector::Make(&counter, &Counter::On));

    auto* worn = Cell(page, 1);
    auto* owned = Cell(page, 3);
    auto* locked = Cell(page, 2);
    EXPECT_FALSE(worn->spLock->gameObject()->activeSelf());
    EXPECT_FALSE(owned->spLock->gameObject()->activeSelf());
    EXPECT_TRUE(locked->spLock->gameObject()->activeSelf());
    EXPECT_EQ(owned->spSkin->color, owned->normalMaterial);
    EXPECT_EQ(locked->spSkin->color, locked->outlineMaterial);
    EXPECT_EQ(Selected(page), std::vector<int>{1});

    // The locked cell is clicked first, while skin 1 is still worn, so a wrongly accepted tap
    // would show in both the worn id and the event count.
    locked->gameObject()->GetComponent<engine::Button>()->Click();
    EXPECT_EQ(pm->GetCurrentSkinId(ItemType::SKIN), 1);
    EXPECT_EQ(updates, 0);
    owned->gameObject()->GetComponent<engine::Button>()->Click();
    EXPECT_EQ(pm->GetCurrentSkinId(ItemType::SKIN), 3);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(Selected(page), std::vector<int>{3});
    EXPECT_EQ(pm->GetCurrentSkinId(ItemType::EGG_SKIN), 1);  // the other kind is untouched
    // The counter lives on this stack frame, so it is unregistered before the level starts. The
    // selector is built again from the same object and method to name the same listener.
    TTEventDispatcher::Instance()->RemoveEventListener(Constant::UpdateSkin,
                                                       TTListenerSelector::Make(&counter, &Counter::On));

    // The next level's actors wear it.
    Tap("btnBack");
    game.PlayLevel(7);
    game.RunSeconds(0.5f);
    int wolves = 0;
    engine::SceneManager::Get().ForEachLoadedObject([&](engine::GameObject& g) {
        if (auto* w = g.GetComponent<WolfAnim>()) {
            // rfind with position 0 matches only at the start of the name. The closing underscore
            // keeps a frame of skin 30 from passing as skin 3.
            ++wolves;
            EXPECT_EQ(w->currentFrame().rfind("wolf_3_", 0), 0u) << w->currentFrame();
        }
        if (auto* p = g.GetComponent<PigAnim>()) EXPECT_EQ(p->currentFrame().rfind("pig_1_", 0), 0u) << p->currentFrame();
    });
    // The loop above checks nothing if no wolf is loaded, so the count proves that it met one.
    EXPECT_GT(wolves, 0);
}

TEST_F(SkinScreen, TheBottomBarFollowsPriceBalanceAndWhatIsLeftToDraw) {
    struct Case {
        const char* what;
        ItemType tab;
        int diamonds;
        bool ownAllButRewards;
        const char* price;
        bool drawPulses, allUnlocked;
    };
    // Each price is tried at its exact amount and one below: 300 diamonds pay for a wolf skin and
    // 299 do not, 200 pay for a pig skin and 199 do not. The last case is rich, so only the lack
    // of skins to draw can stop the pulse.
    for (const Case& c : {Case{"wolf, can pay", ItemType::SKIN, 300, false, "300", true, false},
                          Case{"wolf, short", ItemType::SKIN, 299, false, "300", false, false},
                          Case{"pig, can pay", ItemType::EGG_SKIN, 200, false, "200", true, false},
                          Case{"pig, short", ItemType::EGG_SKIN, 199, false, "200", false, false},
                          Case{"only rewards left", ItemType::SKIN, 5000, true, "300", false, true}}) {
        // Takes back what an earlier round claimed, in both kinds. Skin 1 is left alone.
        for (ItemType kind : {ItemType::SKIN, ItemType::EGG_SKIN})
            for (auto& s : cm->GetSkinConfigs(kind))
                if (s->id > 1) pm->RemoveClaimedSkin(s->id, kind);
        // AddDiamonds takes a difference, so the wanted balance is reached by subtracting the
        // present one: from 1000 to 299 it adds -701.
        pm->AddDiamonds(c.diamonds - pm->GetDiamonds(), "test", "", 0, false);
        // Claiming the normal skins with ids up to 9 is enough for the "all unlocked" state,
        // although the reward skin among them and the later pages stay locked.
        if (c.ownAllButRewards)
            for (auto& s : cm->GetSkinConfigs(c.tab))
                if (s->type != SkinRewardType::Reward && s->id <= 9) pm->SetClaimedSkin(s->id, c.tab);
        auto* screen = Open();
        ASSERT_NE(screen, nullptr) << c.what;
        if (c.tab == ItemType::EGG_SKIN) Tap("btnEggOff");
        EXPECT_EQ(screen->currentType, c.tab) << c.what;
        EXPECT_EQ(screen->lbGetSkinDiamonds->text, c.price) << c.what;
        EXPECT_EQ(screen->randomSequence, c.drawPulses) << c.what;
        EXPECT_EQ(screen->freeDiamondSequence, !c.drawPulses) << c.what;
        EXPECT_EQ(screen->IsAllSkinUnlocked(), c.allUnlocked) << c.what;
        EXPECT_EQ(screen->ndRandomUnlockAllUnlocked->activeSelf(), c.allUnlocked) << c.what;
        EXPECT_EQ(screen->ndRandomUnlockNormal->activeSelf(), !c.allUnlocked) << c.what;

        // The balance changing on its own moves the bar.
        pm->AddDiamonds(c.drawPulses ? -c.diamonds : 10000, "test", "", 0, false);
        // A case that could pay drops to 0 and must stop pulsing. A short one gains 10000 and must
        // start, unless nothing is left to draw, where money makes no difference.
        EXPECT_EQ(screen->randomSequence, !c.drawPulses && !c.allUnlocked) << c.what;
    }
}

TEST_F(SkinScreen, ADrawThatCannotBePaidOpensTheDiamondsShopAndTakesNothing) {
    // One diamond below the wolf price of 300, the closest balance that must still be refused.
    pm->AddDiamonds(299 - pm->GetDiamonds(), "test", "", 0, false);
    auto* screen = Open();
    ASSERT_NE(screen, nullptr);
    Tap("btnRandomUnlock");
    EXPECT_FALSE(screen->isRandoming);
    EXPECT_NE(TopDialog<VorpaneShopComponent>(), nullptr);
    EXPECT_EQ(pm->GetDiamonds(), 299);
    for (int id = 2; id <= 9; ++id) EXPECT_FALSE(pm->HasSkin(id, ItemType::SKIN));
}

TEST_F(SkinScreen, ADrawFlashesOverTheLockedCellsAndIsPaidOnlyWhenItsPopupCloses) {
    pm->AddDiamonds(1000 - pm->GetDiamonds(), "test", "", 0, false);
    // With skin 1 owned as well, three cells of the nine stay locked, so the flashes have a small
    // known set to move over.
    for (int id : {2, 4, 5, 6, 7}) pm->SetClaimedSkin(id, ItemType::SKIN);
    GameMan::Instance()->SeedRandom(7);
    auto* screen = Open();
    ASSERT_NE(screen, nullptr);
    auto* page = screen->currentSkinPageView;
    Tap("btnRandomUnlock");
    ASSERT_TRUE(screen->isRandoming);
    // While the draw runs, leaving, switching tabs, drawing again and paging are shut off. The
    // checks after the popup closes expect the back button and paging to work again.
    for (auto* b : {screen->btnRandomUnlock, screen->btnBack, screen->btnEggOff, screen->btnBirdOn})
        EXPECT_FALSE(b->interactable);
    EXPECT_FALSE(screen->pageView->rect->enabled);
    // Only the locked cells take part: 3, 8 and 9 (skin 4 is a reward skin, and owned here).
    std::vector<int> kept;
    for (auto* c : page->cells) kept.push_back(c->skinConfig->id);
    EXPECT_EQ(kept, (std::vector<int>{3, 8, 9}));
    std::set<int> flashed;
    // Samples the frame every 0.1 s and stops as soon as the count passes 30, before the popup
    // opens. The limit of 40 samples, 4 s, ends the loop if the draw stalls.
    for (int f = 0; f < 40 && screen->isRandoming && page->flashCount() <= 30; ++f) {
        for (int id : Selected(page)) flashed.insert(id);
        game.RunSeconds(0.1f);
    }
    EXPECT_EQ(page->flashCount(), 31);  // 30 flashes, then the drawn cell
    for (int id : flashed) EXPECT_TRUE(id == 3 || id == 8 || id == 9) << id;
    EXPECT_EQ(Selected(page).size(), 1u);
    ASSERT_TRUE(page->skinConfig);
    // The frame has to rest on the skin stored in the page, since that is the one handed over
    // later.
    EXPECT_EQ(Selected(page)[0], page->skinConfig->id);
    EXPECT_EQ(pm->GetDiamonds(), 1000);  // nothing changes hands before the popup
    int drawn = page->skinConfig->id;

    game.RunSeconds(0.4f);
    ASSERT_NE(TopDialog<GetItemComponent>(), nullptr);
    // With the popup open the draw still counts as running. Payment, ownership, wearing and the
    // release of the buttons come together on btnOk: 1000 - 300 leaves 700.
    EXPECT_TRUE(screen->isRandoming);
    EXPECT_EQ(pm->GetDiamonds(), 1000);
    EXPECT_FALSE(pm->HasSkin(drawn, ItemType::SKIN));
    Tap("btnOk");
    EXPECT_EQ(pm->GetDiamonds(), 700);
    EXPECT_TRUE(pm->HasSkin(drawn, ItemType::SKIN));
    EXPECT_EQ(pm->GetCurrentSkinId(ItemType::SKIN), drawn);
    EXPECT_FALSE(screen->isRandoming);
    EXPECT_TRUE(screen->btnBack->interactable);
    EXPECT_TRUE(screen->pageView->rect->enabled);
    EXPECT_EQ(Selected(page), std::vector<int>{drawn});
}

TEST_F(SkinScreen, DrawsNeverGiveAnOwnedOrRewardSkinAndStopWhenNoneIsLeft) {
    pm->AddDiamonds(100000 - pm->GetDiamonds(), "test", "", 0, false);
    auto* screen = Open();
    ASSERT_NE(screen, nullptr);
    Tap("btnEggOff");
    std::set<int> drawn;
    // Seven skins can be drawn, so 12 rounds leave room to spare and still end the loop if the
    // screen never reports that it is finished.
    for (int round = 0; round < 12 && !screen->IsAllSkinUnlocked(); ++round) {
        // A different fixed seed per round varies the draws yet keeps every run of the test the
        // same.
        GameMan::Instance()->SeedRandom(100 + round);
        Tap("btnRandomUnlock");
        ASSERT_TRUE(screen->isRandoming) << round;
        // The result is fixed when the button is pressed and the flashes merely lead up to it, so
        // it can be read here, while the skin is still not owned.
        int id = screen->currentEggSkinPageView->skinConfig->id;
        EXPECT_FALSE(pm->HasSkin(id, ItemType::EGG_SKIN)) << id;
        // Indexing with id - 1 relies on the pig skins being listed in id order from 1 without
        // gaps.
        EXPECT_NE(ConfigMan::Instance()->skin2Configs[static_cast<size_t>(id - 1)]->type, SkinRewardType::Reward) << id;
        // insert reports false for an id already in the set, so a skin drawn twice fails here.
        EXPECT_TRUE(drawn.insert(id).second) << id;
        // Long enough for the flashes and the popup's delay; btnOk has to exist for the next tap.
        game.RunSeconds(3.6f);
        Tap("btnOk");
        EXPECT_TRUE(pm->HasSkin(id, ItemType::EGG_SKIN)) << id;
    }
    // The first pig page: nine skins, one owned from the start, one a reward skin.
    EXPECT_EQ(drawn.size(), 7u);
    EXPECT_TRUE(screen->IsAllSkinUnlocked());
    EXPECT_TRUE(screen->ndRandomUnlockAllUnlocked->activeSelf());
    int diamonds = pm->GetDiamonds();
    EXPECT_EQ(diamonds, 100000 - 7 * 200);
    Tap("btnRandomUnlock");  // nothing left to draw: nothing happens
    EXPECT_FALSE(screen->isRandoming);
    EXPECT_EQ(pm->GetDiamonds(), diamonds);
    // The same screen on top also shows that no shop was opened, unlike a draw that fails for want
    // of diamonds.
    EXPECT_EQ(TopDialog<VorpaneSkinComponent>(), screen);
}

}  // namespace
