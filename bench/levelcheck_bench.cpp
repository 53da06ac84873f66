// The level checker's speed: random attempts simulated per second on one core,
// on shipped levels from one line and one piece to four lines and four plots.
#include "levelcheck/BoardSimulation.h"
#include "levelcheck/LevelChecker.h"
#include "levelcheck/RandomPlayer.h"
#include "progression/ConfigMan.h"
#include "support/GameHarness.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

void RandomAttempts(benchmark::State& state) {
    static std::unique_ptr<GameHarness> game = std::make_unique<GameHarness>();
    int id = static_cast<int>(state.range(0));
    LevelLayout layout = LevelChecker::LoadLayout(id);
    int lines = static_cast<int>(ConfigMan::Instance()->levelConfigs.at(id - 1)->lineHints.size());
    BoardSimulation board(layout);
    RandomPlayer player(1);
    int wins = 0;
    for (auto _ : state) wins += player.Attempt(board, lines) ? 1 : 0;
    benchmark::DoNotOptimize(wins);
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(std::to_string(lines) + (lines == 1 ? " line, " : " lines, ") + std::to_string(layout.pieces.size()) +
                   (layout.pieces.size() == 1 ? " piece" : " pieces"));
}
// 1: first cut; 30: four plots; 51: three lines; 101: four plots, four lines; 120: the last level.
BENCHMARK(RandomAttempts)->Arg(1)->Arg(30)->Arg(51)->Arg(101)->Arg(120)->Unit(benchmark::kMicrosecond);

// The whole check of one level as the checker runs it (3000 attempts).
void CheckOneLevel(benchmark::State& state) {
    static std::unique_ptr<GameHarness> game = std::make_unique<GameHarness>();
    int id = static_cast<int>(state.range(0));
    LevelLayout layout = LevelChecker::LoadLayout(id);
    const LevelConfig& config = *ConfigMan::Instance()->levelConfigs.at(id - 1);
    for (auto _ : state) benchmark::DoNotOptimize(LevelChecker::Check(config, layout, {}).winShare);
}
BENCHMARK(CheckOneLevel)->Arg(75)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
