/*
 * Starts a program with posix_spawn, its stdout and stderr going into one file, and follows it by
 * polling. The pid is stored only when the spawn succeeds, and the exit code once the child is
 * reaped; together they decide whether signalling, waiting and the killing destructor still touch
 * the pid. Once the child is reaped its pid may belong to another process, so nothing is sent to
 * it from then on.
 */
#include "support/ChildProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

std::chrono::milliseconds Poll() { return std::chrono::milliseconds(20); }

Clock::time_point Deadline(double seconds) {
    return Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const std::string& outputFile,
                           const std::vector<std::string>& env) {
    std::vector<std::string> envStrings;
    for (char** e = environ; *e; ++e) envStrings.emplace_back(*e);
    envStrings.insert(envStrings.end(), env.begin(), env.end());
    std::vector<char*> envp, args;
    // The pointers are taken after the last insertion, because a growing vector would move the
    // strings and leave them dangling.
    for (auto& s : envStrings) envp.push_back(s.data());
    envp.push_back(nullptr);
    std::vector<std::string> argStrings = argv;
    for (auto& s : argStrings) args.push_back(s.data());
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Must follow the open: stderr then shares stdout's file offset, so the two streams do not
    // overwrite each other.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = -1;
    if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envp.data()) == 0) pid_ = pid;
    posix_spawn_file_actions_destroy(&actions);
}

ChildProcess::~ChildProcess() {
    if (pid_ > 0 && !exit_) {
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
}

void ChildProcess::Signal(int signo) {
    if (pid_ > 0 && !exit_) ::kill(pid_, signo);
}

std::optional<int> ChildProcess::WaitForExit(double seconds) {
    if (exit_ || pid_ <= 0) return exit_;
    auto until = Deadline(seconds);
    // Checks once before looking at the time, so zero seconds is a plain poll.
    do {
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            // A child ended by SIGKILL (9) gives 137. Storing the code makes later calls return it
            // at once.
            exit_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            return exit_;
        }
        std::this_thread::sleep_for(Poll());
    } while (Clock::now() < until);
    return std::nullopt;
}

std::string ChildProcess::ReadAll(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool ChildProcess::WaitForText(const std::string& file, const std::string& text, double seconds) {
    auto until = Deadline(seconds);
    do {
        if (ReadAll(file).find(text) != std::string::npos) return true;
        std::this_thread::sleep_for(Poll());
    } while (Clock::now() < until);
    return false;
}
