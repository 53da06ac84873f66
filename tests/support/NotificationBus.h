#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ChildProcess;

// A private D-Bus session bus for one test, with the stand-in notification
// service (fake_notification_server.py) on it or nothing; the test's process
// uses it (DBUS_SESSION_BUS_ADDRESS) while this lives. Its folder, the bus and
// the service go with it.
class NotificationBus {
public:
    enum class Service { None, Fake };
    explicit NotificationBus(Service service);
    ~NotificationBus();
    NotificationBus(const NotificationBus&) = delete;
    NotificationBus& operator=(const NotificationBus&) = delete;

    // The bus (and the service asked for) answer; else why not in problem().
    bool ready() const { return problem_.empty(); }
    const std::string& problem() const { return problem_; }
    const std::string& address() const { return address_; }
    // The Notify calls the stand-in answered, one JSON line each.
    std::vector<std::string> Notices() const;

private:
    std::filesystem::path dir_;
    std::string address_, problem_;
    std::optional<std::string> savedAddress_;
    std::unique_ptr<ChildProcess> daemon_, server_;
};
