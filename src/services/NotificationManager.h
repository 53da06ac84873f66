#pragma once
#include "core/SceneSingleton.h"

#include <string>
#include <vector>

// Local reminder notifications. Interim: the desktop delivery arrives with the
// notifications work; until then the schedule is recorded (and logged) so the
// reminder series can be checked.
class NotificationManager : public SceneSingleton<NotificationManager> {
public:
    struct Scheduled {
        int timeFromNow = 0;
        std::string alertText;
        std::string alertAction;
        int badgeNumber = 0;
    };
    void RegisterNotification();
    void ScheduleNotification(int timeFromNow, const std::string& alertText, const std::string& alertAction,
                              int badgeNumber);
    void UnscheduleNotification();
    const std::vector<Scheduled>& pending() const { return pending_; }
    bool registered() const { return registered_; }

private:
    std::vector<Scheduled> pending_;
    bool registered_ = false;
};
