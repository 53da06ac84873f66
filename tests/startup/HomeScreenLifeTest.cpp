// The home screen lives a little: clouds drift, the wolf and the pig bob; the
// title keeps its place from the loading screen.
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UI.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Takes the first live match among the loaded objects and returns its rectangle by value, so
// figures measured in one scene outlast the switch to the next. A missing name fails the test but
// still returns an empty Rect, which lets the remaining checks run.
engine::UIRect::Rect RectOf(const std::string& name) {
    engine::GameObject* g = nullptr;
    engine::SceneManager::Get().ForEachLoadedObject([&](engine::GameObject& o) {
        if (!g && o.name == name && !o.IsDestroyRequested()) g = &o;
    });
    EXPECT_NE(g, nullptr) << name;
    return g ? engine::UIRect::Of(*g) : engine::UIRect::Rect{};
}

TEST(HomeScreenLife, CloudsDriftTheAnimalsBobAndTheTitleKeepsItsPlace) {
    GameHarness game;
    game.LoadScene("LoadingScene");
    auto loadingLogo = RectOf("logo");
    auto loadingWolf = RectOf("logoWolf");
    game.LoadScene("StartScene");
    auto logo = RectOf("logo");
    EXPECT_EQ(logo.centre, loadingLogo.centre);
    EXPECT_EQ(logo.size, loadingLogo.size);
    EXPECT_EQ(RectOf("logoWolf").centre, loadingWolf.centre);

    float cloud = RectOf("cloud1").centre.x;
    std::vector<float> wolfHeights;
    // Twelve samples 0.15 s apart cover 1.8 s of play. The measured spread can fall a little short
    // of the real one, as a peak may lie between two samples.
    for (int i = 0; i < 12; ++i) {
        game.RunSeconds(0.15f);
        wolfHeights.push_back(RectOf("logoWolf").centre.y);
    }
    EXPECT_GT(RectOf("cloud1").centre.x, cloud + 5.f) << "drifts right";
    auto [low, high] = std::minmax_element(wolfHeights.begin(), wolfHeights.end());
    EXPECT_GE(*high - *low, 4.f) << "bobs";
    EXPECT_LE(*high - *low, 8.f) << "gently";
}

}  // namespace
