#pragma once
#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

// A program started by a test, its output into a file, so the test can signal
// it and wait for it without a shell in between.
class ChildProcess {
public:
    // `env` entries (NAME=VALUE) are added to the test's environment.
    ChildProcess(const std::vector<std::string>& argv, const std::string& outputFile,
                 const std::vector<std::string>& env = {});
    ~ChildProcess();  // a child still running is killed
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    void Signal(int signo);
    // Its exit code once it has ended, 128 + N when signal N killed it;
    // nothing when it is still running after `seconds`.
    std::optional<int> WaitForExit(double seconds);

    // Until `file` holds `text` or `seconds` pass; false on the time limit.
    static bool WaitForText(const std::string& file, const std::string& text, double seconds);
    static std::string ReadAll(const std::string& file);

private:
    pid_t pid_ = -1;
    std::optional<int> exit_;
};
