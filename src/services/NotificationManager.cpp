#include "services/NotificationManager.h"

#include "engine/log/Log.h"

void NotificationManager::RegisterNotification() {
    registered_ = true;
    engine::Log::Info("RegisterNotification:channel_id");
}

void NotificationManager::ScheduleNotification(int timeFromNow, const std::string& alertText,
                                               const std::string& alertAction, int badgeNumber) {
    pending_.push_back({timeFromNow, alertText, alertAction, badgeNumber});
    engine::Log::Info("ScheduleNotification:" + std::to_string(timeFromNow) + "," + std::to_string(badgeNumber + 1000));
}

void NotificationManager::UnscheduleNotification() { pending_.clear(); }
