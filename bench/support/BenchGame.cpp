/*
 * Runs the program's registered benchmarks against one shared harness, returning 1 before running
 * anything if an argument is left unrecognised.
 */
#include "BenchGame.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {
std::unique_ptr<GameHarness> harness;
}  // namespace

GameHarness& Game() {
    if (!harness) harness = std::make_unique<GameHarness>();
    return *harness;
}

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    harness.reset();
    benchmark::Shutdown();
    return 0;
}
