// Reading outside JSON text: time must grow with the text, not its square.
//   build/bench/json_bench --benchmark_filter=Members
#include "engine/json/Json.h"
#include "profile/PlayerInfoCodec.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// {"k0": 0, "k1": 1, ...}: a stored profile padded with unknown members.
std::string ManyMembers(int n) {
    std::string text = "{\"level\": 3";
    for (int i = 0; i < n; ++i) text += ", \"k" + std::to_string(i) + "\": " + std::to_string(i);
    return text + "}";
}

void ProfileTextMembers(benchmark::State& state) {
    std::string text = ManyMembers(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(PlayerInfoCodec::Read(text));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(ProfileTextMembers)->Arg(20000)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

void ParseJsonMembers(benchmark::State& state) {
    std::string text = ManyMembers(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(engine::ParseJson(text, "bench.json"));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(ParseJsonMembers)->Arg(20000)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
