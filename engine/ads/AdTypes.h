#pragma once
#include <glm/vec4.hpp>

#include <functional>
#include <map>
#include <stdexcept>
#include <string>

namespace engine {

// What the network says about an advert it served.
struct AdInfo {
    std::string adUnitIdentifier;
    std::string format;  // "INTER", "REWARDED", "BANNER"
    std::string networkName;
    std::string placement;
    double revenue = 0.0;  // simulated, in dollars
};

struct AdError {
    int code = 0;
    std::string message;
};

struct AdReward {
    std::string label = "coins";
    int amount = 1;
};

enum class BannerPosition { TopCenter, BottomCenter };

// A notice with any number of subscribers, each with an id to unsubscribe.
// Raising works on a copy, so a subscriber may unsubscribe while it runs.
template <class... Args>
class AdNotice {
public:
    using Handler = std::function<void(const Args&...)>;
    int Add(Handler h) {
        handlers_[next_] = std::move(h);
        return next_++;
    }
    void Remove(int id) { handlers_.erase(id); }
    void Clear() { handlers_.clear(); }
    size_t size() const { return handlers_.size(); }
    void Raise(const Args&... args) const {
        auto copy = handlers_;
        for (auto& [id, h] : copy)
            if (handlers_.count(id)) h(args...);
    }

private:
    std::map<int, Handler> handlers_;
    int next_ = 1;
};

// The notices of one full-screen format (interstitials, rewarded videos).
struct FullScreenAdNotices {
    AdNotice<std::string, AdInfo> loaded;
    AdNotice<std::string, AdError> loadFailed;
    AdNotice<std::string, AdInfo> displayed;
    AdNotice<std::string, AdError, AdInfo> displayFailed;
    AdNotice<std::string, AdInfo> clicked;
    AdNotice<std::string, AdInfo> hidden;
    AdNotice<std::string, AdInfo> revenuePaid;
    AdNotice<std::string, AdReward, AdInfo> rewardReceived;  // rewarded videos only
    void Clear() {
        loaded.Clear(), loadFailed.Clear(), displayed.Clear(), displayFailed.Clear();
        clicked.Clear(), hidden.Clear(), revenuePaid.Clear(), rewardReceived.Clear();
    }
};

struct BannerAdNotices {
    AdNotice<std::string, AdInfo> loaded;
    AdNotice<std::string, AdError> loadFailed;
    AdNotice<std::string, AdInfo> clicked;
    AdNotice<std::string, AdInfo> revenuePaid;
    AdNotice<std::string, AdInfo> expanded;
    AdNotice<std::string, AdInfo> collapsed;
    void Clear() {
        loaded.Clear(), loadFailed.Clear(), clicked.Clear(), revenuePaid.Clear(), expanded.Clear(), collapsed.Clear();
    }
};

// Raised by a show call when the network is set to refuse it.
class AdShowError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace engine
