// The game scene's own board work: judging the board after the last line, and
// a release on a board of a thousand pieces.
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "game/VorpaneGameScene.h"
#include "levelformat/LevelLayout.h"
#include "progression/GameMan.h"
#include "support/BenchGame.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <stdexcept>

namespace {

constexpr int kVertices = 20;

std::vector<glm::vec2> Oval(glm::vec2 c, glm::vec2 r) {
    std::vector<glm::vec2> p;
    for (int i = 0; i < kVertices; ++i) {
        float a = 6.2831853f * i / kVertices;
        p.push_back(c + glm::vec2(std::cos(a) * r.x, std::sin(a) * r.y));
    }
    return p;
}

VorpaneGameScene* Play(const std::shared_ptr<LevelLayout>& board, int lines) {
    Game();  // a fresh harness resets the run-wide state set below
    auto level = std::make_shared<LevelConfig>();
    level->id = 9100;
    level->layout = board;
    level->lineHints.resize(lines);
    for (auto& h : level->lineHints) h.points = {PointPos::Stored(-3.4f, 4.4f), PointPos::Stored(-3.3f, 4.4f)};
    GameMan::Instance()->TryLevel(level);
    Game().LoadScene("GameScene");
    auto* s = VorpaneGameScene::Instance;
    if (!s->levelLoaded()) throw std::runtime_error("the bench board does not load");
    return s;
}

glm::vec3 Screen(glm::vec2 w) { return glm::vec3(engine::Camera::main()->WorldToScreenPoint(w), 0.f); }

// A released line, as a finger draws it: touch-down, one move (the ray test), lift.
void Release(VorpaneGameScene* s, glm::vec2 a, glm::vec2 b) {
    s->hasTouch = s->OnTouchBegan(Screen(a), 0);
    s->DrawSliceLine(Screen(b));
    s->OnTouchEnd(Screen(b), 0);
}

// 30 round pieces in 5 rows of 6, eight actors on the top and bottom rows; a
// line across the middle row cuts six of them: 36 pieces to judge.
void BM_JudgementInGameScene(benchmark::State& state) {
    auto board = std::make_shared<LevelLayout>();
    auto centre = [](int row, int col) { return glm::vec2(-2.75f + col * 1.1f, -2.2f + row * 1.1f); };
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 6; ++c) board->pieces.push_back(Oval(centre(r, c), {0.5f, 0.5f}));
    for (int i = 0; i < 8; ++i)
        board->actors.push_back({"A" + std::to_string(i), static_cast<PlayerType>(1 + i % 3),
                                 centre(i % 2 ? 4 : 0, i / 2 + (i % 2)), 0.3f});
    auto* s = Play(board, 2);
    Release(s, {-3.6f, 0.01f}, {3.6f, 0.03f});
    Game().RunSeconds(0.2f);  // the slide is over
    if (s->GroundPieces().size() != 36) state.SkipWithError("expected 36 pieces");
    size_t failing = 0;
    for (auto _ : state) {
        auto f = s->FailingPieces();
        failing = f.size();
        benchmark::DoNotOptimize(f.data());
    }
    state.counters["failing"] = static_cast<double>(failing);
}
BENCHMARK(BM_JudgementInGameScene)->Unit(benchmark::kMicrosecond);

// 997 small ovals in 40 rows of 25 below three large pieces carrying a wolf, a
// pig and a tuft; the line runs across one row and cuts its 25 pieces.
std::shared_ptr<LevelLayout> ThousandPieces() {
    auto b = std::make_shared<LevelLayout>();
    for (int r = 0; r < 40 && b->pieces.size() < 997; ++r)
        for (int c = 0; c < 25 && b->pieces.size() < 997; ++c)
            b->pieces.push_back(Oval({-3.216f + c * 0.268f, -3.97f + r * 0.156f}, {0.125f, 0.07f}));
    const PlayerType kinds[] = {PlayerType::Wolf, PlayerType::Pig, PlayerType::Grass};
    for (int i = 0; i < 3; ++i) {
        glm::vec2 c(-2.3f + 2.3f * i, 3.15f);
        b->pieces.push_back(Oval(c, {0.85f, 0.85f}));
        b->actors.push_back({"A" + std::to_string(i), kinds[i], c, kinds[i] == PlayerType::Grass ? 0.22f : 0.32f});
    }
    return b;
}

void BM_ReleaseThousandPieces(benchmark::State& state) {
    static auto board = ThousandPieces();
    const float y = -3.97f + 20 * 0.156f;  // the middle of row 20
    for (auto _ : state) {
        state.PauseTiming();
        auto* s = Play(board, 2);
        state.ResumeTiming();
        Release(s, {-3.6f, y}, {3.6f, y + 0.001f});
        if (s->currentSliceCount != 1) state.SkipWithError("the line did not count");
    }
}
BENCHMARK(BM_ReleaseThousandPieces)->Unit(benchmark::kMicrosecond)->Iterations(40);

// What a release cannot do without on that board: one slide tween per piece.
// The release's own work is the difference.
void BM_SlideTweensThousandPieces(benchmark::State& state) {
    static auto board = ThousandPieces();
    auto* s = Play(board, 2);
    auto pieces = s->GroundPieces();
    for (auto _ : state) {
        for (auto* piece : pieces) {
            engine::Tween move;
            move.MoveBy(piece, glm::vec3(0.f, 0.15f, 0.f), 0.1f);
            engine::Timeline::Get().Play(std::move(move));
        }
        state.PauseTiming();
        engine::Timeline::Get().KillAll();
        state.ResumeTiming();
    }
    state.counters["tweens"] = static_cast<double>(pieces.size());
}
BENCHMARK(BM_SlideTweensThousandPieces)->Unit(benchmark::kMicrosecond)->Iterations(200);

}  // namespace
