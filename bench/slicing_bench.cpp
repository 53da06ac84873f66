// Cutting and drawing costs: the kit alone, a release in the game scene, and a
// frame of the game scene while a line is drawn.
#include "engine/app/Application.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderers.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/slicing/Sliceable2D.h"
#include "engine/slicing/Slicer.h"
#include "engine/tween/Tween.h"
#include "game/VorpaneGameScene.h"
#include "levelformat/LevelLayout.h"
#include "progression/GameMan.h"
#include "support/BenchGame.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <memory>
#include <stdexcept>

namespace {

constexpr int kRows = 5, kCols = 6, kVertices = 20;

std::vector<glm::vec2> RoundPiece(glm::vec2 c, float r) {
    std::vector<glm::vec2> p;
    for (int i = 0; i < kVertices; ++i) {
        float a = 6.2831853f * i / kVertices;
        p.push_back(c + glm::vec2(std::cos(a), std::sin(a)) * r);
    }
    return p;
}

glm::vec2 GridCentre(int row, int col) { return {-2.75f + col * 1.1f, -2.2f + row * 1.1f}; }

// A board of rows x cols round pieces across the screen's width; with an odd
// number of rows the segment kA-kB crosses the middle one.
struct Board {
    int rows = kRows, cols = kCols;
    float spacing() const { return 6.6f / cols; }
    glm::vec2 Centre(int row, int col) const {
        return {-3.3f + spacing() * (col + 0.5f), (row - (rows - 1) * 0.5f) * spacing()};
    }
    float radius() const { return spacing() * 0.4545f; }
    int id() const { return 9100 + rows * cols; }
};

// 30 pieces of 20 vertices; the segment y = 0.01 crosses the six of the middle row.
const glm::vec2 kA{-3.6f, 0.01f}, kB{3.6f, 0.03f};

// A board as level data (30 pieces unless told), played in the real game
// scene: eight actors on the top and bottom rows, clear of the cut.
void PlayBoard(Board shape = {}) {
    Game();  // first: making the harness resets the run-wide state the level is set in
    static std::map<int, std::shared_ptr<LevelLayout>> boards;
    auto& board = boards[shape.id()];
    if (!board) {
        board = std::make_shared<LevelLayout>();
        bool roomy = shape.radius() >= 0.5f;
        for (int r = 0; r < shape.rows; ++r)
            for (int c = 0; c < shape.cols; ++c)
                if (roomy || r < shape.rows - 1 || c < shape.cols - 1)
                    board->pieces.push_back(RoundPiece(shape.Centre(r, c), shape.radius()));
        if (roomy) {
            for (int i = 0; i < 8; ++i)
                board->actors.push_back({"A" + std::to_string(i), static_cast<PlayerType>(1 + i % 3),
                                         shape.Centre(i % 2 ? shape.rows - 1 : 0, i / 2 + (i % 2)), 0.3f});
        } else {
            // Actors need room on their piece: the small pieces carry none, one
            // larger piece above them (in place of the last small one) a pig.
            board->pieces.push_back(RoundPiece({2.6f, 3.3f}, 0.6f));
            board->actors.push_back({"A0", PlayerType::Pig, {2.6f, 3.3f}, 0.3f});
        }
    }
    auto level = std::make_shared<LevelConfig>();
    level->id = shape.id();
    level->layout = board;
    level->lineHints.resize(3);
    for (auto& h : level->lineHints) h.points = {PointPos::Stored(-3.4f, 4.4f), PointPos::Stored(-3.3f, 4.4f)};
    GameMan::Instance()->TryLevel(level);
    Game().LoadScene("GameScene");
    if (!VorpaneGameScene::Instance->levelLoaded()) throw std::runtime_error("the bench board does not load");
}

glm::vec3 Screen(glm::vec2 w) { return glm::vec3(engine::Camera::main()->WorldToScreenPoint(w), 0.f); }

void BM_CutBoardOfThirtyPieces(benchmark::State& state) {
    Game();
    for (auto _ : state) {
        state.PauseTiming();
        engine::SceneManager::Get().UnloadAll();
        auto* ground = engine::GameObject::Create("ndGround");
        std::vector<engine::GameObject*> pieces;
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kCols; ++c) {
                auto* g = engine::GameObject::Create("P", ground);
                g->AddComponent<engine::PolygonCollider2D>()->points = RoundPiece(GridCentre(r, c), 0.5f);
                g->AddComponent<engine::Sliceable2D>();
                pieces.push_back(g);
            }
        state.ResumeTiming();
        auto slices = engine::Slicer::SliceAll(kA, kB, pieces);
        if (slices.cut.size() != 6) state.SkipWithError("expected six pieces cut");
        benchmark::DoNotOptimize(slices.pieces.data());
    }
}
BENCHMARK(BM_CutBoardOfThirtyPieces)->Unit(benchmark::kMicrosecond);

void BM_CutConcaveComb(benchmark::State& state) {
    // 50 teeth: 201 vertices; the segment crosses every tooth.
    const int teeth = 50;
    std::vector<glm::vec2> comb = {{0, -1}, {teeth * 0.1f - 0.05f, -1}};
    for (int t = teeth - 1; t >= 0; --t) {
        float x0 = t * 0.1f, x1 = x0 + 0.05f;
        comb.insert(comb.end(), {{x1, 0}, {x1, 2}, {x0, 2}, {x0, 0}});
    }
    comb.pop_back();
    size_t regions = 0;
    for (auto _ : state) {
        auto r = engine::Slicer::CutPolygon(comb, {-0.5f, 1.f}, {teeth * 0.1f + 0.5f, 1.1f});
        regions = r.size();
        benchmark::DoNotOptimize(r.data());
    }
    state.counters["vertices"] = static_cast<double>(comb.size());
    state.counters["regions"] = static_cast<double>(regions);
}
BENCHMARK(BM_CutConcaveComb)->Unit(benchmark::kMicrosecond);

void BM_CutPolygon(benchmark::State& state) {
    // One cut straight through a round piece of many vertices: the cost should
    // grow with the vertices, not faster.
    const int n = static_cast<int>(state.range(0));
    std::vector<glm::vec2> round;
    for (int i = 0; i < n; ++i) {
        float a = 6.2831853f * i / n;
        round.push_back({2.f * std::cos(a), 2.f * std::sin(a)});
    }
    size_t regions = 0;
    for (auto _ : state) {
        auto r = engine::Slicer::CutPolygon(round, {-3.f, 0.013f}, {3.f, 0.031f});
        regions = r.size();
        benchmark::DoNotOptimize(r.data());
    }
    if (regions != 2) state.SkipWithError("expected two regions");
    state.counters["vertices"] = n;
}
BENCHMARK(BM_CutPolygon)->Arg(2000)->Arg(20000)->Unit(benchmark::kMicrosecond);

void BM_ReleaseInGameScene(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        PlayBoard();
        auto* s = VorpaneGameScene::Instance;
        state.ResumeTiming();
        // Touch-down, the ray test of a move, then the release: cut and separation set-up.
        s->hasTouch = s->OnTouchBegan(Screen(kA), 0);
        s->DrawSliceLine(Screen(kB));
        s->OnTouchEnd(Screen(kB), 0);
        if (s->currentSliceCount != 1) state.SkipWithError("the line did not count");
    }
}
BENCHMARK(BM_ReleaseInGameScene)->Unit(benchmark::kMicrosecond);

void FrameWhileDrawing(benchmark::State& state, bool render) {
    PlayBoard();
    auto& in = engine::Input::Get();
    in.FeedDown(0, Screen(kA));
    Game().RunFrames(1);
    // Pictures load on first use; the frames measured are the ones after.
    if (render) engine::RenderSystem::RenderFrame(false);
    int i = 0;
    for (auto _ : state) {
        float t = (i++ % 100) / 100.f;
        in.FeedMove(0, Screen({kA.x + 7.f * t, 0.4f + 2.f * t}));
        engine::Application::Get().Frame();
        if (render) engine::RenderSystem::RenderFrame(false);
    }
    in.FeedUp(0, Screen(kA));
    Game().RunFrames(2);
}
void BM_FrameWhileDrawing(benchmark::State& state) { FrameWhileDrawing(state, false); }
void BM_FrameWhileDrawingWithRender(benchmark::State& state) { FrameWhileDrawing(state, true); }
BENCHMARK(BM_FrameWhileDrawing)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameWhileDrawingWithRender)->Unit(benchmark::kMicrosecond);

// The frame drawn right after a line cut the middle row of a board of
// state.range(0) pieces: the cut pieces are new, the rest were drawn before.
void BM_FrameAfterCut(benchmark::State& state) {
    Board board;
    if (state.range(0) == 300) board = {15, 20};
    auto& in = engine::Input::Get();
    int cut = 0;
    for (auto _ : state) {
        state.PauseTiming();
        PlayBoard(board);
        // The last iteration's release came just before this screen change,
        // which refuses presses for a double click's time: this one is fresh.
        in.Reset();
        engine::RenderSystem::RenderFrame(false);
        in.FeedDown(0, Screen(kA));
        Game().RunFrames(1);
        in.FeedMove(0, Screen(kB));
        Game().RunFrames(1);
        engine::RenderSystem::RenderFrame(false);
        in.FeedUp(0, Screen(kB));
        state.ResumeTiming();
        engine::Application::Get().Frame();  // the release cuts
        engine::RenderSystem::RenderFrame(false);
        state.PauseTiming();
        cut += VorpaneGameScene::Instance->currentSliceCount;
        state.ResumeTiming();
    }
    if (cut != static_cast<int>(state.iterations())) state.SkipWithError("the line did not cut");
    state.counters["pieces"] = board.rows * board.cols;
}
BENCHMARK(BM_FrameAfterCut)->Arg(30)->Arg(300)->Unit(benchmark::kMicrosecond);

}  // namespace
