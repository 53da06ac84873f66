// Going to the background and back: the pause schedules the thirteen
// reminders (kept in storage once, at the end of its frame) and the resume
// cancels them; each with the frame that follows it. Losing the focus is a
// pause on the desktop, so this runs at every switch to another window.
#include "startup/GamePrepare.h"
#include "support/BenchGame.h"

#include <benchmark/benchmark.h>

namespace {

void BM_PauseAndResume(benchmark::State& state) {
    GameHarness& game = Game();
    game.LoadScene("LoadingScene");
    GamePrepare* prepare = GamePrepare::instance;
    if (!prepare) {
        state.SkipWithError("no GamePrepare in the loading scene");
        return;
    }
    for (auto _ : state) {
        prepare->OnApplicationPause(true);
        game.RunFrames(1);
        prepare->OnApplicationPause(false);
        game.RunFrames(1);
    }
}
BENCHMARK(BM_PauseAndResume)->Unit(benchmark::kMillisecond);

}  // namespace
