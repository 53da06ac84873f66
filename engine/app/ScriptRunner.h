#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A scripted session (docs/script-format.md): one command a line, driven from
// the frame loop. Expectations that fail are logged and make the exit code 1.
class ScriptRunner {
public:
    // An extra command: gets the words after the name and the rest of the line;
    // returns false with `error` set when the command fails.
    using Command = std::function<bool(const std::vector<std::string>& args, const std::string& rest, std::string& error)>;
    // Checks a command's words when the script is loaded, so a bad argument
    // stops the run before it starts; false with `error` set.
    using Check = std::function<bool(const std::vector<std::string>& args, std::string& error)>;
    static void AddCommand(const std::string& name, Command command, Check check = nullptr);
    // Called by an extra command while it runs: the script holds until `done`
    // answers true, checked once a frame, for at most kMaxWaitSeconds of game
    // time (then the command fails).
    static void HoldUntil(std::function<bool()> done);

    // The longest `wait` (and draw-line duration), in seconds of game time.
    static constexpr double kMaxWaitSeconds = 3600.0;
    // Touch coordinates, in world units either way.
    static constexpr double kMaxCoordinate = 1e6;
    // The furthest `advance-clock` moves the wall clock either way (ten years).
    static constexpr double kMaxClockSeconds = 10.0 * 365 * 86400;

    // Parses a script; unknown commands and bad arguments are reported with the line.
    bool Load(const std::string& text, const std::string& name, std::string& error);
    bool LoadFile(const std::string& path, std::string& error);
    // Runs commands until one needs game time; call at the start of each frame.
    void Tick();
    bool finished() const { return finished_; }
    int failures() const { return failures_; }

private:
    struct Line {
        int number = 0;
        std::string name;
        std::vector<std::string> args;
        std::vector<double> numbers;  // the arguments of a numeric built-in, checked
        std::string rest;
    };
    bool Execute(const Line& line);  // false: it waits for more frames
    static bool CheckBuiltIn(Line& line, std::string& error);
    void Fail(const Line& line, const std::string& what);

    std::string name_;
    std::vector<Line> lines_;
    size_t pc_ = 0;
    bool finished_ = false;
    int failures_ = 0;
    // A command spanning several frames.
    std::function<bool()> pending_;
};

}  // namespace engine
