/*
 * Finds out whether mailto: links have a program to open them. A replaced answer decides first,
 * then headless runs say no, and otherwise xdg-mime is run as a child process and its output read
 * through a pipe. The result is not cached, so each such question starts a new process and blocks
 * until it ends.
 */
#include "engine/native/MailHandler.h"

#include "engine/app/Application.h"
#include "engine/log/Log.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

extern char** environ;

namespace engine {
namespace {

std::function<bool()>& Answer() {
    static std::function<bool()> answer;
    return answer;
}

// The desktop entry xdg-mime names as the default for mailto: links; "" when
// none or when xdg-mime itself is missing. The command line is fixed.
std::string DefaultMailProgram() {
    int out[2];
    // Close-on-exec keeps both pipe ends out of the child; the copy that adddup2 makes on its
    // standard output stays open.
    if (pipe2(out, O_CLOEXEC) != 0) return "";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    char* argv[] = {const_cast<char*>("xdg-mime"), const_cast<char*>("query"), const_cast<char*>("default"),
                    const_cast<char*>("x-scheme-handler/mailto"), nullptr};
    pid_t pid = -1;
    int spawned = posix_spawnp(&pid, "xdg-mime", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // Must precede the reading: read reports the end only once no writer is left, and this copy
    // would keep the loop waiting forever.
    close(out[1]);
    std::string text;
    if (spawned == 0) {
        char buf[512];
        ssize_t n;
        while (text.size() < 4096 && (n = read(out[0], buf, sizeof buf)) > 0) text.append(buf, static_cast<size_t>(n));
    }
    close(out[0]);
    int status = 0;
    // The order avoids waiting for a child that was not started; a started one is reaped here even
    // when it printed nothing.
    if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return "";
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

}  // namespace

bool MailHandler::Available() {
    if (Answer()) return Answer()();
    if (Application::Get().headless()) return false;
    std::string program = DefaultMailProgram();
    Log::Info(program.empty() ? "mail: the desktop has no program for mailto: links"
                              : "mail: mailto: links open with " + program);
    return !program.empty();
}

void MailHandler::SetAnswer(std::function<bool()> answer) { Answer() = std::move(answer); }

}  // namespace engine
