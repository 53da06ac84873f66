// The drawn frame: pieces kept as images look as if drawn afresh, a frame
// with nothing changed is left out, and images follow the output's size.
#include "engine/storage/KeyValueStorage.h"
#include "game/RuleCaption.h"
#include "engine/app/Application.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Renderers.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UI.h"
#include "game/VorpaneGameScene.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

using engine::Graphics;
using engine::RenderSystem;

// Peak signal-to-noise ratio over the colour channels, in dB.
double Psnr(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    // Pictures of unequal size, or an empty one, score 0 dB, so a failed read-back misses the 50
    // dB bar instead of being indexed past its end.
    if (a.size() != b.size() || a.empty()) return 0.0;
    double sum = 0.0;
    for (size_t i = 0; i < a.size(); ++i)
        for (int shift = 0; shift < 24; shift += 8) {
            // Shifts 0, 8 and 16 pick the three low bytes; the top byte, alpha, is not compared.
            // Converting to double before subtracting keeps a negative difference from wrapping
            // round as unsigned.
            double d = static_cast<double>((a[i] >> shift) & 255) - static_cast<double>((b[i] >> shift) & 255);
            sum += d * d;
        }
    // Three samples per pixel. An error of one level in every sample gives a mean of 1 and so 48.1
    // dB, which already fails a bar of 50 dB; 50 dB allows a mean of about 0.65.
    double mse = sum / (a.size() * 3.0);
    // Equal pictures would divide by zero; infinity passes any "at least" check.
    return mse == 0.0 ? std::numeric_limits<double>::infinity() : 10.0 * std::log10(255.0 * 255.0 / mse);
}

// Looks the pieces up again at each call, because cutting or changing scene can alter the set. The
// pointers are borrowed from the live renderers.
std::vector<engine::PolygonRenderer*> Pieces() {
    std::vector<engine::PolygonRenderer*> out;
    for (auto* r : engine::Renderer2D::All())
        if (auto* p = dynamic_cast<engine::PolygonRenderer*>(r)) out.push_back(p);
    return out;
}

// If nothing changed since the last frame, RenderFrame may leave the drawing out, and the pixels
// read are then those of the earlier picture. Tests that need a real second drawing call
// InvalidateFrame() first.
std::vector<uint32_t> Drawn() {
    RenderSystem::RenderFrame(false);
    return Graphics::Get().ReadPixels();
}

// The frame with every piece drawn afresh, then back to kept images.
std::vector<uint32_t> DrawnAfresh() {
    // The flag is per piece, so it has to be switched on all of them before the frame and set back
    // after it, or later frames would go on drawing afresh.
    for (auto* p : Pieces()) p->keepImage = false;
    auto pixels = Drawn();
    for (auto* p : Pieces()) p->keepImage = true;
    return pixels;
}

// One way to bring a fresh game to the state being compared. The name goes into failure messages
// and, made into an identifier, into the test's name.
struct Situation {
    const char* name;
    std::function<void(GameHarness&)> reach;
};

class FrameDrawing : public ::testing::TestWithParam<Situation> {};

TEST_P(FrameDrawing, KeptPieceImagesLookLikePiecesDrawnAfresh) {
    GameHarness game;
    GetParam().reach(game);
    // With no pieces on screen both pictures would match without testing anything.
    ASSERT_FALSE(Pieces().empty());
    // Must come before DrawnAfresh(), so that it shows the images kept while the situation was
    // reached, stale ones included.
    auto kept = Drawn();
    auto afresh = DrawnAfresh();
    ASSERT_FALSE(kept.empty());
    // Near equality is enough here: copying an image may round a pixel differently from drawing
    // the shape in place.
    EXPECT_GE(Psnr(kept, afresh), 50.0) << GetParam().name;
}

// A tint or blend mode left behind by one draw must not leak into the next frame.
TEST_P(FrameDrawing, TheSameSceneDrawnAgainIsTheSamePicture) {
    GameHarness game;
    GetParam().reach(game);
    auto first = Drawn();
    // Without this the second frame would be left out as unchanged, and the picture would be
    // compared with itself.
    Graphics::Get().InvalidateFrame();
    auto second = Drawn();
    ASSERT_FALSE(first.empty());
    EXPECT_TRUE(first == second) << GetParam().name << ": " << Psnr(first, second) << " dB";
}

void Level7(GameHarness& g) {
    // A player who has been taught the rules: no caption fades over the frames compared.
    engine::KeyValueStorage::Get().SetString(RuleCaption::kStorageKey, "rule_draw,rule_grass,rule_one_kind,rule_refused");
    // The storage has to be written before the level starts. Callers build the GameHarness first
    // and pass it in.
    g.PlayLevel(7);
    g.RunSeconds(0.3f);
}

INSTANTIATE_TEST_SUITE_P(
    Situations, FrameDrawing,
    ::testing::Values(Situation{"level 7 as it starts", Level7},
                      Situation{"level 7 cut and slid apart",
                                [](GameHarness& g) {
                                    Level7(g);
                                    RenderSystem::RenderFrame(false);  // images made before the pieces move
                                    // A stroke from below the middle to above it cuts the ground;
                                    // the half second that follows lets the parts move away from
                                    // where their images were made.
                                    g.DrawLine({0.44f, -4.37f}, {-1.51f, 4.36f}, 0.3f);
                                    g.RunSeconds(0.5f);
                                }},
                      Situation{"level 7 in a larger output",
                                [](GameHarness& g) {
                                    Level7(g);
                                    // This frame makes images at the first size, so the resize
                                    // that follows has something outdated to replace.
                                    RenderSystem::RenderFrame(false);
                                    engine::Application::Get().Resize(1080, 1920);
                                    g.RunFrames(1);
                                }},
                      Situation{"the level list's previews",
                                [](GameHarness& g) {
                                    g.LoadScene("LevelScene");
                                    g.RunSeconds(0.3f);
                                }}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, and must differ: "the level
        // list's previews" becomes "the_level_list_s_previews".
        std::string n = info.param.name;
        for (char& c : n)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return n;
    });

TEST(FrameSkipping, AFrameWithNothingChangedIsLeftOutAndThePictureStays) {
    GameHarness game;
    Level7(game);
    auto first = Drawn();
    // The counters are running totals, so they are read after the first picture and only their
    // growth is checked.
    int drawn = Graphics::Get().framesDrawn(), leftOut = Graphics::Get().framesLeftOut();
    auto again = Drawn();
    EXPECT_EQ(Graphics::Get().framesDrawn(), drawn);
    EXPECT_EQ(Graphics::Get().framesLeftOut(), leftOut + 1);
    EXPECT_EQ(again, first);
}

TEST(FrameSkipping, AnyChangeIsDrawn) {
    struct Change {
        const char* name;
        std::function<void(GameHarness&)> make;
    };
    const Change changes[] = {
        {"a label's text", [](GameHarness& g) { g.scene()->lblSliceCount->SetText("Left Lines: 9"); }},
        {"a piece moved by a pixel",
         [](GameHarness& g) { g.scene()->GroundPieces().front()->localPosition.x += 0.01f; }},
        {"a piece's colour", [](GameHarness&) { Pieces().front()->outlineColor = {1.f, 0.f, 0.f, 1.f}; }},
        {"the output's size", [](GameHarness&) { engine::Application::Get().Resize(720, 1200); }},
        {"the picture lost", [](GameHarness&) { Graphics::Get().InvalidateFrame(); }},
    };
    // A new game for each change, so that one change cannot cause the redraw credited to the next.
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        GameHarness game;
        Level7(game);
        auto before = Drawn();
        // Nothing has changed since the frame before, so this one can be left out; the extra drawn
        // frame counted below is then due to the change alone.
        Drawn();
        int drawn = Graphics::Get().framesDrawn();
        c.make(game);
        auto after = Drawn();
        EXPECT_EQ(Graphics::Get().framesDrawn(), drawn + 1);
        // A lost picture is drawn again from the same scene and may come out equal, so there only
        // the count tells. The std::string makes this a comparison of text, not of pointers.
        if (std::string(c.name) != "the picture lost") EXPECT_NE(after, before);
    }
}

// A frame that differs a little is drawn only where it differs; the picture
// must be the one a whole drawing makes.
TEST(FrameSkipping, AFrameDrawnInPartIsTheFrameDrawnWhole) {
    struct Change {
        const char* name;
        std::function<void(GameHarness&)> make;
    };
    const Change changes[] = {
        {"the animals' next frames", [](GameHarness& g) { g.RunSeconds(0.15f); }},
        {"a label's text", [](GameHarness& g) { g.scene()->lblSliceCount->SetText("Left Lines: 9"); }},
        {"a piece moved", [](GameHarness& g) { g.scene()->GroundPieces().front()->localPosition.x += 0.2f; }},
        {"a line being drawn further",
         [](GameHarness& g) {
             // Pointer 0 is still down from the line begun in the loop below, so this move
             // lengthens that line.
             engine::Input::Get().FeedMove(0, engine::Camera::main()->WorldToScreenPoint({-0.5f, 0.5f}));
             g.RunFrames(1);
         }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        GameHarness game;
        Level7(game);
        // A line begun: the hints it hides are gone before the frame compared.
        auto& in = engine::Input::Get();
        // Input is fed in screen coordinates, hence the conversion from world points. One frame
        // runs after each event so that the press and the move are handled in turn.
        in.FeedDown(0, engine::Camera::main()->WorldToScreenPoint({0.44f, -4.37f}));
        game.RunFrames(1);
        in.FeedMove(0, engine::Camera::main()->WorldToScreenPoint({-0.2f, -1.0f}));
        game.RunFrames(1);
        // Brings the picture up to date, leaving only the coming change as the difference to draw.
        Drawn();
        int inPart = Graphics::Get().framesDrawnInPart();
        c.make(game);
        auto part = Drawn();
        // Shows that the partial path was really taken; otherwise two whole drawings could be
        // compared and pass.
        EXPECT_EQ(Graphics::Get().framesDrawnInPart(), inPart + 1);
        // Forces a whole drawing of the same, unadvanced scene.
        Graphics::Get().InvalidateFrame();
        auto whole = Drawn();
        EXPECT_TRUE(part == whole) << Psnr(part, whole) << " dB";
    }
}

TEST(FrameSkipping, PieceImagesAreRedrawnOnlyWhenTheirLookChanges) {
    GameHarness game;
    Level7(game);
    RenderSystem::RenderFrame(false);
    auto* piece = Pieces().front();
    auto* object = piece->gameObject();
    int redraws = piece->imageRedraws();
    // An image must exist by now, or the unchanged count after the move would prove nothing.
    ASSERT_GT(redraws, 0);

    object->localPosition.x += 0.37f;  // a move: the image is copied elsewhere
    RenderSystem::RenderFrame(false);
    EXPECT_EQ(piece->imageRedraws(), redraws);

    object->localScale = glm::vec3(1.5f);  // a new look in output pixels
    RenderSystem::RenderFrame(false);
    EXPECT_EQ(piece->imageRedraws(), redraws + 1);

    engine::Application::Get().Resize(1080, 1920);  // a larger output
    RenderSystem::RenderFrame(false);
    // The count is cumulative: one redraw for the scale and one for the output size.
    EXPECT_EQ(piece->imageRedraws(), redraws + 2);
}

}  // namespace
