#pragma once
#include "engine/scene/Component.h"

// The first scene's start-up object: one-time process set-up, and the pause,
// focus and quit hooks of the application.
class GamePrepare : public engine::Component {
public:
    static inline bool _inited = false;
    static inline GamePrepare* instance = nullptr;
    bool mPaused = false;

    void Awake() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool focus);
    void OnApplicationPause(bool paused);
    // The application's quit hook (GameBoot): on every orderly exit, whatever
    // scene the run reached.
    static void OnApplicationQuit();
    // The reminder series, one notification per entry, in days.
    static constexpr int kReminderDays[13] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 15, 20, 30};
    static void ScheduleReminders();
};
