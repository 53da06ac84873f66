/*
 * Checks how a paged view measures its pages, snaps to one after a drag, and reports page changes.
 * A helper builds the view with its scroll part and pages, then starts it by hand. Most drags call
 * the begin and end hooks directly around a set scroll position, while the last test feeds a real
 * finger through the input. Positions run from 0 to 1 over the distance the content can travel,
 * and reported pages collect in a shared list.
 */
#include "core/anim/PageView.h"
#include "core/anim/ScrollView.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UI.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

class AnimPageView : public ::testing::Test {
protected:
    GameHarness game;
    std::vector<int> changes;

    // A 600-wide view on a canvas with `pages` pages in its content.
    PageView* Make(int pages) {
        auto* canvas = engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
        auto* view = engine::GameObject::Create("pages", canvas);
        view->AddComponent<engine::UIRect>()->size = {600.f, 400.f};
        auto* scroll = view->AddComponent<ScrollView>();
        auto* pv = view->AddComponent<PageView>();
        pv->content = engine::GameObject::Create("content", view);
        scroll->content = pv->content;
        for (int i = 0; i < pages; ++i) engine::GameObject::Create("page" + std::to_string(i), pv->content);
        pv->OnPageChanged = [this](int i) { changes.push_back(i); };
        // The pages and the content have to be in place by now, because the start measures them.
        // The callback is set earlier so that no change is missed.
        pv->OnStart();
        return pv;
    }
    // Ends a drag at scroll position `at` and lets the snap run out.
    void DragTo(PageView* pv, float from, float at) {
        // Set before the drag begins, as the start position is what the drag's length is measured
        // from.
        pv->rect->SetHorizontalNormalizedPosition(from);
        pv->OnBeginDrag();
        pv->rect->SetHorizontalNormalizedPosition(at);
        pv->OnEndDrag();
        game.RunSeconds(0.3f);
    }
};

TEST_F(AnimPageView, FivePagesSnapToTheNearestPage) {
    PageView* pv = Make(5);
    EXPECT_EQ(pv->GetMaxPageCount(), 5);
    // Five pages have four gaps, so the pages lie 1 / 4 apart. The content is five views of 600
    // wide, which makes 3000.
    EXPECT_EQ(pv->posList, (std::vector<float>{0.f, 0.25f, 0.5f, 0.75f, 1.f}));
    EXPECT_FLOAT_EQ(pv->content->GetComponent<engine::UIRect>()->size.x, 3000.f);

    struct Case {
        float sensitivity, from, at;
        int page;
    };
    // Sensitivity carries a drag on by that many times its length: from 0.5 to 0.6 with 2 aims at
    // 0.8, nearest to page 3, and from 0.5 to 0.3 with 3 falls below 0 and gives page 0. At 0.375,
    // halfway between two pages, the lower one wins.
    for (auto c : {Case{0.f, 0.f, 0.6f, 2}, Case{0.f, 0.f, 0.375f, 1}, Case{2.f, 0.5f, 0.6f, 3},
                   Case{0.f, 0.f, 1.f, 4}, Case{3.f, 0.5f, 0.3f, 0}}) {
        pv->sensitivity = c.sensitivity;
        DragTo(pv, c.from, c.at);
        EXPECT_EQ(pv->currentPageIndex, c.page) << c.at;
        // The snap must end on the page's exact position, not merely close to it.
        EXPECT_FLOAT_EQ(pv->rect->horizontalNormalizedPosition(), pv->posList[c.page]) << c.at;
        EXPECT_TRUE(pv->stopMove);
    }
    EXPECT_EQ(changes, (std::vector<int>{2, 1, 3, 4, 0}));
}

TEST_F(AnimPageView, PageToJumpsAndIgnoresPagesOutOfRange) {
    PageView* pv = Make(5);
    pv->pageTo(3);
    // The page is already open, so nothing is reported. The two calls after it lie outside 0 to 4
    // and change nothing either.
    pv->pageTo(3);
    pv->pageTo(-1);
    pv->pageTo(5);
    EXPECT_EQ(changes, std::vector<int>{3});
    EXPECT_FLOAT_EQ(pv->rect->horizontalNormalizedPosition(), 0.75f);
    // The content's left edge sits three pages left of the view's.
    EXPECT_FLOAT_EQ(pv->content->localPosition.x, -300.f + 1500.f - 0.75f * 2400.f);
}

TEST_F(AnimPageView, ASinglePageStaysOnPageZero) {
    PageView* pv = Make(1);
    EXPECT_EQ(pv->posList, std::vector<float>{0.f});
    pv->pageTo(0);
    pv->pageTo(1);
    DragTo(pv, 0.f, 0.4f);
    EXPECT_EQ(pv->currentPageIndex, 0);
    float pos = pv->rect->horizontalNormalizedPosition();
    // A single page is as wide as the view and leaves no travel, so a position worked out by
    // dividing by the travel would not be a number.
    EXPECT_FALSE(std::isnan(pos));
    EXPECT_EQ(pos, 0.f);
    EXPECT_FALSE(std::isnan(pv->content->localPosition.x));
    // The first jump to page 0 is reported because no page was current before it. The later drag
    // ends on the same page and adds nothing.
    EXPECT_EQ(changes, std::vector<int>{0});

    PageView* none = Make(0);
    // With no pages there is no nearest one to snap to, and the index stays at -1.
    none->OnEndDrag();
    none->pageTo(0);
    EXPECT_EQ(none->currentPageIndex, -1);
}

TEST_F(AnimPageView, AFingerDragScrollsAndSnaps) {
    PageView* pv = Make(5);
    pv->pageTo(0);
    auto screen = [](float canvasX) {
        // Turns an x measured from the canvas centre into pixels, so the drag has the same length
        // on any screen size.
        return glm::vec2(engine::Screen::width() * 0.5f + canvasX * engine::Canvas::Scale(),
                         engine::Screen::height() * 0.5f);
    };
    auto& in = engine::Input::Get();
    in.FeedDown(0, screen(200.f));
    game.RunFrames(1);
    // Small moves with a frame after each, so the view sees a drag and not one jump.
    for (int i = 1; i <= 10; ++i) {
        in.FeedMove(0, screen(200.f - 50.f * i));  // 500 canvas units to the left
        game.RunFrames(1);
    }
    EXPECT_TRUE(pv->isDrag);
    // 500 of the 2400 units of travel is about 0.21. The halfway point between pages 0 and 1 is
    // 0.125, so letting go past it snaps to page 1.
    EXPECT_GT(pv->rect->horizontalNormalizedPosition(), 0.125f);
    in.FeedUp(0, screen(-300.f));
    game.RunSeconds(0.3f);
    EXPECT_FALSE(pv->isDrag);
    EXPECT_EQ(pv->currentPageIndex, 1);
    EXPECT_FLOAT_EQ(pv->rect->horizontalNormalizedPosition(), 0.25f);
}

}  // namespace
