/*
 * Plays one text in a new GameHarness and reports the outcome as a string, empty when nothing went
 * wrong. The text is filtered, loaded and then stepped frame by frame, and a standard exception on
 * the way becomes the report.
 */
#include "ScriptOracle.h"

#include "engine/app/Application.h"
#include "engine/app/ScriptRunner.h"
#include "support/GameHarness.h"

#include <sstream>

namespace {

// Ends a script that waits or runs long; reaching the limit is no failure.
constexpr int kMaxFrames = 120;

// An indented screenshot line goes too, since reading the first word skips leading blanks.
std::string WithoutScreenshots(std::string_view text) {
    std::string out;
    std::istringstream in{std::string(text)};
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string first;
        words >> first;
        out += first == "screenshot" ? "" : line;  // the line stays, empty, so numbers hold
        out += '\n';
    }
    return out;
}

}  // namespace

std::string CheckScriptText(std::string_view text) {
    static const std::string kName = "fuzzed.txt";
    try {
        GameHarness harness;
        engine::ScriptRunner runner;
        std::string error;
        if (!runner.Load(WithoutScreenshots(text), kName, error))
            return error.rfind(kName, 0) == 0 ? "" : "a refusal that does not begin with the script's name: " + error;
        for (int i = 0; i < kMaxFrames && !runner.finished(); ++i) {
            runner.Tick();
            engine::Application::Get().Frame();
        }
    } catch (const std::exception& e) {
        return std::string("threw past the runner: ") + e.what();
    }
    return "";
}
