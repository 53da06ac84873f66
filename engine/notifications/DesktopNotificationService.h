#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

struct NotificationServiceFunctions;

// The freedesktop notification service (org.freedesktop.Notifications) on the
// user's session bus, through GIO. Nothing is loaded or connected before the
// first Show; every call is asynchronous and answers from Pump, on the main
// thread. A service found missing stays missing for the run, logged once.
class DesktopNotificationService {
public:
    struct Notice {
        std::string appName;
        std::string desktopEntry;  // the .desktop file's id, for the shell's icon; may be empty
        std::string summary;
        std::string body;
        int urgency = 1;  // 0 low, 1 normal, 2 critical
    };
    // `shown`: the service took it (`detail` its id there); else why not.
    using Done = std::function<void(bool shown, const std::string& detail)>;

    // How long one call may wait for the service's answer.
    static constexpr int kCallTimeoutMs = 5000;

    static DesktopNotificationService& Get();

    void Show(Notice notice, Done done);
    // Runs the answers that have come, without waiting for any.
    void Pump();
    // A connection or a call still waits for its answer.
    bool waiting() const { return waiting_ > 0 || stale_ > 0; }
    // Why nothing can be shown, once that is known; empty otherwise.
    const std::string& absence() const { return absence_; }
    // Forgets the connection and what was learnt of the service (tests, another bus).
    void Reset();

private:
    enum class State { Unknown, Connecting, Connected, Absent };
    struct Call;
    void Connect();
    void Send(Notice notice, Done done);
    void MarkAbsent(const std::string& why);
    static void OnConnected(void* source, void* result, void* data);
    static void OnAnswered(void* source, void* result, void* data);

    const NotificationServiceFunctions* api_ = nullptr;
    void* connection_ = nullptr;  // GDBusConnection
    State state_ = State::Unknown;
    std::string absence_;
    std::vector<std::pair<Notice, Done>> queued_;  // while connecting
    unsigned generation_ = 0;  // answers to calls from before a Reset are dropped
    int waiting_ = 0, stale_ = 0;
};

}  // namespace engine
