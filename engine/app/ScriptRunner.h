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
    static void AddCommand(const std::string& name, Command command);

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
        std::string rest;
    };
    bool Execute(const Line& line);  // false: it waits for more frames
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
