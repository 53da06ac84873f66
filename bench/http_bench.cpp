// A frame of the start screen with nothing in flight, and with twenty
// requests waiting on a server that never answers: the transport only polls,
// so the second costs about what the first does. "max_us" is the slowest
// single frame of the run.
#include "engine/http/HttpClient.h"
#include "online/HttpManager.h"
#include "support/BenchGame.h"
#include "support/SilentListener.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

namespace {

void RunFrames(benchmark::State& state, int waiting) {
    GameHarness& game = Game();
    game.LoadScene("StartScene");
    SilentListener silent;
    auto* http = HttpManager::Instance();
    for (int i = 0; i < waiting; ++i) {
        if (i % 2)
            http->DoPost(silent.Url("/p"), "{\"n\":1}", nullptr);
        else
            http->DoGet(silent.Url("/g"), nullptr);
    }
    game.RunFrames(10);  // connected and waiting
    double slowest = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        game.RunFrames(1);
        slowest = std::max(slowest, std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["max_us"] = slowest;
    state.counters["in_flight"] = static_cast<double>(engine::HttpClient::Get().InFlight());
}

void BM_FrameNothingInFlight(benchmark::State& state) { RunFrames(state, 0); }
void BM_FrameTwentyWaitingOnASilentServer(benchmark::State& state) { RunFrames(state, 20); }
BENCHMARK(BM_FrameNothingInFlight)->Unit(benchmark::kMicrosecond)->Iterations(2000);
BENCHMARK(BM_FrameTwentyWaitingOnASilentServer)->Unit(benchmark::kMicrosecond)->Iterations(2000);

}  // namespace
