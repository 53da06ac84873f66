/*
 * Starts a dbus-daemon on a socket in a temporary folder, points this process's environment at it
 * and, if asked, starts the Python notification server on that bus. Each child counts as up once a
 * marker appears in its output file. If a child does not come up, the constructor records the
 * problem and returns, while a folder that cannot be made throws.
 */
#include "support/NotificationBus.h"

#include "support/ChildProcess.h"

#include <stdlib.h>

#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

constexpr double kStartSeconds = 15.0;
const std::string kSupport = std::string(VORPANE_SOURCE_DIR) + "/tests/support/";

}  // namespace

NotificationBus::NotificationBus(Service service) {
    // An optional, so that a variable that was unset is unset again and not left empty.
    if (const char* v = ::getenv("DBUS_SESSION_BUS_ADDRESS")) savedAddress_ = v;
    std::string pattern = (fs::temp_directory_path() / "vorpane-bus-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a folder like " + pattern);
    dir_ = pattern;
    std::string daemonOut = (dir_ / "daemon.txt").string();
    // With --nofork the daemon stays our direct child, so killing that child ends the bus.
    daemon_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{"/usr/bin/dbus-daemon", "--config-file=" + kSupport + "private-session-bus.conf",
                                 "--address=unix:path=" + (dir_ / "bus").string(), "--nofork", "--print-address"},
        daemonOut);
    // The newline shows that the printed address is complete, not half written.
    if (!daemon_->started() || !ChildProcess::WaitForText(daemonOut, "\n", kStartSeconds)) {
        problem_ = "dbus-daemon did not start: " + ChildProcess::ReadAll(daemonOut);
        return;
    }
    // Extraction stops at whitespace, which drops the newline.
    std::istringstream(ChildProcess::ReadAll(daemonOut)) >> address_;
    ::setenv("DBUS_SESSION_BUS_ADDRESS", address_.c_str(), 1);
    if (service == Service::None) return;
    std::string serverOut = (dir_ / "server.txt").string();
    server_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{"/usr/bin/python3", "-B", kSupport + "fake_notification_server.py", address_,
                                 (dir_ / "notices.jsonl").string(), "120"},
        serverOut);
    if (!server_->started() || !ChildProcess::WaitForText(serverOut, "ready", kStartSeconds))
        problem_ = "the stand-in notification service did not start: " + ChildProcess::ReadAll(serverOut);
}

NotificationBus::~NotificationBus() {
    // The server goes before the bus it is connected to, and both before their folder is removed.
    server_.reset();
    daemon_.reset();
    if (savedAddress_) ::setenv("DBUS_SESSION_BUS_ADDRESS", savedAddress_->c_str(), 1);
    else ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    std::error_code ec;
    fs::remove_all(dir_, ec);
}

std::vector<std::string> NotificationBus::Notices() const {
    std::vector<std::string> out;
    // A file not yet written reads as empty text and gives no notices.
    std::istringstream lines(ChildProcess::ReadAll((dir_ / "notices.jsonl").string()));
    for (std::string line; std::getline(lines, line);)
        if (!line.empty()) out.push_back(line);
    return out;
}
