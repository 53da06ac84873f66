#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Local notifications, the desktop's way: the schedule is kept in the
// key-value storage by the end of the frame that changed it (so cancelling at
// the next start clears what a run left),
// and a notification whose time has come by the wall clock (Clock::NowMs, not
// the game's time, which stops while the game is paused) is shown through the
// desktop's notification service while the game runs, also minimised or in
// the background.
class LocalNotifications {
public:
    struct Channel {
        std::string id, name, description;
        int importance = kDefaultImportance;
    };
    struct Pending {
        int id = 0;  // a later one with the same id replaces it
        std::string channel, title, text;
        int64_t fireAtMs = 0;  // Clock::NowMs() time
    };
    static constexpr int kLowImportance = 2;
    static constexpr int kDefaultImportance = 3;
    static constexpr int kHighImportance = 4;
    // The storage key of the schedule: a JSON array of Pending.
    static constexpr const char* kStorageKey = "local_notifications";

    static LocalNotifications& Get();

    // Who the notifications are from, as the desktop shows it.
    void SetApplication(const std::string& name, const std::string& desktopEntry);
    void RegisterChannel(const Channel& channel);
    // False, with a warning, for a channel nobody registered.
    bool Schedule(const Pending& notification);
    void CancelAll();
    const std::vector<Pending>& pending();

    // Once a frame: hands what is due to the desktop. When several are due at
    // once (the machine slept, the clock moved) only the latest is shown.
    void Update();

    // Forgets the schedule read and the channels (tests; another data folder).
    void Reset();

private:
    void Load();
    // Marks the schedule changed: it is written at the next Update, once
    // however many changes a frame made (a pause schedules thirteen).
    void Save();
    void Write();
    void InstallFrameHook();

    std::string appName_ = "Vorpane", desktopEntry_;
    std::vector<Channel> channels_;
    std::vector<Pending> pending_;
    bool loaded_ = false, hooked_ = false, dirty_ = false;
};

}  // namespace engine
