#pragma once
#include <atomic>
#include <cstdint>
#include <string>

// What one listener has answered since start, read by the operator's /counters.
class ListenerCounters {
public:
    void Count(int status, uint64_t bytes);
    // {"requests":…,"2xx":…,"3xx":…,"4xx":…,"5xx":…,"limited":…,"bytes":…}
    std::string Json() const;
    uint64_t requests() const { return requests_.load(); }

private:
    std::atomic<uint64_t> requests_{0}, ok_{0}, redirect_{0}, refused_{0}, failed_{0}, limited_{0}, bytes_{0};
};
