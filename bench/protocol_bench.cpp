// The protocol's own cost a request, in process over SQLite in a temporary
// folder: no HTTP, no TLS, one thread (the server's share of a request on its
// one core). Bounded by Google Benchmark's own time per case.
//   build/bench/protocol_bench
#include "api/ProtocolApi.h"
#include "engine/crypto/Digest.h"
#include "online/ServerRecords.h"
#include "storage/Storage.h"

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

// The fixture hands this to the server as its app secret and also mixes it into the login
// checksums, so both sides must go on using this one constant.
constexpr const char* kSecret = "bench-app-secret";

// One database for the whole run, removed at exit.
struct BenchServer {
    // The order matters: the storage is opened first because the api is built on a reference to
    // it, and the seeding below goes through the api like any other request.
    BenchServer() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vorpane-bench-XXXXXX").string();
        // mkdtemp writes the folder's final name over the X's in the string itself, so the path is
        // copied into dir only after this call.
        if (!::mkdtemp(pattern.data())) std::abort();
        dir = pattern;
        storage = OpenStorage("sqlite:" + (dir / "bench.db").string(), 4);
        ProtocolSettings settings;
        settings.appSecret = kSecret;
        settings.maxStars = 360;
        api = std::make_unique<ProtocolApi>(*storage, settings);
        // A board of a thousand players in ten countries.
        for (int i = 0; i < 1000; ++i) {
            // Player 0, 10, 20 and so on share country C0, which puts a hundred players in each of
            // the ten countries.
            LoginData who = Login("player-" + std::to_string(i), "C" + std::to_string(i % 10));
            UpdateLeaderboardParam p;
            p.token = who.token;
            // Counts stay within 0 to 359, under the maxStars set above, and they repeat: players
            // 5, 365 and 725 all have 5 stars, so the board holds ties.
            p.starCount = i % 360;
            Signed("/leaderboard_auth/update", ToBody(p), who.secret);
        }
        session = Login("bench-player", "US");
    }
    // The api refers to the storage and the storage has its file in dir, so they go in that order.
    // The error_code overload reports a failed removal there instead of throwing from a
    // destructor.
    ~BenchServer() {
        api.reset();
        storage.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // The checksum is the SHA-1 of the device id followed by the app secret. A reply without data
    // gives an empty LoginData, so the caller gets no error.
    LoginData Login(const std::string& device, const std::string& country) {
        LoginParam p;
        p.deviceId = device;
        p.platform = 3;
        p.checksum = engine::Digest::Sha1Hex(device + kSecret);
        p.country = country;
        ApiRequest r;
        r.path = "/session/login";
        r.body = ToBody(p);
        LoginResult reply;
        ReadReply(api->Handle(r).body, reply);
        return reply.data ? *reply.data : LoginData{};
    }
    // The hash covers the exact body text followed by the session's secret, so the body must
    // already be in the form it is sent in.
    ApiResponse Signed(const std::string& path, const std::string& body, const std::string& secret) {
        ApiRequest r;
        r.path = path;
        r.body = body;
        r.hasChecksum = true;
        r.checksum = engine::Digest::Sha1Hex(body + secret);
        r.remoteAddress = "127.0.0.1";
        return api->Handle(r);
    }
    ApiResponse Plain(const std::string& path, const std::string& body) {
        ApiRequest r;
        r.path = path;
        r.body = body;
        r.remoteAddress = "127.0.0.1";
        return api->Handle(r);
    }

    std::filesystem::path dir;
    std::unique_ptr<Storage> storage;
    std::unique_ptr<ProtocolApi> api;
    LoginData session;
};

// The static is built on the first call, and C++ makes other threads wait for it, so the
// eight-thread case shares one server. The benchmarks call this before their loops, which keeps
// the seeding out of the timing.
BenchServer& Server() {
    static BenchServer server;
    return server;
}

// The request is built once, outside the loop, so only the handling is timed and not the caller's
// own hashing.
void BM_Login(benchmark::State& state) {
    auto& s = Server();
    LoginParam p;
    p.deviceId = "bench-player";
    p.platform = 3;
    p.checksum = engine::Digest::Sha1Hex(p.deviceId + kSecret);
    p.country = "US";
    ApiRequest r;
    r.path = "/session/login";
    r.body = ToBody(p);
    for (auto _ : state) benchmark::DoNotOptimize(s.api->Handle(r));
}
BENCHMARK(BM_Login)->Unit(benchmark::kMicrosecond)->MinTime(0.5);

// The body changes every pass, so writing it and signing it are part of the measured time. Each
// thread counts its own stars, but all of them use the one shared session.
void BM_SignedStarUpdate(benchmark::State& state) {
    auto& s = Server();
    int stars = 0;
    for (auto _ : state) {
        UpdateLeaderboardParam p;
        p.token = s.session.token;
        p.starCount = ++stars % 360;
        p.country = "US";
        benchmark::DoNotOptimize(s.Signed("/leaderboard_auth/update", ToBody(p), s.session.secret));
    }
}
BENCHMARK(BM_SignedStarUpdate)->Unit(benchmark::kMicrosecond)->MinTime(0.5);
// Eight workers writing at once, on however many cores they get: the writers queue.
BENCHMARK(BM_SignedStarUpdate)->Unit(benchmark::kMicrosecond)->MinTime(0.5)->Threads(8)->UseRealTime();

void BM_LevelList(benchmark::State& state) {
    auto& s = Server();
    std::string body = ToBody(FetchLevelParam{30, static_cast<int32_t>(LevelType::Newest), {}, 0});
    for (auto _ : state) benchmark::DoNotOptimize(s.Plain("/level/list", body));
}
BENCHMARK(BM_LevelList)->Unit(benchmark::kMicrosecond)->MinTime(0.5);

void BM_WorldBoardOf50(benchmark::State& state) {
    auto& s = Server();
    FetchLeaderboardParam p;
    p.type = static_cast<int32_t>(LeaderboardType::World);
    p.count = 50;
    std::string body = ToBody(p);
    for (auto _ : state) benchmark::DoNotOptimize(s.Plain("/leaderboard/list", body));
}
BENCHMARK(BM_WorldBoardOf50)->Unit(benchmark::kMicrosecond)->MinTime(0.5);

// The body is fixed, but Signed hashes it again on each pass, so that SHA-1 is in the figure.
void BM_MyWorldRank(benchmark::State& state) {
    auto& s = Server();
    FetchLeaderboardParam p;
    p.token = s.session.token;
    p.type = static_cast<int32_t>(LeaderboardType::World);
    std::string body = ToBody(p);
    for (auto _ : state) benchmark::DoNotOptimize(s.Signed("/leaderboard_auth/me", body, s.session.secret));
}
BENCHMARK(BM_MyWorldRank)->Unit(benchmark::kMicrosecond)->MinTime(0.5);

}  // namespace

BENCHMARK_MAIN();
