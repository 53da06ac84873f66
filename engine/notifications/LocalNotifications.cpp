/*
 * Keeps a list of timed notices in memory, mirrors it to the key-value storage as JSON and hands
 * due ones to the desktop service. Schedule and CancelAll read the stored list, change it and only
 * mark it dirty; the frame hook they install calls Update, which writes the list and then looks
 * for due entries. Channels are not stored, so each run must register them before Schedule can
 * name one.
 */
#include "engine/notifications/LocalNotifications.h"

#include "engine/app/Application.h"
#include "engine/json/Json.h"
#include "engine/log/Log.h"
#include "engine/notifications/DesktopNotificationService.h"
#include "engine/storage/KeyValueStorage.h"
#include "engine/time/Clock.h"

#include <algorithm>

namespace engine {
namespace {

// An entry counts only when each field is there with the right type. On false, out may be half
// filled, so the caller must drop it.
bool ReadPending(const Json& j, LocalNotifications::Pending& out) {
    if (!j.is_object()) return false;
    auto text = [&](const char* key, std::string& v) {
        if (!j.contains(key) || !j[key].is_string()) return false;
        v = j[key].get<std::string>();
        return true;
    };
    if (!j.contains("id") || !JsonInt(j["id"], out.id)) return false;
    // Tested as an integer first: get would throw on a string and silently cut a fraction.
    if (!j.contains("fireAt") || !j["fireAt"].is_number_integer()) return false;
    out.fireAtMs = j["fireAt"].get<int64_t>();
    return text("channel", out.channel) && text("title", out.title) && text("text", out.text);
}

// Importance 2 and below gives urgency 0 (low); 3, 4 and above give 1 (normal). Critical is never
// sent.
int Urgency(int importance) { return importance <= LocalNotifications::kLowImportance ? 0 : 1; }

}  // namespace

// Never deleted, so the frame hook cannot meet a destroyed object while the program exits.
LocalNotifications& LocalNotifications::Get() {
    static auto* notifications = new LocalNotifications;
    return *notifications;
}

void LocalNotifications::SetApplication(const std::string& name, const std::string& desktopEntry) {
    appName_ = name;
    desktopEntry_ = desktopEntry;
}

// A channel with a known id replaces the old one. Pending entries hold just the id, so a changed
// importance also applies to those already scheduled.
void LocalNotifications::RegisterChannel(const Channel& channel) {
    auto same = [&](const Channel& c) { return c.id == channel.id; };
    channels_.erase(std::remove_if(channels_.begin(), channels_.end(), same), channels_.end());
    channels_.push_back(channel);
}

bool LocalNotifications::Schedule(const Pending& notification) {
    auto channel = std::find_if(channels_.begin(), channels_.end(),
                                [&](const Channel& c) { return c.id == notification.channel; });
    if (channel == channels_.end()) {
        Log::Warning("local notification " + std::to_string(notification.id) + ": no channel " +
                     notification.channel + " is registered; not scheduled");
        return false;
    }
    // Must come before the change: a first Load after it would clear pending_ and lose the new
    // entry.
    Load();
    auto same = [&](const Pending& p) { return p.id == notification.id; };
    pending_.erase(std::remove_if(pending_.begin(), pending_.end(), same), pending_.end());
    pending_.push_back(notification);
    Save();
    InstallFrameHook();
    return true;
}

void LocalNotifications::CancelAll() {
    // Marks the list as read, so a later call does not bring the cancelled entries back from the
    // storage before Write has deleted the key.
    Load();
    pending_.clear();
    Save();
    InstallFrameHook();
}

const std::vector<LocalNotifications::Pending>& LocalNotifications::pending() {
    Load();
    return pending_;
}

void LocalNotifications::Update() {
    DesktopNotificationService::Get().Pump();
    // Comes before the early return below, because a cancelled schedule is empty and its key still
    // has to be deleted.
    if (dirty_) Write();
    if (!loaded_ || pending_.empty()) return;
    int64_t now = Clock::NowMs();
    std::vector<Pending> due;
    auto isDue = [&](const Pending& p) { return p.fireAtMs <= now; };
    // Copied before the erase, since remove_if leaves unspecified values in the tail.
    std::copy_if(pending_.begin(), pending_.end(), std::back_inserter(due), isDue);
    if (due.empty()) return;
    // Due entries leave the list and the storage before Show, so one the service refuses is not
    // tried again.
    pending_.erase(std::remove_if(pending_.begin(), pending_.end(), isDue), pending_.end());
    Write();
    // With now at 300 and entries for 100, 250 and 250, all three are due and the first 250 is
    // shown: max_element keeps the first of equals.
    auto latest = std::max_element(due.begin(), due.end(),
                                   [](const Pending& a, const Pending& b) { return a.fireAtMs < b.fireAtMs; });
    for (const Pending& p : due)
        if (&p != &*latest) Log::Info("local notification " + std::to_string(p.id) + " passed over: a later one is due");
    const Pending& shown = *latest;
    // An entry read from the storage may name a channel this run has not registered; it then gets
    // the default importance.
    auto channel = std::find_if(channels_.begin(), channels_.end(), [&](const Channel& c) { return c.id == shown.channel; });
    DesktopNotificationService::Notice notice{appName_, desktopEntry_, shown.title, shown.text,
                                              Urgency(channel != channels_.end() ? channel->importance
                                                                                 : kDefaultImportance)};
    // Copied for the callback, which may run in a later Pump when due no longer exists.
    int id = shown.id;
    Log::Info("local notification " + std::to_string(id) + " due: " + shown.title + " / " + shown.text);
    DesktopNotificationService::Get().Show(std::move(notice), [id](bool ok, const std::string& detail) {
        if (ok) Log::Info("local notification " + std::to_string(id) + " shown (desktop id " + detail + ")");
        else Log::Info("local notification " + std::to_string(id) + " not shown: " + detail);
    });
}

void LocalNotifications::Load() {
    if (loaded_) return;
    // Set before reading, so a schedule that does not parse is reported once and not read again on
    // every call.
    loaded_ = true;
    pending_.clear();
    auto& storage = KeyValueStorage::Get();
    if (!storage.HasKey(kStorageKey)) return;
    Json list;
    JsonProblem problem;
    std::string text = storage.GetString(kStorageKey);
    if (!TryParseJson(text, list, problem) || !list.is_array()) {
        Log::Warning(std::string("local notifications: the kept schedule does not read (") +
                     (problem.reason.empty() ? "not a list" : problem.Describe(kStorageKey)) + "); it is dropped");
        return;
    }
    for (const Json& j : list) {
        Pending p;
        if (ReadPending(j, p)) pending_.push_back(std::move(p));
        else Log::Warning("local notifications: a kept entry does not read; it is dropped");
    }
}

void LocalNotifications::Save() { dirty_ = true; }

void LocalNotifications::Write() {
    dirty_ = false;
    auto& storage = KeyValueStorage::Get();
    if (pending_.empty()) {
        storage.DeleteKey(kStorageKey);
        return;
    }
    Json list = Json::array();
    for (const Pending& p : pending_)
        list.push_back({{"id", p.id}, {"channel", p.channel}, {"title", p.title}, {"text", p.text}, {"fireAt", p.fireAtMs}});
    // The replace handler swaps invalid UTF-8 for the replacement character; the default one would
    // throw on such a title or text.
    storage.SetString(kStorageKey, list.dump(-1, ' ', false, Json::error_handler_t::replace));
}

void LocalNotifications::InstallFrameHook() {
    if (hooked_) return;
    hooked_ = true;
    Application::Get().frameHooks.push_back([] { LocalNotifications::Get().Update(); });
}

// Unwritten changes are dropped, not saved. hooked_ stays set because the hook is still in the
// application's list; adding another would run Update twice a frame.
void LocalNotifications::Reset() {
    dirty_ = false;
    channels_.clear();
    pending_.clear();
    loaded_ = false;
    DesktopNotificationService::Get().Reset();
}

}  // namespace engine
