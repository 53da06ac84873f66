// Taking store entries through the sandbox payment sheet: refusals before the
// sheet, the grants after "Buy", nothing after "Cancel".
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/payments/SandboxPaymentSheet.h"
#include "engine/render/Screen.h"
#include "progression/ConfigMan.h"
#include "store/StoreSupport.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using engine::SandboxPaymentSheet;

// StoreTest provides game, store and pm. The sheet is a single shared object, so a test that loops
// over cases must have its request answered before the next one starts.
class PurchaseTest : public StoreTest {
protected:
    SandboxPaymentSheet& sheet = SandboxPaymentSheet::Get();
    // Collects the callbacks' results in order. Comparing the whole list checks the value and also
    // that the answer came exactly once.
    std::vector<bool> answers;

    // The first entry of that type sold for money.
    static std::string Pid(StoreType type) {
        // Skips entries of the right type with a price of 0, which would not go through the sheet
        // as a money purchase.
        for (const auto& e : ConfigMan::Instance()->storeConfigList)
            if (e->type == type && e->price > 0) return e->pid;
        return "";
    }
    // Runs one frame after the request, so what the store answers or opens through the frame loop
    // is there when the test looks.
    void Purchase(StoreType type) {
        store->Purchase(Pid(type), [this](bool ok) { answers.push_back(ok); });
        game.RunFrames(1);
    }
    // Buys on the sheet, then the answer comes with the next frame.
    void Buy() {
        // A failed ASSERT leaves this helper only, not the calling test, which goes on with its
        // own checks.
        ASSERT_TRUE(sheet.Choose(true));
        game.RunFrames(1);
    }
    // Gives a marker text instead of following a null pointer, so a missing notice appears as a
    // readable mismatch. A notice lying under another dialog counts as missing.
    std::string NoticeText() const {
        auto* n = TopDialog<NoticeComponent>();
        return n ? n->lbInfo->text : "<no notice>";
    }
    // An empty optional means no reward popup on top, which differs from a popup whose label holds
    // no text.
    std::optional<std::string> PopupText() const {
        auto* p = TopDialog<GetItemComponent>();
        if (!p) return std::nullopt;
        return p->lbCount->text;
    }
};

TEST_F(PurchaseTest, TheStarterPackGrantsAdRemovalThenHintsThenDiamondsEachWhenItsDialogCloses) {
    struct Case {
        const char* name;
        bool adsRemovedBefore;
        // The names in the exact order expected, compared with the whole recorded list, so an
        // extra or a repeated event fails too.
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {"ads shown until now", false, {"SpecialOffer", "RemoveAds", "UpdateItem", "UpdateDiamonds"}},
        {"ads removed already", true, {"SpecialOffer", "UpdateItem", "UpdateDiamonds"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameHarness fresh;
        fresh.LoadScene("StartScene");
        // The fixture's pointers are set again after the new harness is built, because Hints(),
        // the helpers and the checks below go through them.
        store = StoreMan::Instance();
        pm = PlayerMan::Instance();
        answers.clear();
        // Done before the listener is made, so the RemoveAds event of this setup is not recorded.
        // The second case therefore expects three events and not four.
        if (c.adsRemovedBefore) pm->SetRemoveAds();
        int hints = Hints(), diamonds = pm->GetDiamonds();
        auto* events = ProfileEvents::Listen();

        // Called directly instead of through Purchase(), with no frame run, so the sheet must be
        // up as soon as the call returns.
        store->Purchase(Pid(StoreType::SpecialOffer), [this](bool ok) { answers.push_back(ok); });
        ASSERT_TRUE(sheet.Showing());
        EXPECT_EQ(sheet.request()->name, "Starter Pack");
        EXPECT_FLOAT_EQ(sheet.request()->price, 2.99f);
        EXPECT_TRUE(events->seen.empty()) << "nothing is granted before the player pays";
        Buy();
        // Both flags are set right after paying, before a dialog is closed; only the hints and
        // diamonds wait for their popups.
        EXPECT_TRUE(pm->GetPlayer().specialOfferPurchased);
        EXPECT_TRUE(pm->GetPlayer().removeAds);

        // The notice of the ad removal opens only if ads were still shown. Otherwise the chain
        // starts with the hints popup.
        if (!c.adsRemovedBefore) {
            EXPECT_EQ(NoticeText(), "Purchase Success!\nYou have removed all\ninterstitial AD and banner AD");
            EXPECT_EQ(Hints(), hints) << "the hints wait for the notice";
            ASSERT_TRUE(Press(fresh, "btnOk"));
        }
        ASSERT_EQ(PopupText(), "+5");
        EXPECT_EQ(TopDialog<GetItemComponent>()->spriteFrame(), "hint");
        EXPECT_FLOAT_EQ(TopDialog<GetItemComponent>()->spriteScale(), 1.2f);
        // The popup announces +5 but the count is still the old one; the press on the next line
        // adds the hints and opens the diamonds popup.
        EXPECT_EQ(Hints(), hints);
        ASSERT_TRUE(Press(fresh, "btnOk"));
        EXPECT_EQ(Hints(), hints + 5);

        ASSERT_EQ(PopupText(), "+200");
        EXPECT_EQ(TopDialog<GetItemComponent>()->spriteFrame(), "diamond");
        EXPECT_EQ(pm->GetDiamonds(), diamonds);
        EXPECT_TRUE(answers.empty()) << "the grant ends with the last popup";
        ASSERT_TRUE(Press(fresh, "btnClose")) << "the close button grants as OK does";
        EXPECT_EQ(pm->GetDiamonds(), diamonds + 200);
        // One answer for the whole pack, given after its last popup closes, not one per item.
        EXPECT_EQ(answers, std::vector<bool>{true});
        EXPECT_FALSE(DialogManager::Instance()->HasDialog());
        EXPECT_EQ(events->seen, c.events);
    }
}

TEST_F(PurchaseTest, AnEntryAlreadyOwnedIsRefusedByNameWithoutTheSheet) {
    struct Case {
        StoreType type;
        // A pointer to the PlayerMan method that marks the entry as owned, so one loop body serves
        // both entries.
        void (PlayerMan::*own)();
        const char* notice;
    };
    const Case cases[] = {
        {StoreType::RemoveAds, &PlayerMan::SetRemoveAds, "Remove Ads has been purchased!"},
        {StoreType::SpecialOffer, &PlayerMan::SetSpecialOfferPurchased, "Starter Pack has been purchased!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.notice);
        GameHarness fresh;
        fresh.LoadScene("StartScene");
        store = StoreMan::Instance();
        pm = PlayerMan::Instance();
        answers.clear();
        (pm->*c.own)();
        int hints = Hints(), diamonds = pm->GetDiamonds();
        // Made after the ownership is set, so a recorded event could come only from the refused
        // purchase.
        auto* events = ProfileEvents::Listen();
        Purchase(c.type);
        EXPECT_FALSE(sheet.Showing());
        EXPECT_EQ(NoticeText(), c.notice);
        ASSERT_TRUE(Press(fresh, "btnOk"));
        fresh.RunFrames(2);
        EXPECT_TRUE(answers.empty()) << "a refusal does not answer";
        EXPECT_TRUE(events->seen.empty());
        EXPECT_EQ(Hints(), hints);
        EXPECT_EQ(pm->GetDiamonds(), diamonds);
    }
}

TEST_F(PurchaseTest, RemoveAdsBoughtTwiceIsRefusedTheSecondTime) {
    Purchase(StoreType::RemoveAds);
    EXPECT_EQ(sheet.request()->name, "Remove Ads");
    Buy();
    EXPECT_TRUE(pm->GetPlayer().removeAds);
    EXPECT_EQ(NoticeText(), "Purchase Success!\nYou have removed all\ninterstitial AD and banner AD");
    EXPECT_TRUE(answers.empty()) << "the grant ends when the notice is dismissed";
    ASSERT_TRUE(Press(game, "btnOk"));
    EXPECT_EQ(answers, std::vector<bool>{true});

    // The listener starts after the first purchase is finished, so its list stays empty unless the
    // refused attempt changes the profile.
    auto* events = ProfileEvents::Listen();
    Purchase(StoreType::RemoveAds);
    EXPECT_FALSE(sheet.Showing()) << "nothing is charged twice";
    EXPECT_EQ(NoticeText(), "Remove Ads has been purchased!");
    ASSERT_TRUE(Press(game, "btnOk"));
    // Still the single true of the first purchase: the refusal added no answer.
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_TRUE(events->seen.empty());
}

TEST_F(PurchaseTest, CancelledOnTheSheetNothingChangesAndTheCallerHearsFalseOnceFromTheFrameLoop) {
    // The three types share one player, so each pass also relies on the previous cancel having
    // left nothing owned; an owned entry would be refused before the sheet.
    for (StoreType type : {StoreType::SpecialOffer, StoreType::RemoveAds, StoreType::Diamonds}) {
        SCOPED_TRACE(static_cast<int>(type));
        answers.clear();
        int hints = Hints(), diamonds = pm->GetDiamonds();
        auto* events = ProfileEvents::Listen();
        Purchase(type);
        ASSERT_TRUE(sheet.Showing());
        ASSERT_TRUE(sheet.Choose(false));
        EXPECT_FALSE(sheet.Showing());
        EXPECT_TRUE(answers.empty()) << "answers come from the frame loop, not from inside the sheet";
        game.RunFrames(1);
        EXPECT_EQ(answers, std::vector<bool>{false});
        // A further second of frames gives a repeated answer time to arrive; the size must stay 1.
        game.RunSeconds(1);
        EXPECT_EQ(answers.size(), 1u);
        EXPECT_FALSE(DialogManager::Instance()->HasDialog());
        EXPECT_TRUE(events->seen.empty());
        EXPECT_EQ(Hints(), hints);
        EXPECT_EQ(pm->GetDiamonds(), diamonds);
        EXPECT_FALSE(pm->GetPlayer().removeAds);
        EXPECT_FALSE(pm->GetPlayer().specialOfferPurchased);
        // Removes this pass's listener, as the same scene is used by the next pass and a new one
        // is made there.
        engine::GameObject::Destroy(events->gameObject());
    }
}

// The screen point (bottom-left origin) of a canvas point.
glm::vec2 ScreenOf(glm::vec2 canvas) {
    // Canvas points are measured from the middle of the screen. At scale 0.5 on a screen 1000
    // wide, canvas x 100 becomes 100 * 0.5 + 500 = 550.
    float s = engine::Canvas::Scale();
    return {canvas.x * s + engine::Screen::width() * 0.5f, canvas.y * s + engine::Screen::height() * 0.5f};
}

// Goes through the input system instead of calling Click on a button, so what lies on top decides
// who gets the press. Down and up fall in separate frames, and two more frames let the result
// appear.
void PressAt(GameHarness& game, glm::vec2 canvas) {
    auto& in = engine::Input::Get();
    in.FeedDown(0, ScreenOf(canvas));
    game.RunFrames(1);
    in.FeedUp(0, ScreenOf(canvas));
    game.RunFrames(2);
}

TEST_F(PurchaseTest, TheSheetTakesThePressesMeantForTheScreenBeneathAndItsButtonsAnswer) {
    // A diamond pack: the sheet, then a press where the start screen's play
    // button lies (beneath the dimmed screen) does nothing.
    StoreConfigPtr pack;
    // Keeps the first match: once pack is set, later entries leave it as it is.
    for (const auto& e : ConfigMan::Instance()->storeConfigList)
        if (e->type == StoreType::Diamonds && e->price > 0) pack = pack ? pack : e;
    ASSERT_TRUE(pack);
    engine::Button* play = engine::EventSystem::FindButton("btnPlay");
    ASSERT_NE(play, nullptr);
    // Taken before the sheet opens, so the press later lands exactly where the play button lies.
    glm::vec2 playAt = engine::UIRect::Of(*play->gameObject()).centre;

    int diamonds = pm->GetDiamonds();
    store->Purchase(pack->pid, [this](bool ok) { answers.push_back(ok); });
    game.RunFrames(1);
    ASSERT_TRUE(sheet.Showing());
    EXPECT_TRUE(engine::EventSystem::IsPointerOverControl(ScreenOf(playAt)));
    PressAt(game, playAt);
    // Had the press reached the play button, the scene would have changed. The sheet must also
    // stay open, as a press beside its buttons is not an answer.
    EXPECT_EQ(engine::SceneManager::Get().CurrentSceneName(), "StartScene");
    EXPECT_TRUE(sheet.Showing());

    PressAt(game, SandboxPaymentSheet::BuyButton().centre);
    EXPECT_FALSE(sheet.Showing());
    ASSERT_EQ(PopupText(), "+" + std::to_string(pack->count));
    ASSERT_TRUE(Press(game, "btnOk"));
    EXPECT_EQ(pm->GetDiamonds(), diamonds + pack->count);
    EXPECT_EQ(answers, std::vector<bool>{true});

    // The same pack can be bought again, unlike the starter pack and the ad removal. The answers
    // then read true, false, and the balance keeps the one grant.
    store->Purchase(pack->pid, [this](bool ok) { answers.push_back(ok); });
    game.RunFrames(1);
    PressAt(game, SandboxPaymentSheet::CancelButton().centre);
    EXPECT_FALSE(sheet.Showing());
    EXPECT_EQ(answers, (std::vector<bool>{true, false}));
    EXPECT_EQ(pm->GetDiamonds(), diamonds + pack->count);
}

TEST_F(PurchaseTest, WhatCannotBeBoughtIsAnsweredFalseAndNeverCharged) {
    struct Case {
        const char* name;
        std::string pid;
    };
    // An entry of a type without a grant, added to the table for this test.
    auto bank = std::make_shared<StoreConfig>();
    bank->type = StoreType::PigBank;
    bank->pid = "test.pig_bank";
    bank->price = 1.99f;
    bank->name = "Pig Bank";
    // Added at the end of the shared table, so pop_back below takes out this same entry. The loop
    // uses EXPECT and not ASSERT, so a failed check does not skip that removal.
    ConfigMan::Instance()->storeConfigList.push_back(bank);
    const Case cases[] = {{"unknown product", "no.such.product"}, {"nothing to grant", "test.pig_bank"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        answers.clear();
        store->Purchase(c.pid, [this](bool ok) { answers.push_back(ok); });
        game.RunFrames(1);
        EXPECT_FALSE(sheet.Showing());
        EXPECT_EQ(answers, std::vector<bool>{false});
    }
    ConfigMan::Instance()->storeConfigList.pop_back();
}

TEST_F(PurchaseTest, ASecondSheetWhileOneIsUpIsRefusedAndTheFirstStillAnswers) {
    Purchase(StoreType::RemoveAds);
    std::vector<bool> second;
    // Asks the sheet directly, past the store. The callback holds a reference to second, which
    // therefore must outlive the answer that comes with the next frame.
    sheet.Buy({"other", "Other", 1.f}, [&](bool ok) { second.push_back(ok); });
    game.RunFrames(1);
    EXPECT_EQ(second, std::vector<bool>{false});
    // The refused request must not replace the one on display, so the Buy that follows still pays
    // for the ad removal.
    EXPECT_EQ(sheet.request()->name, "Remove Ads");
    Buy();
    EXPECT_TRUE(pm->GetPlayer().removeAds);
}

}  // namespace
