#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

// The engine's log: information, warning, error. Lines go to the console and,
// once a file is opened, to that file as they are written (a killed run loses
// none). Scripted sessions look recent lines up.
class Log {
public:
    static void Info(std::string_view line);
    static void Warning(std::string_view line);
    static void Error(std::string_view line);

    // Starts the log file at `path`, keeping the previous run's as `path`.1.
    static void OpenFile(const std::string& path);
    static void Flush();
    static void SetConsoleLevelQuiet(bool quiet);

    // The history `expect-log` searches: the most recent kHistoryLines lines,
    // each cut to kHistoryLineLength characters, so a long run stays small.
    static constexpr size_t kHistoryLines = 4096;
    static constexpr size_t kHistoryLineLength = 1024;
    static bool HasLineContaining(std::string_view text);
    static int CountLinesContaining(std::string_view text);
    static size_t HistorySize();
    static void ClearHistory();
};

}  // namespace engine
