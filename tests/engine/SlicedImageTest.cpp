// A nine-sliced image drawn at output sizes that put its slice edges between
// pixels: the slices must meet, with nothing of what lies beneath between them.
#include "engine/render/Graphics.h"
#include "engine/render/Renderers.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UI.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

struct Output {
    int width, height;
};

class SlicedImage : public ::testing::TestWithParam<Output> {};

TEST_P(SlicedImage, SlicesMeetWithoutASeam) {
    GameHarness game(GetParam().width, GetParam().height);
    auto* canvas = engine::GameObject::Create("SeamCanvas");
    canvas->AddComponent<engine::Canvas>();
    // Pure magenta beneath, so any pixel of it between slices shows.
    auto* under = engine::GameObject::Create("under", canvas);
    under->AddComponent<engine::UIRect>()->size = {700.f, 500.f};
    auto* fill = under->AddComponent<engine::Image>();
    fill->color = {1.f, 0.f, 1.f, 1.f};
    auto* tile = engine::GameObject::Create("tile", canvas);
    auto* rect = tile->AddComponent<engine::UIRect>();
    rect->size = {333.3f, 211.7f};
    auto* image = tile->AddComponent<engine::Image>();
    image->SetSprite("UI", "tile_level");
    image->type = engine::ImageType::Sliced;
    game.RunFrames(1);

    engine::RenderSystem::RenderFrame(false);
    auto pixels = engine::Graphics::Get().ReadPixels();
    ASSERT_EQ(pixels.size(), static_cast<size_t>(GetParam().width) * GetParam().height);
    // The tile's middle column and middle row, a few pixels in from its edges.
    engine::UIRect::Rect r = engine::UIRect::Of(*tile);
    float s = engine::Canvas::Scale();
    glm::vec2 centre = engine::Canvas::ToOutput(r.centre);
    glm::vec2 half = r.size * s * 0.5f - 4.f;
    auto magenta = [&](int x, int y) {
        uint32_t p = pixels[static_cast<size_t>(y) * GetParam().width + x];
        return ((p >> 16) & 255) > 240 && ((p >> 8) & 255) < 16 && (p & 255) > 240;
    };
    int cx = static_cast<int>(centre.x), cy = static_cast<int>(centre.y);
    for (int y = static_cast<int>(centre.y - half.y); y <= static_cast<int>(centre.y + half.y); ++y)
        EXPECT_FALSE(magenta(cx, y)) << "a seam at row " << y;
    for (int x = static_cast<int>(centre.x - half.x); x <= static_cast<int>(centre.x + half.x); ++x)
        EXPECT_FALSE(magenta(x, cy)) << "a seam at column " << x;
}

INSTANTIATE_TEST_SUITE_P(Outputs, SlicedImage,
                         ::testing::Values(Output{540, 960}, Output{720, 1280}, Output{601, 1069}, Output{450, 800}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
