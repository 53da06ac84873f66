/*
 * Sends each log line to two places: a bounded history in memory, guarded by its own mutex, and a
 * spdlog logger that passes it to its sinks. The logger starts with the console sink alone, and
 * opening a file adds another behind it, so later lines reach both. The lookups read just the
 * history, which is filled before the logger's levels are applied.
 */
#include "engine/log/Log.h"

#include "engine/log/LogFileSink.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <deque>
#include <memory>
#include <mutex>

namespace engine {
namespace {

struct LogState {
    std::shared_ptr<spdlog::logger> logger;
    std::mutex historyMutex;
    std::deque<std::string> history;  // the most recent lines, oldest first

    LogState() {
        auto console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
        logger = std::make_shared<spdlog::logger>("vorpane", console);
        logger->set_pattern("[%H:%M:%S.%e] [%l] %v");
        logger->set_level(spdlog::level::info);
        logger->flush_on(spdlog::level::warn);
    }
};

LogState& State() {
    // Built by the first caller, so logging works from the start-up code of other files too.
    static LogState state;
    return state;
}

void Write(spdlog::level::level_enum level, std::string_view line) {
    auto& s = State();
    {
        // Held for the history only; the sinks then write without blocking a lookup.
        std::lock_guard lock(s.historyMutex);
        s.history.emplace_back(line.substr(0, Log::kHistoryLineLength));
        if (s.history.size() > Log::kHistoryLines) s.history.pop_front();
    }
    // The line goes in as an argument, so braces in it are printed and not parsed as a format.
    s.logger->log(level, "{}", line);
}

}  // namespace

void Log::Info(std::string_view line) { Write(spdlog::level::info, line); }
void Log::Warning(std::string_view line) { Write(spdlog::level::warn, line); }
void Log::Error(std::string_view line) { Write(spdlog::level::err, line); }

void Log::OpenFile(const std::string& path) {
    std::string error;
    auto file = LogFileSink::Open(path, error);
    if (!file) {
        Warning("log file not opened: " + error);
        return;
    }
    file->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
    State().logger->sinks().push_back(file);
}

void Log::Flush() { State().logger->flush(); }

void Log::SetConsoleLevelQuiet(bool quiet) {
    auto& sinks = State().logger->sinks();
    // The console is the front sink because OpenFile appends; a file keeps its own level.
    if (!sinks.empty()) sinks.front()->set_level(quiet ? spdlog::level::warn : spdlog::level::info);
}

bool Log::HasLineContaining(std::string_view text) { return CountLinesContaining(text) > 0; }

int Log::CountLinesContaining(std::string_view text) {
    auto& s = State();
    std::lock_guard lock(s.historyMutex);
    int n = 0;
    for (const auto& l : s.history)
        if (l.find(text) != std::string::npos) ++n;
    return n;
}

size_t Log::HistorySize() {
    auto& s = State();
    std::lock_guard lock(s.historyMutex);
    return s.history.size();
}

void Log::ClearHistory() {
    auto& s = State();
    std::lock_guard lock(s.historyMutex);
    s.history.clear();
}

}  // namespace engine
