#pragma once
#include "core/SceneSingleton.h"

#include <cstdint>
#include <string>
#include <vector>

// Local reminder notifications, on the engine's schedule (engine/notifications):
// kept in storage, shown through the desktop's notification service when
// their time comes by the wall clock, while the game runs in the background.
class NotificationManager : public SceneSingleton<NotificationManager> {
public:
    static constexpr const char* kChannelId = "channel_id";
    // A notification's identifier is its badge number plus this.
    static constexpr int kIdBase = 1000;

    struct Scheduled {
        int badgeNumber = 0;
        std::string alertText;
        std::string alertAction;
        int64_t fireAtMs = 0;  // engine::Clock::NowMs() time
    };
    void RegisterNotification();
    void ScheduleNotification(int timeFromNow, const std::string& alertText, const std::string& alertAction,
                              int badgeNumber);
    void UnscheduleNotification();
    // What is scheduled and not yet shown, as kept in storage.
    std::vector<Scheduled> pending() const;
    bool registered() const { return registered_; }

private:
    bool registered_ = false;
};
