/*
 * Checks the dialog stack as the player sees it: the order of the canvas children, the single
 * overlay kept just behind the top dialog, and the events raised on opening and closing. The
 * fixture starts a level, takes that scene's canvas and registers a counter with the event
 * dispatcher, so every test begins with an empty stack and zero counts. The Notice tests reuse it
 * to press real buttons and check when callbacks run in relation to the closing of the dialog.
 */
#include "core/DialogManager.h"
#include "core/NoticeComponent.h"
#include "core/TTEventDispatcher.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "game/VorpaneGameScene.h"
#include "engine/render/Screen.h"
#include "engine/ui/UI.h"
#include "progression/AppConstant.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

namespace {

using engine::GameObject;

// Counts the opened and closed events, so a test can tell a close that did something from one that
// was ignored.
struct EventCounter : engine::Component {
    int poped = 0, closed = 0;
    void OnPoped(const TTEvent&) { ++poped; }
    void OnClosed(const TTEvent&) { ++closed; }
};

class DialogStack : public ::testing::Test {
protected:
    // The level has to be loaded first, because the canvas looked up here belongs to its scene.
    void SetUp() override {
        game.PlayLevel(2);
        dm = DialogManager::Instance();
        canvas = engine::Canvas::Find()->gameObject();
        counter = GameObject::Create("counter")->AddComponent<EventCounter>();
        GameObject::DontDestroyOnLoad(counter->gameObject());  // outlives scene changes
        auto* d = TTEventDispatcher::Instance();
        d->AddEventListener(AppConstant::DialogPoped, TTListenerSelector::Make(counter, &EventCounter::OnPoped));
        d->AddEventListener(AppConstant::DialogClosed, TTListenerSelector::Make(counter, &EventCounter::OnClosed));
    }
    // A null p stands for a popup without parameters. The object is created bare, so the tests see
    // the manager's own work and not that of a prefab.
    GameObject* Dialog(const std::string& name, const DialogManager::Params* p = nullptr) {
        auto* g = GameObject::Create(name);
        dm->Popup(g, p);
        return g;
    }
    // Counts back from the end of the canvas children: with 10 children, 0 gives index 8 + 1 and 1
    // gives index 8. Later children lie in front, so 0 is the topmost.
    GameObject* LastChild(int fromEnd = 0) const { return canvas->child(canvas->childCount() - 1 - fromEnd); }
    GameHarness game;
    DialogManager* dm = nullptr;
    GameObject* canvas = nullptr;
    EventCounter* counter = nullptr;
};

TEST_F(DialogStack, TheOverlaySitsDirectlyBehindTheTopDialog) {
    auto* a = Dialog("A");
    auto* b = Dialog("B");
    EXPECT_EQ(counter->poped, 2);
    EXPECT_EQ(LastChild(0), b);
    // The order is now A, overlay, B. Closing B moves the same overlay back, giving overlay, A;
    // closing A leaves no dialog to back, so the overlay goes too.
    EXPECT_EQ(LastChild(1), dm->overLay());
    EXPECT_EQ(LastChild(2), a);
    EXPECT_TRUE(dm->HasDialog());

    dm->Close(b);
    EXPECT_EQ(counter->closed, 1);
    EXPECT_EQ(LastChild(0), a);
    EXPECT_EQ(LastChild(1), dm->overLay());
    dm->Close(a);
    EXPECT_EQ(dm->overLay(), nullptr);
    EXPECT_FALSE(dm->HasDialog());
    EXPECT_EQ(canvas->Find("OverLay"), nullptr);
}

TEST_F(DialogStack, ClosingFromTheMiddleKeepsTheOverlayBehindTheTop) {
    auto* a = Dialog("A");
    auto* b = Dialog("B");
    dm->Close(a);
    EXPECT_EQ(canvas->Find("A"), nullptr) << "closed dialogs are destroyed at once";
    EXPECT_EQ(LastChild(0), b);
    EXPECT_EQ(LastChild(1), dm->overLay());
    EXPECT_EQ(dm->Top(), b);
    // Closing again does nothing and raises nothing.
    int closed = counter->closed;
    dm->Close(a);
    EXPECT_EQ(counter->closed, closed);
}

TEST_F(DialogStack, OverlayColoursAndTheOpeningBounce) {
    DialogManager::Params still{{"withoutAnim", "true"}, {"darkColor", "true"}};
    auto* a = Dialog("A", &still);
    // Without the animation the dialog has its full scale at once, with no frame run.
    EXPECT_EQ(a->localScale.x, 1.f);
    auto* overlayImage = dm->overLay()->GetComponent<engine::Image>();
    EXPECT_EQ(overlayImage->color, DialogManager::layerNormalColor) << "withoutAnim wins over darkColor";
    EXPECT_EQ(overlayImage->sprite, "white");

    DialogManager::Params blue{{"blueColor", "true"}};
    // The overlay already exists, and an explicit colour repaints it. The popup of C below names
    // no colour and so leaves the blue in place.
    Dialog("B", &blue);
    EXPECT_EQ(overlayImage->color, DialogManager::layerBlueColor);
    DialogManager::Params empty;
    auto* c = Dialog("C", &empty);
    EXPECT_FLOAT_EQ(c->localScale.x, 0.8f);
    EXPECT_EQ(overlayImage->color, DialogManager::layerBlueColor) << "an overlay keeps its colour";
    // The bounce starts at 0.8, is already above 1 after four frames, and settles at exactly 1
    // within the next 0.15 s.
    game.RunFrames(4);
    EXPECT_GT(c->localScale.x, 1.0f);  // overshoots first
    game.RunSeconds(0.15f);
    EXPECT_FLOAT_EQ(c->localScale.x, 1.0f);
}

TEST_F(DialogStack, CloseAllEmptiesTheStackAndTheBoardTakesTouchesAgain) {
    Dialog("A");
    Dialog("B");
    EXPECT_TRUE(game.scene()->HasTopUI());
    dm->CloseAll();
    // CloseAll raises one closed event for each dialog, not one for the whole stack.
    EXPECT_EQ(counter->closed, 2);
    EXPECT_FALSE(dm->HasDialog());
    EXPECT_EQ(dm->overLay(), nullptr);
    EXPECT_FALSE(game.scene()->HasTopUI());
}

// The counter survives the scene change, so it can show that the old scene's dialog was closed
// with its event and not merely dropped.
TEST_F(DialogStack, LeavingTheSceneClosesItsDialogs) {
    Dialog("A");
    game.PlayLevel(3);
    EXPECT_FALSE(dm->HasDialog());
    EXPECT_EQ(counter->closed, 1);
}

TEST_F(DialogStack, ADialogShieldsTheButtonsBehindIt) {
    Dialog("A");
    auto* retry = engine::EventSystem::FindButton("btnRetry");
    ASSERT_NE(retry, nullptr);
    auto rect = engine::UIRect::Of(*retry->gameObject());
    float s = engine::Canvas::Scale();
    // Canvas positions are measured from the centre in canvas units and screen positions from a
    // corner in pixels. With a scale of 2 and a width of 1000, a centre x of 100 becomes 100 * 2 +
    // 500 = 700.
    glm::vec2 screen{rect.centre.x * s + engine::Screen::width() * 0.5f, rect.centre.y * s + engine::Screen::height() * 0.5f};
    EXPECT_EQ(engine::EventSystem::ButtonAt(screen), nullptr);
    dm->CloseAll();
    // Finding the button at the same point once the stack is empty proves that the point was right
    // and that the dialog had hidden it.
    EXPECT_EQ(engine::EventSystem::ButtonAt(screen), retry);
}

class Notice : public DialogStack {};

TEST_F(Notice, OneButtonNoticeRunsItsCallbackAfterClosingWhicheverButtonIsUsed) {
    for (const char* button : {"btnOk", "ndClose"}) {
        int ran = 0;
        bool stackEmptyWhenRun = false;
        auto* n = NoticeComponent::CreateAndPopYes("Hello", [&] {
            ++ran;
            // Recorded inside the callback, since only there can it be seen that the dialog left
            // the stack before the callback ran.
            stackEmptyWhenRun = !dm->HasDialog();
        });
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(game.LabelText("lbInfo"), "Hello");
        EXPECT_EQ(game.LabelText("lbOk"), "OK");
        EXPECT_FALSE(n->ndYesNoParent->activeSelf());
        engine::EventSystem::FindButton(button)->Click();
        EXPECT_EQ(ran, 1) << button;
        EXPECT_TRUE(stackEmptyWhenRun);
    }
}

TEST_F(Notice, TwoButtonNoticeHasNoCloseAndCancelRunsOnlyTheNoCallback) {
    int yes = 0, no = 0;
    auto* n = NoticeComponent::CreateAndPopYesNo("Sure?", "Go", "Stay", [&] { ++yes; }, [&] { ++no; });
    // With no close button the player has to pick one of the two answers, so exactly one callback
    // runs.
    EXPECT_FALSE(n->ndClose->activeSelf());
    EXPECT_EQ(game.LabelText("lbYes"), "Go");
    EXPECT_EQ(game.LabelText("lbNo"), "Stay");
    engine::EventSystem::FindButton("btnNo")->Click();
    EXPECT_EQ(yes, 0);
    EXPECT_EQ(no, 1);
    EXPECT_FALSE(dm->HasDialog());
}

// Works because the first notice has left the stack before its callback runs; the second then
// stands alone, with an overlay of its own behind it.
TEST_F(Notice, ACallbackMayOpenAnotherNotice) {
    NoticeComponent::CreateAndPopYes("first", [] { NoticeComponent::CreateAndPopYes("second", nullptr); });
    engine::EventSystem::FindButton("btnOk")->Click();
    ASSERT_EQ(dm->dialogStack().size(), 1u);
    EXPECT_EQ(game.LabelText("lbInfo"), "second");
    EXPECT_EQ(LastChild(1), dm->overLay());
}

}  // namespace
