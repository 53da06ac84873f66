/*
 * Tallies answers in independent atomics that worker threads bump without a lock, and prints them
 * as JSON. A reading taken during traffic may show a request whose class is not counted yet.
 */
#include "server/http/ListenerCounters.h"

#include <nlohmann/json.hpp>

void ListenerCounters::Count(int status, uint64_t bytes) {
    requests_.fetch_add(1, std::memory_order_relaxed);
    bytes_.fetch_add(bytes, std::memory_order_relaxed);
    // Separate from the chain below, so a 429 adds one to both "limited" and "4xx".
    if (status == 429) limited_.fetch_add(1, std::memory_order_relaxed);
    if (status >= 500) failed_.fetch_add(1, std::memory_order_relaxed);
    else if (status >= 400) refused_.fetch_add(1, std::memory_order_relaxed);
    else if (status >= 300) redirect_.fetch_add(1, std::memory_order_relaxed);
    else ok_.fetch_add(1, std::memory_order_relaxed);
}

std::string ListenerCounters::Json() const {
    nlohmann::ordered_json j;
    j["requests"] = requests_.load();
    j["2xx"] = ok_.load();
    j["3xx"] = redirect_.load();
    j["4xx"] = refused_.load();
    j["5xx"] = failed_.load();
    j["limited"] = limited_.load();
    j["bytes"] = bytes_.load();
    return j.dump();
}
