#include "engine/log/Log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <memory>
#include <vector>

namespace engine {
namespace {

struct LogState {
    std::shared_ptr<spdlog::logger> logger;
    std::vector<std::string> history;

    LogState() {
        auto console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
        logger = std::make_shared<spdlog::logger>("vorpane", console);
        logger->set_pattern("[%H:%M:%S.%e] [%l] %v");
        logger->set_level(spdlog::level::info);
        logger->flush_on(spdlog::level::warn);
    }
};

LogState& State() {
    static LogState state;
    return state;
}

void Write(spdlog::level::level_enum level, std::string_view line) {
    auto& s = State();
    s.history.emplace_back(line);
    s.logger->log(level, "{}", line);
}

}  // namespace

void Log::Info(std::string_view line) { Write(spdlog::level::info, line); }
void Log::Warning(std::string_view line) { Write(spdlog::level::warn, line); }
void Log::Error(std::string_view line) { Write(spdlog::level::err, line); }

void Log::OpenFile(const std::string& path) {
    try {
        auto file = std::make_shared<spdlog::sinks::basic_file_sink_mt>(path, true);
        file->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
        State().logger->sinks().push_back(file);
    } catch (const spdlog::spdlog_ex& e) {
        Warning(std::string("log file not opened: ") + e.what());
    }
}

void Log::SetConsoleLevelQuiet(bool quiet) {
    auto& sinks = State().logger->sinks();
    if (!sinks.empty()) sinks.front()->set_level(quiet ? spdlog::level::warn : spdlog::level::info);
}

bool Log::HasLineContaining(std::string_view text) {
    for (const auto& l : State().history)
        if (l.find(text) != std::string::npos) return true;
    return false;
}

void Log::ClearHistory() { State().history.clear(); }

}  // namespace engine
