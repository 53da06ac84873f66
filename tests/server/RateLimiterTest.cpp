// The per-key token buckets the listeners and the protocol share.
#include "server/http/RateLimiter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

using Clock = RateLimiter::Clock;
using std::chrono::milliseconds;

int AllowedOf(RateLimiter& limiter, const std::string& key, int tries, Clock::time_point at) {
    int allowed = 0;
    for (int i = 0; i < tries; ++i) allowed += limiter.Allow(key, at) ? 1 : 0;
    return allowed;
}

TEST(RateLimiter, ABurstThenTheRefillRateWithKeysApart) {
    struct Case {
        RateLimit limit;
        int burstAllowed;       // of 100 at once
        int allowedAfterHalfS;  // of 100 half a second later
    };
    const Case cases[] = {
        {{10, 5}, 5, 5},     // refilled 5 in 0.5 s, capped by the burst
        {{4, 10}, 10, 2},    // 2 back in 0.5 s
        {{1000, 3}, 3, 3},   // the burst caps what a long pause gives back
        {{0, 0}, 100, 100},  // no rate: no limit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.limit.perSecond) + "/" + std::to_string(c.limit.burst));
        RateLimiter limiter(c.limit);
        Clock::time_point t0 = Clock::now();
        EXPECT_EQ(AllowedOf(limiter, "10.0.0.1", 100, t0), c.burstAllowed);
        EXPECT_EQ(AllowedOf(limiter, "10.0.0.2", 100, t0), c.burstAllowed);  // another key has its own bucket
        EXPECT_EQ(AllowedOf(limiter, "10.0.0.1", 100, t0 + milliseconds(500)), c.allowedAfterHalfS);
    }
}

TEST(RateLimiter, AnEarlierClockReadingGivesNothingBack) {
    RateLimiter limiter({1, 2});
    Clock::time_point t0 = Clock::now();
    EXPECT_EQ(AllowedOf(limiter, "k", 5, t0 + milliseconds(5000)), 2);
    // A thread that read the clock before the last call must not refill the bucket.
    EXPECT_EQ(AllowedOf(limiter, "k", 5, t0), 0);
    EXPECT_EQ(AllowedOf(limiter, "k", 5, t0 + milliseconds(6000)), 1);
}

TEST(RateLimiter, ThreadsSharingAKeyGetExactlyTheBurst) {
    RateLimiter limiter({0.0001, 1000});
    std::atomic<int> allowed{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 500; ++i) allowed += limiter.Allow("shared") ? 1 : 0;
        });
    for (auto& th : threads) th.join();
    EXPECT_EQ(allowed.load(), 1000);
}

TEST(RateLimiter, AFloodOfNewKeysStaysWithinTheBoundAndBusyKeysStayLimited) {
    RateLimiter limiter({0.0001, 2}, 1600);
    Clock::time_point t0 = Clock::now();
    EXPECT_EQ(AllowedOf(limiter, "busy", 5, t0), 2);
    for (int i = 0; i < 20000; ++i) limiter.Allow("k" + std::to_string(i), t0 + milliseconds(1 + i / 1000));
    EXPECT_LE(limiter.KeyCount(), 1600u);
    // Keys met anew start full, so dropping one is only ever in the client's favour for
    // old keys; a fresh busy key is still held to its burst.
    EXPECT_EQ(AllowedOf(limiter, "fresh", 5, t0 + milliseconds(30)), 2);
}

}  // namespace
