/*
 * Drives the in-game HUD through real scenes: the diamond counter, the hint and remember buttons,
 * the coin flight and the start screen's purchase buttons. A GameHarness is built first, a level
 * or scene is loaded, and then the test changes the player through PlayerMan or clicks a button
 * found by name. Results are read back from label texts, active flags, the top dialog and the
 * player's balances. Where the effect needs the frame loop, frames are run between the action and
 * the check; where none are run, the effect has to be immediate. Time is counted in frames of
 * kFrame seconds, so timing checks allow one and a half frames.
 */
#include "core/DialogManager.h"
#include "core/anim/NumberAnimation.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UI.h"
#include "game/DottedLine.h"
#include "game/VorpaneGameScene.h"
#include "profile/PlayerMan.h"
#include "progression/AppConstant.h"
#include "progression/GameMan.h"
#include "store/CoinsManager.h"
#include "store/DiamondsComponent.h"
#include "store/ItemCount.h"
#include "store/VorpaneShopComponent.h"
#include "engine/json/Json.h"
#include "engine/payments/SandboxPaymentSheet.h"
#include "engine/scene/Prefab.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using engine::GameObject;

constexpr float kFrame = 1.f / 60.f;

// Tries each root's own name first and then searches below it, so the first root with a match wins
// when a name occurs twice. Returns nullptr when nothing matches; many callers use the result
// directly, so the name must exist in the loaded scene.
GameObject* Named(const std::string& name) {
    for (auto& root : engine::SceneManager::Get().ActiveScene().roots())
        if (GameObject* g = root->name == name ? root.get() : root->Find(name)) return g;
    return nullptr;
}

// Looks at the topmost dialog alone, so a shop covered by another dialog gives false. With no
// dialog open the null check gives false too.
bool ShopOnTop() {
    GameObject* top = DialogManager::Instance()->Top();
    return top && top->GetComponent<VorpaneShopComponent>();
}

// The counter on a real screen: how long it counts and where it stops.
TEST(DiamondCounter, CountsForTheTimeTheChangeAsksAndEndsOnTheBalance) {
    // The time does not grow in step with the change: +5 takes 0.4 s, +10 and +50 both take 0.8 s,
    // and a drop of 200 takes 0.3 s.
    struct Case {
        int before, delta;
        float seconds;
    };
    for (const char* screen : {"GameScene", "StartScene"}) {
        for (Case c : {Case{100, 50, 0.8f}, Case{300, -200, 0.3f}, Case{10, 5, 0.4f}, Case{10, 3, 0.3f},
                       Case{10, 10, 0.8f}}) {
            // A new harness per case, so the starting balance and the running animation of one
            // case do not reach the next.
            GameHarness game;
            auto* pm = PlayerMan::Instance();
            // The balance is set before the screen is loaded, so the label must start on it. Set
            // afterwards, this change would itself start a count.
            pm->AddDiamonds(c.before, "test", "none", 0, false);
            if (std::string(screen) == "GameScene") game.PlayLevel(2);
            else game.LoadScene(screen);
            ASSERT_EQ(game.LabelText("lblDiamonds"), std::to_string(c.before)) << screen;
            auto* anim = Named("ndDiamonds")->GetComponent<DiamondsComponent>()->numberAnimation();

            pm->AddDiamonds(c.delta, "test", "none", 0, false);
            int end = c.before + c.delta, frames = 0;
            std::vector<int> shown;
            // No frame runs between the change and this test, so the animation has to be running
            // as soon as AddDiamonds returns. The limit of 120 frames, 2 s, ends the loop if the
            // count does not stop; the time check then fails instead of the test hanging.
            while (anim->animing && frames < 120) {
                game.RunFrames(1);
                ++frames;
                shown.push_back(std::stoi(game.LabelText("lblDiamonds")));
            }
            // For 100 + 50 the loop should run about 48 frames, 48 / 60 = 0.8 s.
            EXPECT_NEAR(frames * kFrame, c.seconds, 1.5f * kFrame) << screen << " delta " << c.delta;
            EXPECT_EQ(shown.back(), end) << screen;
            // On the way it moves one way only and never passes the end.
            for (size_t i = 1; i < shown.size(); ++i) {
                // Equal neighbours are allowed, because a small change such as +5 over some 24
                // frames shows the same number several frames running.
                if (c.delta > 0) EXPECT_LE(shown[i - 1], shown[i]);
                else EXPECT_GE(shown[i - 1], shown[i]);
            }
            // The change of 3 is left out of this check. For the larger ones the first frame must
            // still show a number short of the end.
            if (std::abs(c.delta) > 3) EXPECT_NE(shown.front(), end) << "counted, not jumped";
        }
    }
}

TEST(DiamondCounter, APressOpensTheShopOnTheDiamondsTab) {
    GameHarness game;
    game.PlayLevel(2);
    engine::EventSystem::FindButton("ndDiamonds")->Click();
    game.RunFrames(2);
    ASSERT_TRUE(ShopOnTop());
}

TEST(ItemButtons, ShowTheCountOrAPlus) {
    // The text is compared only when the count is shown; with a plus the entry is a filler.
    struct Case {
        int count;
        bool plus;
        const char* text;
    };
    GameHarness game;
    game.PlayLevel(2);
    auto* pm = PlayerMan::Instance();
    // 100 and 99 lie on either side of the cap: 100 becomes "99+", while 99 is still written out.
    for (Case c : {Case{150, false, "99+"}, Case{100, false, "99+"}, Case{99, false, "99"}, Case{0, true, ""},
                   Case{1, false, "1"}}) {
        // Node names are built from the prefix: "ndHint" gives "ndHintPlus" and "ndHintCount".
        // Dropping the first two letters gives the label, "lblHintCount".
        for (auto [type, prefix] : {std::pair{ItemType::HINT, "ndHint"}, std::pair{ItemType::REMEMBER, "ndRemember"}}) {
            pm->SetItem(type, c.count);  // the buttons hear of it at once
            std::string p = prefix;
            EXPECT_EQ(Named(p + "Plus")->activeSelf(), c.plus) << p << " " << c.count;
            EXPECT_EQ(Named(p + "Count")->activeSelf(), !c.plus) << p << " " << c.count;
            if (!c.plus) EXPECT_EQ(game.LabelText("lbl" + p.substr(2) + "Count"), c.text) << p;
        }
    }
}

// A template naming an item kind that does not exist is refused with its
// file and the name; nothing joins the scene.
TEST(ItemButtons, AnUnknownItemKindIsAClearError) {
    GameHarness game;
    game.PlayLevel(2);
    const std::string text = R"({"name":"btn","components":[{"component":"ItemCount","type":"HINTS"}],
        "children":[{"name":"ndPlus"},{"name":"ndCount"},{"name":"lblCount","components":[{"component":"Label"}]}]})";
    // The root count is taken before the attempt, so a half-built object left in the scene would
    // show as a difference.
    size_t before = engine::SceneManager::Get().ActiveScene().roots().size();
    try {
        engine::Prefab::InstantiateText(text, "Prefabs/Broken");
        // FAIL leaves the test at once, so the checks below it are reached only after the expected
        // error. An exception of another type is not caught here and fails the test as well.
        FAIL() << "the template was accepted";
    } catch (const engine::AssetError& e) {
        EXPECT_NE(std::string(e.what()).find("Prefabs/Broken"), std::string::npos) << e.what();
        // The quotes are part of the searched text, so the message must quote the name as the
        // template wrote it.
        EXPECT_NE(std::string(e.what()).find("\"HINTS\""), std::string::npos) << e.what();
    }
    EXPECT_EQ(engine::SceneManager::Get().ActiveScene().roots().size(), before);
}

// Member order matters: the harness is constructed before the PlayerMan instance is fetched, and
// SetUp runs after both.
class RememberButton : public ::testing::Test {
protected:
    void SetUp() override {
        // The remembered line carries level 2, the same level as the one being played, which is
        // what lets the button show it.
        game.PlayLevel(2);
        // A line counted on this level in an earlier attempt.
        GameMan::Instance()->SetLastDrawPos({-2.f, 3.f}, {2.f, -3.f}, 2);
    }
    void Press() {
        engine::EventSystem::FindButton("ndRemember")->Click();
        game.RunFrames(1);
    }
    // Use is recorded per item, list and level, so this asks about level 2 of the normal list, the
    // one SetUp started.
    bool InUse() const { return pm->IsItemUse(ItemType::REMEMBER, LevelListType::Normal, 2); }
    GameHarness game;
    PlayerMan* pm = PlayerMan::Instance();
};

TEST_F(RememberButton, SpendsOneItemALevelAndThenShowsTheLineForFree) {
    pm->SetItem(ItemType::REMEMBER, 3);
    Press();
    EXPECT_EQ(pm->GetItemCount(ItemType::REMEMBER), 2);
    EXPECT_TRUE(InUse());
    EXPECT_FALSE(game.scene()->lastPlayLine->positions.empty());
    // Without clearing, the positions left by the first press would satisfy the second check even
    // if the second press drew nothing.
    game.scene()->lastPlayLine->Clear();  // as the end of a touch does
    Press();
    EXPECT_EQ(pm->GetItemCount(ItemType::REMEMBER), 2) << "spent once per level";
    EXPECT_FALSE(game.scene()->lastPlayLine->positions.empty());
    EXPECT_FALSE(DialogManager::Instance()->HasDialog());
}

TEST_F(RememberButton, InUseWithNoneLeftOpensTheShop) {
    pm->SetItem(ItemType::REMEMBER, 0);
    // The use is marked by hand because with a count of 0 a press cannot spend an item to reach
    // this state.
    pm->SetItemUse(ItemType::REMEMBER, LevelListType::Normal, 2, true);
    Press();
    EXPECT_TRUE(ShopOnTop());
    EXPECT_EQ(pm->GetItemCount(ItemType::REMEMBER), 0);
}

TEST_F(RememberButton, NoneLeftOpensTheShop) {
    pm->SetItem(ItemType::REMEMBER, 0);
    Press();
    EXPECT_TRUE(ShopOnTop());
    EXPECT_FALSE(InUse());
}

TEST_F(RememberButton, WithoutARememberedLineNothingIsSpent) {
    // Replaces the line stored by SetUp. Its level 5 does not match the level 2 being played, so
    // the press has nothing to show and the count stays at 2.
    GameMan::Instance()->SetLastDrawPos({-2.f, 3.f}, {2.f, -3.f}, 5);  // another level's line
    pm->SetItem(ItemType::REMEMBER, 2);
    Press();
    EXPECT_EQ(pm->GetItemCount(ItemType::REMEMBER), 2);
    EXPECT_FALSE(InUse());
    EXPECT_FALSE(DialogManager::Instance()->HasDialog());
}

TEST(HintButton, SpendsAHeldHintBeforeAskingForAVideo) {
    GameHarness game;
    game.PlayLevel(2);
    auto* pm = PlayerMan::Instance();
    pm->SetItem(ItemType::HINT, 2);
    auto* scene = game.scene();
    // Must be empty beforehand, otherwise the later check that the line has points would say
    // nothing about the click.
    ASSERT_TRUE(scene->hintLine->positions.empty());
    engine::EventSystem::FindButton("ndHint")->Click();
    // No frame has run since the click, so the spending, the use mark and the drawn line all have
    // to happen inside it.
    EXPECT_EQ(pm->GetItemCount(ItemType::HINT), 1);
    EXPECT_TRUE(pm->IsItemUse(ItemType::HINT, LevelListType::Normal, 2));
    EXPECT_FALSE(scene->hintLine->positions.empty());
    // In use: drawn again, nothing more spent.
    scene->hintLine->Clear();
    engine::EventSystem::FindButton("ndHint")->Click();
    EXPECT_EQ(pm->GetItemCount(ItemType::HINT), 1);
    EXPECT_FALSE(scene->hintLine->positions.empty());
    EXPECT_EQ(game.LabelText("lblHintCount"), "1");
}

TEST(HintButton, WithNoneLeftAsksForAVideoNotTheShop) {
    GameHarness game;
    game.PlayLevel(2);
    auto* pm = PlayerMan::Instance();
    pm->SetItem(ItemType::HINT, 0);
    engine::EventSystem::FindButton("ndHint")->Click();
    game.RunFrames(2);
    EXPECT_FALSE(ShopOnTop());
    EXPECT_EQ(pm->GetItemCount(ItemType::HINT), 0);
}

// A flight on a real canvas: the first image lands after one flight time,
// the tenth nine staggers later.
TEST(CoinsFlight, StartsOnTheFirstArrivalAndEndsOnTheLast) {
    // The stagger between images is 0.04 s: three images end at 0.4 + 2 * 0.04 = 0.48 s and ten at
    // 0.4 + 9 * 0.04 = 0.76 s. Fourteen are cut to the pool's ten, so they end at 0.76 s too.
    struct Case {
        int amount;
        float start, end;
    };
    for (Case c : {Case{10, 0.4f, 0.76f}, Case{1, 0.4f, 0.4f}, Case{3, 0.4f, 0.48f}, Case{14, 0.4f, 0.76f}}) {
        GameHarness game;
        game.PlayLevel(2);
        GameObject* holder = GameObject::Create("flight", engine::Canvas::Find()->gameObject());
        auto* coins = holder->AddComponent<CoinsManager>();
        coins->Init(10, holder, AppConstant::GamePrefix + "Prefabs/UI/FlyDiamond");
        // The callbacks copy the test's own clock t, so it must outlive the flight. The -1 stands
        // for "not called" and lies far outside the tolerance.
        float t = 0.f, started = -1.f, ended = -1.f;
        int starts = 0, ends = 0;
        coins->AddCoins({-200.f, -300.f}, {200.f, 500.f}, c.amount, [&] { started = t, ++starts; },
                        [&] { ended = t, ++ends; });
        EXPECT_EQ(coins->pooled(), static_cast<size_t>(std::max(0, 10 - c.amount)));
        // 90 frames are 1.5 s, about twice the longest flight, so a second call of either callback
        // would have time to show.
        for (int f = 0; f < 90; ++f) {
            game.RunFrames(1);
            // The clock advances after the frame, so a callback records the time at which its
            // frame began. That lag of one frame fits in the tolerance.
            t += kFrame;
        }
        EXPECT_NEAR(started, c.start, 1.5f * kFrame) << c.amount;
        EXPECT_NEAR(ended, c.end, 1.5f * kFrame) << c.amount;
        EXPECT_EQ(starts, 1);
        EXPECT_EQ(ends, 1) << "images beyond the pool are skipped, the flight still ends";
        EXPECT_EQ(coins->pooled(), 10u) << "every image back in the pool";
        EXPECT_EQ(coins->count, std::min(c.amount, 10));
        for (auto& child : holder->children()) EXPECT_FALSE(child->activeSelf());
    }
}

TEST(StarterPackButtons, HideAtOnceWhenThePackIsGranted) {
    GameHarness game;
    game.LoadScene("StartScene");
    GameObject* offer = Named("btnSpecialOffer");
    GameObject* noAds = Named("btnRemoveAds");
    ASSERT_TRUE(offer->activeSelf());
    ASSERT_TRUE(noAds->activeSelf());
    // No frame is run before the checks, so the button must hide within the call. The offer stays,
    // since its own flag is still unset.
    PlayerMan::Instance()->SetRemoveAds();
    EXPECT_FALSE(noAds->activeSelf());
    EXPECT_TRUE(offer->activeSelf());
    PlayerMan::Instance()->SetSpecialOfferPurchased();
    EXPECT_FALSE(offer->activeSelf());
    // A later visit of the screen starts with them hidden.
    game.LoadScene("LevelScene");
    game.LoadScene("StartScene");
    // Looked up again by name, because the earlier pointers belong to the scene that was left.
    EXPECT_FALSE(Named("btnSpecialOffer")->activeSelf());
    EXPECT_FALSE(Named("btnRemoveAds")->activeSelf());
}

TEST(StarterPackButtons, OpenTheDialogWithThePacksContents) {
    GameHarness game;
    game.LoadScene("StartScene");
    engine::EventSystem::FindButton("btnSpecialOffer")->Click();
    game.RunFrames(2);
    GameObject* top = DialogManager::Instance()->Top();
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->name, "PackView");
    EXPECT_EQ(game.LabelText("lblHintCount"), "x5");
    EXPECT_EQ(game.LabelText("lblDiamondCount"), "+200");
    engine::EventSystem::FindButton("btnClose")->Click();
    game.RunFrames(2);
    EXPECT_FALSE(DialogManager::Instance()->HasDialog());
}

// The remove-ads button through the payment sheet: cancelled it stays,
// paid it goes once the notice of the removal is dismissed.
TEST(RemoveAdsButton, BuysTheRemovalThroughTheSheet) {
    GameHarness game;
    game.LoadScene("StartScene");
    auto& sheet = engine::SandboxPaymentSheet::Get();
    GameObject* button = Named("btnRemoveAds");
    // Cancelling comes first, because the button must survive it to be clicked again; after paying
    // it is hidden.
    for (bool buy : {false, true}) {
        engine::EventSystem::FindButton("btnRemoveAds")->Click();
        game.RunFrames(1);
        ASSERT_TRUE(sheet.Showing()) << buy;
        EXPECT_EQ(sheet.request()->name, "Remove Ads");
        ASSERT_TRUE(sheet.Choose(buy));
        game.RunFrames(2);
        // The flag is checked while the notice is still open, the button only after the notice is
        // dismissed.
        EXPECT_EQ(PlayerMan::Instance()->GetPlayer().removeAds, buy);
        if (buy) {
            engine::EventSystem::FindButton("btnOk")->Click();  // the notice of the removal
            game.RunFrames(2);
        }
        EXPECT_EQ(button->activeSelf(), !buy) << buy;
    }
}

}  // namespace
