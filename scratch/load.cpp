/*
 * Measures how many storage calls per second a given number of threads get through. It logs in 200
 * players, lets the threads send a random mix of session lookups, star updates, board reads and
 * row reads for three seconds, then prints the total divided by three.
 */
#include "storage/Storage.h"
#include <atomic>
#include <chrono>
#include <cstdio>
#include <random>
#include <thread>
#include <vector>
int main(int argc, char** argv) {
    auto s = OpenStorage(argv[1]);
    int threads = atoi(argv[2]);
    std::vector<int32_t> players;
    for (int i = 0; i < 200; ++i) players.push_back(s->Login({"d" + std::to_string(i), "DE", 0}, {"t" + std::to_string(i), "s", 4000000000}));
    std::atomic<long> ops{0};
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    std::vector<std::thread> ts;
    for (int t = 0; t < threads; ++t) ts.emplace_back([&, t] {
        std::mt19937 r(t);
        int n = 0;
        while (std::chrono::steady_clock::now() < end) {
            int k = r() % 4;
            int32_t p = players[r() % players.size()];
            if (k == 0) s->FindSession("t" + std::to_string(r() % 200), 1);
            else if (k == 1) s->UpdateStars(p, r() % 300, "");
            else if (k == 2) s->TopPlayers("", 30);
            else s->PlayerRow(p, "");
            ++n;
        }
        // Added once per thread at the end, so the shared counter causes no contention during the
        // timed calls.
        ops += n;
    });
    for (auto& t : ts) t.join();
    printf("%ld ops/s\n", ops.load() / 3);
}
