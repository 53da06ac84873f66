/*
 * Shows reminders through the desktop's notification service over D-Bus without blocking the game.
 * The first Show queues its notice and starts connecting; the queue is sent once the connection
 * stands, or answered with the reason when it fails. GLib runs the callbacks while Pump turns its
 * main context, so Pump has to be called regularly for answers to arrive. Each call in flight
 * carries the generation it began in, which lets Reset disown it. Without GIO, each Show is
 * answered as absent.
 */
#include "engine/notifications/DesktopNotificationService.h"

#include "engine/device/SessionBus.h"
#include "engine/log/Log.h"

#ifdef VORPANE_HAVE_GIO
#include "engine/notifications/NotificationServiceLibrary.h"
#endif

#include <memory>

namespace engine {

DesktopNotificationService& DesktopNotificationService::Get() {
    static auto* service = new DesktopNotificationService;  // answers may come while statics go
    return *service;
}

void DesktopNotificationService::Show(Notice notice, Done done) {
    switch (state_) {
        case State::Absent:
            if (done) done(false, absence_);
            return;
        case State::Connected:
            Send(std::move(notice), std::move(done));
            return;
        case State::Connecting:
            queued_.emplace_back(std::move(notice), std::move(done));
            return;
        case State::Unknown:
            // Queued before connecting, because Connect can fail at once, and MarkAbsent then
            // answers what is in the queue.
            queued_.emplace_back(std::move(notice), std::move(done));
            Connect();
            return;
    }
}

void DesktopNotificationService::MarkAbsent(const std::string& why) {
    // Several calls in flight may fail one after another; only the first one warns.
    if (state_ != State::Absent) {
        Log::Warning("desktop notifications: no notification service (" + why + "): reminders are not shown");
    }
    state_ = State::Absent;
    absence_ = why;
    // State and reason are set and the queue is emptied before the callbacks run, so a callback
    // that calls Show again is answered at once and does not change the list being walked.
    auto queued = std::move(queued_);
    queued_.clear();
    for (auto& [notice, done] : queued)
        if (done) done(false, why);
}

#ifdef VORPANE_HAVE_GIO

// What travels through GLib's user data pointer. It is released to the C call with new, and the
// callback takes it back into a unique_ptr, so each one needs its callback to run exactly once.
struct DesktopNotificationService::Call {
    unsigned generation = 0;
    Done done;
};

namespace {

// Takes over the error: the text is copied out before the error is freed, so callers must not use
// or free it afterwards.
std::string Message(const NotificationServiceFunctions& api, GError* error, const std::string& otherwise) {
    if (!error) return otherwise;
    std::string why = error->message ? error->message : otherwise;
    api.ErrorFree(error);
    return why;
}

// GVariant takes only UTF-8 text; anything else would abort the call.
std::string Utf8(const NotificationServiceFunctions& api, const std::string& text) {
    gchar* valid = api.MakeValidUtf8(text.c_str(), static_cast<gssize>(text.size()));
    std::string out = valid ? valid : "";
    api.Free(valid);
    return out;
}

}  // namespace

void DesktopNotificationService::Connect() {
    // Set before the checks, so a Show arriving while the connection is pending joins the queue
    // and starts no second one.
    state_ = State::Connecting;
    if (!SessionBus::Likely()) return MarkAbsent("no session bus");
    api_ = NotificationServiceLibrary::Get();
    if (!api_) return MarkAbsent(std::string(NotificationServiceLibrary::kDefaultFile) + " cannot be used");
    GError* error = nullptr;
    gchar* address = api_->AddressForBus(G_BUS_TYPE_SESSION, nullptr, &error);
    if (!address) return MarkAbsent(Message(*api_, error, "no session bus address"));
    if (error) api_->ErrorFree(error);
    // Counted until OnConnected takes it off again; each call started needs this pair, or the
    // count no longer tells whether answers are due.
    ++waiting_;
    auto* call = new Call{generation_, nullptr};
    api_->ConnectionNew(address,
                        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
                        nullptr, nullptr, reinterpret_cast<GAsyncReadyCallback>(&OnConnected), call);
    api_->Free(address);
}

void DesktopNotificationService::OnConnected(void*, void* result, void* data) {
    std::unique_ptr<Call> call(static_cast<Call*>(data));
    auto& self = Get();
    GError* error = nullptr;
    GDBusConnection* connection = self.api_->ConnectionNewFinish(static_cast<GAsyncResult*>(result), &error);
    // Reset ran while this connection was being made. The new connection belongs to nobody, so it
    // is released, and the current state stays untouched.
    if (call->generation != self.generation_) {
        --self.stale_;
        if (connection) self.api_->ObjectUnref(connection);
        if (error) self.api_->ErrorFree(error);
        return;
    }
    --self.waiting_;
    if (!connection) return self.MarkAbsent(Message(*self.api_, error, "the session bus refused the connection"));
    if (error) self.api_->ErrorFree(error);
    self.connection_ = connection;
    // Set before the queue goes out, in the order the notices came; a Show from now on sends
    // directly.
    self.state_ = State::Connected;
    auto queued = std::move(self.queued_);
    self.queued_.clear();
    for (auto& [notice, done] : queued) self.Send(std::move(notice), std::move(done));
}

void DesktopNotificationService::Send(Notice notice, Done done) {
    const auto& api = *api_;
    // The GVariantType strings are cast as G_VARIANT_TYPE does without its
    // checks: the checked form would be one more function to load.
    GVariantBuilder hints;
    api.BuilderInit(&hints, reinterpret_cast<const GVariantType*>("a{sv}"));
    std::string entry = Utf8(api, notice.desktopEntry);
    // The builder takes over the floating value from VariantNew, so nothing is released here. An
    // empty entry is left out rather than sent as an empty hint.
    if (!entry.empty()) api.BuilderAdd(&hints, "{sv}", "desktop-entry", api.VariantNew("s", entry.c_str()));
    // The type "y" is a single byte, which is what the notification specification asks for;
    // another integer type would not match the hint.
    api.BuilderAdd(&hints, "{sv}", "urgency", api.VariantNew("y", static_cast<guchar>(notice.urgency)));
    std::string app = Utf8(api, notice.appName), summary = Utf8(api, notice.summary), body = Utf8(api, notice.body);
    // Notify(app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout)
    GVariant* params = api.VariantNew("(susssasa{sv}i)", app.c_str(), 0u, "", summary.c_str(), body.c_str(),
                                      nullptr, &hints, -1);
    // From here the callback owns done. VariantNew has already consumed the hints builder, and the
    // null in the actions place stands for an empty array.
    ++waiting_;
    auto* call = new Call{generation_, std::move(done)};
    api.Call(static_cast<GDBusConnection*>(connection_), "org.freedesktop.Notifications",
             "/org/freedesktop/Notifications", "org.freedesktop.Notifications", "Notify", params,
             reinterpret_cast<const GVariantType*>("(u)"), G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, nullptr,
             reinterpret_cast<GAsyncReadyCallback>(&OnAnswered), call);
}

void DesktopNotificationService::OnAnswered(void* source, void* result, void* data) {
    std::unique_ptr<Call> call(static_cast<Call*>(data));
    auto& self = Get();
    GError* error = nullptr;
    GVariant* reply = self.api_->CallFinish(static_cast<GDBusConnection*>(source), static_cast<GAsyncResult*>(result),
                                            &error);
    bool current = call->generation == self.generation_;
    // Reset moved the older calls from waiting to stale, so an answer has to come off the count
    // its generation belongs to.
    current ? --self.waiting_ : --self.stale_;
    if (reply) {
        guint32 id = 0;
        self.api_->VariantGet(reply, "(u)", &id);
        self.api_->VariantUnref(reply);
        if (error) self.api_->ErrorFree(error);
        // On success the text is the id the service gave the notice, on failure the reason.
        if (current && call->done) call->done(true, std::to_string(id));
        return;
    }
    std::string why = Message(*self.api_, error, "no answer");
    // A late failure from before a Reset must not mark the new session absent.
    if (!current) return;
    // A bus without the service, or one that does not answer: nothing will show.
    self.MarkAbsent(why);
    // Runs after MarkAbsent, so a callback that tries again gets the absence at once. One failed
    // call turns notifications off until Reset.
    if (call->done) call->done(false, why);
}

void DesktopNotificationService::Pump() {
    // Without this check each frame would turn the default context even with no answer due. The
    // loop passes FALSE, so it never waits for an event and stops early when nothing is ready.
    if (!api_ || !waiting()) return;
    // Bounded: what arrives while these run waits for the next frame.
    for (int i = 0; i < 64 && api_->ContextIteration(nullptr, FALSE); ++i) {
    }
}

void DesktopNotificationService::Reset() {
    // The new number disowns the calls in flight, which cannot be taken back. With two waiting and
    // one stale, the counts become zero and three, and each late answer then lowers the stale
    // count by one.
    ++generation_;
    stale_ += waiting_;
    waiting_ = 0;
    if (connection_ && api_) api_->ObjectUnref(connection_);
    connection_ = nullptr;
    state_ = State::Unknown;
    absence_.clear();
    // Notices still queued are dropped here and their done is not called.
    queued_.clear();
}

#else

// Answers the notice that Show has just queued, so callers see the same failure path as on a
// desktop without the service.
void DesktopNotificationService::Connect() { MarkAbsent("built without GIO"); }
void DesktopNotificationService::Send(Notice, Done done) {
    if (done) done(false, absence_);
}
void DesktopNotificationService::OnConnected(void*, void*, void*) {}
void DesktopNotificationService::OnAnswered(void*, void*, void*) {}
void DesktopNotificationService::Pump() {}
void DesktopNotificationService::Reset() {
    // Back to unknown, so the next Show goes through Connect and warns again.
    state_ = State::Unknown;
    absence_.clear();
    queued_.clear();
}

#endif

}  // namespace engine
