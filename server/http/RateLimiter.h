#pragma once
#include "server/http/ServerSettings.h"

#include <array>
#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>

// Token buckets by key (an address, a player id): a key may spend `burst`
// requests at once and gets `perSecond` back over time. Thread-safe; keys are
// spread over shards so worker threads rarely wait for each other. Memory is
// bounded: a shard that grows past its share drops the keys whose buckets are
// full again (they would behave the same when met anew).
class RateLimiter {
public:
    using Clock = std::chrono::steady_clock;

    explicit RateLimiter(RateLimit limit, size_t maxKeys = 200000);

    // Spends one request of `key`; false when its bucket is empty.
    bool Allow(const std::string& key) { return Allow(key, Clock::now()); }
    bool Allow(const std::string& key, Clock::time_point now);

    bool limited() const { return limit_.perSecond > 0; }
    size_t KeyCount() const;

private:
    struct Bucket {
        double tokens = 0;
        Clock::time_point last;
    };
    struct Shard {
        mutable std::mutex mutex;
        std::unordered_map<std::string, Bucket> buckets;
    };
    static constexpr size_t kShards = 16;

    double Refilled(const Bucket& b, Clock::time_point now) const;
    void Prune(Shard& shard, Clock::time_point now);

    RateLimit limit_;
    size_t maxPerShard_;
    std::array<Shard, kShards> shards_;
};
