/*
 * Turns reminders given as seconds from now and a badge number into entries on the engine's
 * schedule, and reads them back in the same terms. All of them go to the one channel that
 * RegisterNotification sets up.
 */
#include "services/NotificationManager.h"

#include "engine/log/Log.h"
#include "engine/notifications/LocalNotifications.h"
#include "engine/time/Clock.h"
#include "progression/AppConstant.h"

using engine::LocalNotifications;

void NotificationManager::RegisterNotification() {
    auto& notifications = LocalNotifications::Get();
    notifications.SetApplication(AppConstant::CurrentGameName, AppConstant::AppId);
    notifications.RegisterChannel(
        {kChannelId, "Default Channel", "Generic notifications", LocalNotifications::kDefaultImportance});
    registered_ = true;
    engine::Log::Info(std::string("RegisterNotification:") + kChannelId);
}

void NotificationManager::ScheduleNotification(int timeFromNow, const std::string& alertText,
                                               const std::string& alertAction, int badgeNumber) {
    // Badge 3 gets id 1003; pending() subtracts the same base to give 3 back.
    int id = badgeNumber + kIdBase;
    // Widened before the multiplication: in a 32-bit int, seconds above 2,147,483 would overflow
    // once turned into milliseconds.
    int64_t fireAt = engine::Clock::NowMs() + static_cast<int64_t>(timeFromNow) * 1000;
    if (LocalNotifications::Get().Schedule({id, kChannelId, alertAction, alertText, fireAt}))
        engine::Log::Info("ScheduleNotification:" + std::to_string(timeFromNow) + "," + std::to_string(id));
}

void NotificationManager::UnscheduleNotification() {
    LocalNotifications::Get().CancelAll();
    engine::Log::Info("UnscheduleNotification");
}

std::vector<NotificationManager::Scheduled> NotificationManager::pending() const {
    std::vector<Scheduled> out;
    for (const auto& p : LocalNotifications::Get().pending())
        out.push_back({p.id - kIdBase, p.text, p.title, p.fireAtMs});
    return out;
}
