// A writer process is killed (SIGKILL) at random moments while it rewrites
// the profile over and over; after every kill the game must load a profile
// that was written whole: the last one finished, or the one under way.
// VORPANE_DURABILITY_KILLS sets the number of kills (20 by default).
#include "engine/credentials/CredentialStore.h"
#include "engine/log/Log.h"
#include "profile/PlayerInfoCodec.h"
#include "profile/ProfileTestEnv.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <random>
#include <string>
#include <vector>

namespace {

// The n-th change: each write differs from the one before.
void Change(PlayerInfo& p, int n) {
    switch (n % 6) {
        case 0: p.diamonds += n; break;
        case 1: p.level = std::max(p.level, n); break;
        case 2: (*p.itemUseDict)[ItemType::HINT][n] = true; break;
        case 3: p.playerName = "player-" + std::to_string(n); break;
        case 4: (*p.likedMap)[n] = n % 4 == 0; break;
        default: (*p.stageLevelMap)[LevelListType::Girl] = n; break;
    }
}

void Send(int fd, const std::string& line) {
    size_t done = 0;
    while (done < line.size()) {
        ssize_t n = ::write(fd, line.data() + done, line.size() - done);
        if (n <= 0) ::_exit(3);
        done += static_cast<size_t>(n);
    }
}

// The child: load as the game does, then change and write until killed.
// "B n" goes out before the n-th write starts, "D n" once it has returned.
[[noreturn]] void Writer(int fd, int first) {
    engine::Log::SetConsoleLevelQuiet(true);
    engine::SceneManager::Get().UnloadAll();
    PlayerMan* pm = PlayerMan::Instance();
    pm->InitData();
    Send(fd, "R\n");
    for (int n = first;; ++n) {
        Change(pm->player, n);
        Send(fd, "B " + std::to_string(n) + "\n");
        pm->FlushToStorage();
        Send(fd, "D " + std::to_string(n) + "\n");
    }
}

struct Round {
    bool ready = false;
    int begun = -1, done = -1;  // last numbers seen
};

void Parse(const std::string& text, Round& r) {
    size_t at = 0;
    for (size_t nl; (nl = text.find('\n', at)) != std::string::npos; at = nl + 1) {
        std::string line = text.substr(at, nl - at);
        if (line == "R") r.ready = true;
        else if (line.size() > 2 && line[0] == 'B') r.begun = std::stoi(line.substr(2));
        else if (line.size() > 2 && line[0] == 'D') r.done = std::stoi(line.substr(2));
    }
}

// Reads what the child sends until `until` (or its end); false at end of data.
bool ReadUntil(int fd, std::string& buf, std::chrono::steady_clock::time_point until) {
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() < 0) return true;
        pollfd p{fd, POLLIN, 0};
        int rc = ::poll(&p, 1, static_cast<int>(left.count()) + 1);
        if (rc <= 0) continue;
        char chunk[4096];
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n <= 0) return false;
        buf.append(chunk, static_cast<size_t>(n));
    }
}

TEST(ProfileDurability, AKilledWriterAlwaysLeavesAProfileThatWasWrittenWhole) {
    int kills = 20;
    if (const char* v = std::getenv("VORPANE_DURABILITY_KILLS")) kills = std::max(1, std::atoi(v));
    unsigned seed = std::random_device{}();
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> delayUs(0, 40'000);

    ProfileTestEnv env;
    PlayerMan* pm = env.Start();
    pm->UpdatePlayerName("durable", "d@example.org", "fb-d", "tok-durable");
    PlayerInfo accepted = pm->player;
    engine::SceneManager::Get().UnloadAll();
    engine::KeyValueStorage::CloseShared();  // no database connection may cross the fork

    int next = 1, inFlightKills = 0, writes = 0;
    for (int k = 0; k < kills; ++k) {
        SCOPED_TRACE("kill " + std::to_string(k + 1) + " of " + std::to_string(kills) + ", seed " + std::to_string(seed));
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            Writer(fds[1], next);
        }
        ::close(fds[1]);

        std::string buf;
        Round r;
        auto start = std::chrono::steady_clock::now();
        while (!r.ready && ReadUntil(fds[0], buf, std::chrono::steady_clock::now() + std::chrono::milliseconds(50))) {
            Parse(buf, r);
            if (std::chrono::steady_clock::now() - start > std::chrono::seconds(30)) break;
        }
        ASSERT_TRUE(r.ready) << "the writer did not start";
        ReadUntil(fds[0], buf, std::chrono::steady_clock::now() + std::chrono::microseconds(delayUs(rng)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        while (ReadUntil(fds[0], buf, std::chrono::steady_clock::now() + std::chrono::seconds(5))) {
        }
        ::close(fds[0]);
        Parse(buf, r);
        EXPECT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself";

        // What may be on disk: the last write that returned, or the one under way.
        std::vector<PlayerInfo> allowed;
        PlayerInfo p = accepted;
        for (int n = next; n <= r.done; ++n) Change(p, n);
        allowed.push_back(p);
        if (r.begun > r.done) {
            Change(p, r.begun);
            allowed.push_back(p);
            ++inFlightKills;
        }

        PlayerStore store;
        PlayerStore::Result loaded = store.Load(engine::KeyValueStorage::Get(), engine::CredentialStore::Shared());
        EXPECT_EQ(loaded.origin, PlayerStore::Origin::Loaded) << "a broken profile after the kill";
        bool match = std::any_of(allowed.begin(), allowed.end(), [&](const PlayerInfo& a) { return a == loaded.player; });
        EXPECT_TRUE(match) << "the loaded profile is none that was written; writes done up to " << r.done
                           << ", begun " << r.begun;
        EXPECT_EQ(loaded.player.token, "tok-durable");
        engine::KeyValueStorage::CloseShared();
        if (!match) break;

        accepted = loaded.player;
        if (r.begun >= next) {
            writes += r.begun - next + 1;
            next = r.begun + 1;
        }
    }
    std::cout << "durability: " << kills << " kills, " << inFlightKills << " during a write, " << writes
              << " writes begun, seed " << seed << "\n";
    RecordProperty("kills", kills);
    RecordProperty("killsDuringAWrite", inFlightKills);
}

}  // namespace
