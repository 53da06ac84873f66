/*
 * Sets up the process once and reacts to the application's pause and resume. The first instance to
 * wake survives scene loads, and a static flag makes later ones remove themselves. Going to the
 * background schedules the reminder series and announces GameHide; coming back cancels the series
 * and announces GameShow.
 */
#include "startup/GamePrepare.h"

#include "core/TTEventDispatcher.h"
#include "core/Utils.h"
#include "engine/app/Application.h"
#include "engine/i18n/Localization.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "progression/AppConstant.h"
#include "services/AppsMan.h"
#include "services/NativeCallBack.h"
#include "services/NotificationManager.h"

void GamePrepare::Awake() {
    if (_inited) {
        engine::GameObject::Destroy(gameObject());  // a later load of the first scene
        return;
    }
    _inited = true;
    instance = this;
    engine::GameObject::DontDestroyOnLoad(gameObject());
    auto* receiver = engine::GameObject::Create("NativeCallBack");
    receiver->AddComponent<NativeCallBack>();
    engine::GameObject::DontDestroyOnLoad(receiver);
    AppsMan::Instance()->Init();
    // Clears reminders still pending from an earlier run, since the player is now in the game.
    NotificationManager::Instance()->UnscheduleNotification();

    auto& app = engine::Application::Get();
    // Goes through the static pointer rather than this, so a hook that fires after OnDestroy does
    // nothing.
    app.onFocus = [](bool focus) {
        if (instance) instance->OnApplicationFocus(focus);
    };
    app.onPause = [](bool paused) {
        if (instance) instance->OnApplicationPause(paused);
    };
}

void GamePrepare::OnDestroy() {
    // A duplicate removed in Awake also ends here and must not reset the state of the kept
    // instance.
    if (instance != this) return;
    // The kept object goes only when the whole world is torn down: the next
    // first scene then sets the process up again.
    instance = nullptr;
    _inited = false;
}

void GamePrepare::OnApplicationFocus(bool focus) {
    engine::Log::Info(std::string("OnApplicationFocus:") + (focus ? "True" : "False"));
}

void GamePrepare::OnApplicationPause(bool paused) {
    engine::Log::Info(std::string("OnApplicationPause:") + (paused ? "True" : "False"));
    // Ignores a repeated state, so one pause does not schedule the series twice.
    if (paused == mPaused) return;
    mPaused = paused;
    if (paused) {
        ScheduleReminders();
        TTEventDispatcher::Instance()->DispatchEvent(AppConstant::GameHide);
        AppsMan::Instance()->FlushTrackLog();
    } else {
        NotificationManager::Instance()->UnscheduleNotification();
        TTEventDispatcher::Instance()->DispatchEvent(AppConstant::GameShow);
    }
}

void GamePrepare::OnApplicationQuit() { engine::Log::Info("OnApplicationQuit"); }

void GamePrepare::ScheduleReminders() {
    auto* n = NotificationManager::Instance();
    std::string title = engine::Localization::Get("app_name");
    // Entry 10 stands for 15 days: a delay of 1296000 seconds, text noti_tips5 and id 11. The six
    // texts start over at entries 6 and 12.
    for (int i = 0; i < 13; ++i) {
        int delay = static_cast<int>(kReminderDays[i] * 86400.0);
        std::string text = engine::Localization::Get("noti_tips" + std::to_string(i % 6 + 1));
        n->ScheduleNotification(delay, text, title, i + 1);
    }
}
