#include "engine/app/FaultGuard.h"

#include "engine/app/RunHealth.h"
#include "engine/log/Log.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <set>
#include <vector>

namespace engine {
namespace {

// A fault that repeats every frame is still one line in the log.
constexpr size_t kMaxRemembered = 256;

std::set<std::string>& Seen() {
    static std::set<std::string> seen;
    return seen;
}

std::vector<std::string>& Pending() {
    static std::vector<std::string> pending;
    return pending;
}

// Faults may be met off the main thread (a worker reading a file); notices
// are delivered on it.
std::mutex mutex;
std::atomic<bool> delivering{false};

}  // namespace

std::function<void(const std::string&)> FaultGuard::onFault;

void FaultGuard::Report(const std::string& where, const std::exception& e) { Report(where, std::string(e.what())); }

void FaultGuard::Report(const std::string& where, const std::string& what) {
    RunHealth::Note(RunFault::AssetError);
    std::string line = where.empty() ? what : where + ": " + what;
    std::replace(line.begin(), line.end(), '\n', ' ');
    {
        std::lock_guard lock(mutex);
        auto& seen = Seen();
        if (seen.count(line)) return;
        if (seen.size() < kMaxRemembered) seen.insert(line);
        if (!delivering) Pending().push_back(line);
    }
    Log::Error(line);
}

void FaultGuard::DeliverNotices() {
    std::string first;
    {
        std::lock_guard lock(mutex);
        auto& pending = Pending();
        if (pending.empty()) return;
        // One notice a frame is enough: the first fault is the one to tell.
        first = std::move(pending.front());
        pending.clear();
    }
    if (!onFault) return;
    delivering = true;
    try {
        onFault(first);
    } catch (const std::exception& e) {
        Report("fault notice", e);
    }
    delivering = false;
}

void FaultGuard::Reset() {
    std::lock_guard lock(mutex);
    Seen().clear();
    Pending().clear();
}

}  // namespace engine
