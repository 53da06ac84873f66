/*
 * Decides whether a key may make one more request, refilling its bucket from the time elapsed when
 * the key turns up, so no timer runs. A key hashes to one shard, whose lock covers lookup, pruning
 * and spending.
 */
#include "server/http/RateLimiter.h"

#include <algorithm>
#include <functional>
#include <vector>

// At least 1 per shard: with 0, Prune would look for the median of an empty list.
RateLimiter::RateLimiter(RateLimit limit, size_t maxKeys)
    : limit_(limit), maxPerShard_(std::max<size_t>(1, maxKeys / kShards)) {}

double RateLimiter::Refilled(const Bucket& b, Clock::time_point now) const {
    double seconds = std::chrono::duration<double>(now - b.last).count();
    if (seconds < 0) seconds = 0;  // a caller's clock reading from before the last one
    // With 20 per second and a burst of 60, an empty bucket has one token after 50 ms and is full
    // after 3 s.
    return std::min(limit_.burst, b.tokens + seconds * limit_.perSecond);
}

bool RateLimiter::Allow(const std::string& key, Clock::time_point now) {
    if (!limited()) return true;
    Shard& shard = shards_[std::hash<std::string>{}(key) % kShards];
    std::lock_guard<std::mutex> lock(shard.mutex);
    auto it = shard.buckets.find(key);
    if (it == shard.buckets.end()) {
        if (shard.buckets.size() >= maxPerShard_) Prune(shard, now);
        it = shard.buckets.emplace(key, Bucket{limit_.burst, now}).first;
    }
    Bucket& b = it->second;
    b.tokens = Refilled(b, now);
    // Never moved back, or the same stretch of time would be credited twice.
    b.last = std::max(b.last, now);
    if (b.tokens < 1) return false;
    b.tokens -= 1;
    return true;
}

void RateLimiter::Prune(Shard& shard, Clock::time_point now) {
    std::erase_if(shard.buckets, [&](const auto& kv) { return Refilled(kv.second, now) >= limit_.burst; });
    // Still full of busy keys: the oldest half goes, so memory stays bounded
    // even under a flood of distinct keys.
    if (shard.buckets.size() < maxPerShard_) return;
    std::vector<Clock::time_point> times;
    times.reserve(shard.buckets.size());
    for (const auto& kv : shard.buckets) times.push_back(kv.second.last);
    auto mid = times.begin() + static_cast<std::ptrdiff_t>(times.size() / 2);
    std::nth_element(times.begin(), mid, times.end());
    Clock::time_point cut = *mid;
    // Ties with the median go too. From 12500 buckets the cut is at index 6250, so at least 6251
    // are dropped.
    std::erase_if(shard.buckets, [&](const auto& kv) { return kv.second.last <= cut; });
}

size_t RateLimiter::KeyCount() const {
    size_t n = 0;
    for (const Shard& s : shards_) {
        std::lock_guard<std::mutex> lock(s.mutex);
        n += s.buckets.size();
    }
    return n;
}
