#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace engine {

// The engine's log: information, warning, error. Lines go to the console and,
// once a folder is set, to a file there. Scripted sessions look lines up.
class Log {
public:
    static void Info(std::string_view line);
    static void Warning(std::string_view line);
    static void Error(std::string_view line);

    static void OpenFile(const std::string& path);
    static void SetConsoleLevelQuiet(bool quiet);
    // Every line ever written in this run, for `expect-log`.
    static bool HasLineContaining(std::string_view text);
    static void ClearHistory();
};

}  // namespace engine
