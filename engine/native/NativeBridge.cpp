/*
 * Connects game code to native methods registered by class and method name. Calls run at once and
 * return their answer, while messages wait in a queue until DeliverMessages hands them to the
 * receiver registered under their name. The maps and the queue carry no lock, so callers have to
 * stay on one thread.
 */
#include "engine/native/NativeBridge.h"

#include "engine/app/FaultGuard.h"
#include "engine/log/Log.h"

namespace engine {

NativeBridge& NativeBridge::Get() {
    static NativeBridge b;
    return b;
}

void NativeBridge::Register(const std::string& className, const std::string& method, Method impl) {
    classes_[className][method] = std::move(impl);
}

NativeArg NativeBridge::CallStatic(const std::string& className, const std::string& method,
                                   const std::vector<NativeArg>& args) {
    auto c = classes_.find(className);
    if (c != classes_.end()) {
        auto m = c->second.find(method);
        if (m != c->second.end()) return m->second(args);
    }
    Log::Info("native bridge: no method " + className + "." + method + " on this platform");
    return {};
}

void NativeBridge::SendMessage(const std::string& receiver, const std::string& method, const std::string& arg) {
    queue_.push_back({receiver, method, arg});
}

void NativeBridge::SetReceiver(const std::string& receiver, Receiver r) { receivers_[receiver] = std::move(r); }
void NativeBridge::RemoveReceiver(const std::string& receiver) { receivers_.erase(receiver); }

void NativeBridge::DeliverMessages() {
    // Taking the queue out first lets a receiver call SendMessage during the loop: its message
    // lands in the new queue and waits for the next call.
    auto batch = std::move(queue_);
    queue_.clear();
    for (auto& m : batch) {
        // Looked up per message, so a receiver added or removed by an earlier one in the batch
        // counts.
        auto r = receivers_.find(m.receiver);
        if (r == receivers_.end()) {
            Log::Info("native message to missing receiver " + m.receiver + ": " + m.method);
            continue;
        }
        // Caught per message, so one failing receiver does not cost the others theirs.
        try {
            r->second(m.method, m.arg);
        } catch (const std::exception& e) {
            FaultGuard::Report("native message " + m.receiver + "." + m.method, e);
        }
    }
}

}  // namespace engine
