// The cost of a log line now that every line is written through to the file
// (a killed run loses none), beside spdlog's buffered file sink for scale.
#include "engine/log/Log.h"

#include <benchmark/benchmark.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/spdlog.h>

#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// A folder of this run, removed when the program ends.
struct BenchFolder {
    fs::path dir = fs::temp_directory_path() / ("vorpane-log-bench-" + std::to_string(::getpid()));
    BenchFolder() { fs::create_directories(dir); }
    ~BenchFolder() { fs::remove_all(dir); }
};

BenchFolder& Folder() {
    static BenchFolder f;
    return f;
}

const std::string kLine = "InitLevelConfig:Vorpane/Prefabs/Levels/Level 07 (a line of the usual length)";

void BM_LogLineWrittenThrough(benchmark::State& state) {
    static bool opened = [] {
        engine::Log::SetConsoleLevelQuiet(true);
        engine::Log::OpenFile((Folder().dir / "vorpane.log").string());
        return true;
    }();
    benchmark::DoNotOptimize(opened);
    for (auto _ : state) engine::Log::Info(kLine);
}
BENCHMARK(BM_LogLineWrittenThrough);

void BM_LogLineBuffered(benchmark::State& state) {
    auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>((Folder().dir / "buffered.log").string(), true);
    spdlog::logger logger("buffered", sink);
    logger.set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
    for (auto _ : state) logger.info("{}", kLine);
}
BENCHMARK(BM_LogLineBuffered);

}  // namespace

BENCHMARK_MAIN();
