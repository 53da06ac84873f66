// The game server under a mixed load over TLS keep-alive: logins, level
// lists, signed star updates and board reads from several client threads
// (libcurl, as the game sends), the server pinned to one core and the
// clients on others, on loopback.
// Every phase is bounded in requests and in time.
//
//   server_bench [--database URL] [--clients N] [--seconds S] [--max-requests N] [--server-core C]
//                [--only login|list|stars|board]   (one kind alone, to profile it)
// After the server's phases, the same mixed requests go to a bare cpp-httplib
// TLS server on the same core that answers every one with a few bytes: the
// floor of TLS, loopback and HTTP on this machine at this moment, beside which
// the server's figures are read (this machine's speed drifts).
#include "levelformat/ChallengeContent.h"
#include "levelformat/LevelFormat.h"
#include "support/ServerProcess.h"

#include <nlohmann/json.hpp>

#include <curl/curl.h>
#include <httplib.h>
#include <openssl/sha.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Each byte gives two lower-case digits, the high half first, so 0x3f becomes "3f" and the whole
// digest 40 characters.
std::string Sha1Hex(const std::string& text) {
    unsigned char d[SHA_DIGEST_LENGTH];
    SHA1(reinterpret_cast<const unsigned char*>(text.data()), text.size(), d);
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned char c : d) {
        out += hex[c >> 4];
        out += hex[c & 15];
    }
    return out;
}

// The value of a string member in a flat reply ("token":"…"); enough for the replies read here.
std::string Member(const std::string& body, const std::string& name) {
    // The key takes in the quotes and the colon, so the reply must have no space after the colon.
    // In {"token":"ab"} the key is found at 1 and is 9 long, so the value starts at 10 and runs to
    // the next quote. A missing member gives an empty string.
    std::string key = "\"" + name + "\":\"";
    auto at = body.find(key);
    if (at == std::string::npos) return "";
    at += key.size();
    auto end = body.find('"', at);
    return end == std::string::npos ? "" : body.substr(at, end - at);
}

// This is a plain text search, so any body without "errno":0 in it counts as refused, an empty one
// included.
bool Refused(const std::string& body) { return body.find("\"errno\":0") == std::string::npos; }

// The values index the two name tables, the weights of a Mix and the lists in a Tally, so their
// order must match. A new kind goes before kKinds and also needs a name, an option and a case in
// Client::Send.
enum Kind { kLogin, kList, kStars, kBoard, kKinds };
const char* const kKindNames[kKinds] = {"login", "level list", "star update", "board read"};
const char* const kKindOptions[kKinds] = {"login", "list", "stars", "board"};  // --only

// The weights are relative and need not add up to 100: {1, 1, 1, 1} gives each kind a quarter. At
// least one must be above zero, because Pick takes a remainder by their sum.
struct Mix {
    int weight[kKinds];
};

// Each client thread fills its own and Phase merges them after the threads have ended, so nothing
// here needs a lock.
struct Tally {
    // Failed requests are in here too, so the sizes of these lists add up to the requests tried.
    std::vector<uint32_t> micros[kKinds];
    uint64_t failed = 0;   // no HTTP answer, or a status other than 200
    uint64_t refused = 0;  // 200 with errno not 0
    std::map<std::string, uint64_t> failures;  // by status and reply, the first few kinds
};

// The warm-up in main fills this by position, so the order of the fields matters.
struct Run {
    int port = 0;
    std::string caFile;
    std::string appSecret;
    double seconds = 5;
    uint64_t maxRequests = 100000;
};

// One player's connection, sent the way the game sends: libcurl, the game's
// own HTTP library, which writes a small request (head and body) at once.
class Client {
public:
    // Each client has a fixed seed of its own (client 0 gets 1, client 1 gets 7920), so its random
    // choices repeat from run to run. The Run is kept by reference and must outlive the client.
    Client(const Run& run, int index) : run_(run), curl_(curl_easy_init()), rng_(index * 7919 + 1) {
        base_ = "https://127.0.0.1:" + std::to_string(run.port);
        headers_ = curl_slist_append(headers_, "Content-Type: application/json;charset=UTF-8");
        // An empty value removes the header. Otherwise libcurl may send "Expect: 100-continue"
        // with a larger body and wait for the server's go-ahead, which would show up as latency.
        headers_ = curl_slist_append(headers_, "Expect:");
        curl_easy_setopt(curl_, CURLOPT_CAINFO, run.caFile.c_str());
        curl_easy_setopt(curl_, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(curl_, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(curl_, CURLOPT_TCP_NODELAY, 1L);
        curl_easy_setopt(curl_, CURLOPT_CONNECTTIMEOUT, 5L);
        // This also limits how far a phase can overrun: a request begun just before the deadline
        // ends within ten seconds.
        curl_easy_setopt(curl_, CURLOPT_TIMEOUT, 10L);
        curl_easy_setopt(curl_, CURLOPT_HTTPHEADER, headers_);
        curl_easy_setopt(curl_, CURLOPT_WRITEDATA, &reply_);
        // curl_easy_setopt is variadic and can't convert a lambda, so the plus sign turns it into
        // a plain function pointer. Returning anything but the full byte count would make libcurl
        // abort the transfer.
        curl_easy_setopt(curl_, CURLOPT_WRITEFUNCTION, +[](char* data, size_t size, size_t n, void* to) {
            static_cast<std::string*>(to)->append(data, size * n);
            return size * n;
        });
        deviceBase_ = "bench-device-" + std::to_string(index) + "-";
    }
    ~Client() {
        // The handle still points at the header list, so it is cleaned up before the list is
        // freed.
        curl_easy_cleanup(curl_);
        curl_slist_free_all(headers_);
    }
    // A copy would free the same handle and list twice, and the handle would go on writing into
    // the first object's reply_.
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    // One request of `kind`; false when it got no 200.
    bool Send(Kind kind, Tally& tally) {
        std::string path, body;
        switch (kind) {
            case kLogin: {
                // Each client goes round 64 devices: client 2 uses bench-device-2-0 to
                // bench-device-2-63 and then starts again. A new phase starts the same names over,
                // so most logins in a long run are for devices already seen.
                std::string device = deviceBase_ + std::to_string(logins_++ % 64);
                body = R"({"facebookToken":"","deviceId":")" + device + R"(","platform":3,"checksum":")" +
                       Sha1Hex(device + run_.appSecret) + R"(","country":"US","skinId":0})";
                path = "/session/login";
                break;
            }
            case kList:
                // The level types asked for run from 1 to 7.
                body = R"({"limit":30,"type":)" + std::to_string(1 + rng_() % 7) + R"(,"excludes":[],"v":0})";
                path = "/level/list";
                break;
            case kStars:
                body = R"({"token":")" + token_ + R"(","v":0,"starCount":)" + std::to_string(++stars_ % 300) +
                       R"(,"country":"US"})";
                // The body must be complete before this line, since the checksum is taken over its
                // exact text and the session's secret.
                path = "/leaderboard_auth/update?checksum=" + Sha1Hex(body + secret_);
                break;
            case kBoard:
                // This carries the token but no checksum, unlike the star update. The board types
                // run from 0 to 2.
                body = R"({"token":")" + token_ + R"(","v":0,"type":)" + std::to_string(rng_() % 3) +
                       R"(,"count":50,"country":"US","limit":true})";
                path = "/leaderboard/list";
                break;
            default: return false;
        }
        std::string url = base_ + path;
        // The write callback only appends, so without this the last reply would still be in front
        // of the new one.
        reply_.clear();
        curl_easy_setopt(curl_, CURLOPT_URL, url.c_str());
        // libcurl keeps this pointer and does not copy the bytes, so body has to stay alive and
        // unchanged until the transfer is over.
        curl_easy_setopt(curl_, CURLOPT_POSTFIELDS, body.data());
        curl_easy_setopt(curl_, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
        // The clock runs round the transfer alone, so building and signing the body is left out. A
        // client's first request also pays for the connection and the TLS handshake.
        auto start = Clock::now();
        CURLcode code = curl_easy_perform(curl_);
        auto us = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count();
        // The time is stored before the outcome is known, so a request that times out appears in
        // the latencies at about 10,000,000 us.
        tally.micros[kind].push_back(static_cast<uint32_t>(std::min<int64_t>(us, UINT32_MAX)));
        long status = 0;
        curl_easy_getinfo(curl_, CURLINFO_RESPONSE_CODE, &status);
        if (code != CURLE_OK || status != 200) {
            ++tally.failed;
            std::string why = code != CURLE_OK ? std::string("no answer: ") + curl_easy_strerror(code)
                                               : std::to_string(status) + " " + reply_.substr(0, 80);
            // Once eight different reasons are held, new ones are left out and known ones still
            // counted. This keeps the map small when every reply differs; `failed` counts them
            // all.
            if (tally.failures.size() < 8 || tally.failures.count(why)) ++tally.failures[why];
            return false;
        }
        if (Refused(reply_)) ++tally.refused;
        // A refused login leaves the earlier token and secret in place for the requests that
        // follow.
        if (kind == kLogin && !Refused(reply_)) {
            token_ = Member(reply_, "token");
            secret_ = Member(reply_, "secret");
        }
        return true;
    }

    // Draws a number below the sum of the weights and walks along them. With {20, 30, 25, 25} and
    // a draw of 60, it takes off 20 and then 30, and the remaining 10 is under 25, so a star
    // update is picked.
    Kind Pick(const Mix& mix) {
        int total = 0;
        for (int w : mix.weight) total += w;
        int r = static_cast<int>(rng_() % static_cast<unsigned>(total));
        for (int k = 0; k < kKinds; ++k) {
            if (r < mix.weight[k]) return static_cast<Kind>(k);
            r -= mix.weight[k];
        }
        return kLogin;
    }

private:
    const Run& run_;
    CURL* curl_;
    curl_slist* headers_ = nullptr;
    std::string base_, reply_;
    std::mt19937 rng_;
    std::string deviceBase_, token_, secret_;
    int logins_ = 0;
    int stars_ = 0;
};

// The 0 means the calling thread, not the whole process. Threads started by it afterwards inherit
// the same cores.
void PinTo(const std::vector<int>& cores) {
    cpu_set_t set;
    CPU_ZERO(&set);
    for (int c : cores) CPU_SET(c, &set);
    sched_setaffinity(0, sizeof set, &set);
}

// nth_element reorders the values in place, which is why the list is not const. Of 200 values, p
// 50 takes index 100; the min keeps p 100 at index 199 instead of one past the end. An empty list
// gives 0.
uint32_t Percentile(std::vector<uint32_t>& v, double p) {
    if (v.empty()) return 0;
    size_t i = std::min(v.size() - 1, static_cast<size_t>(p / 100.0 * static_cast<double>(v.size())));
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(i), v.end());
    return v[i];
}

struct Figures {
    double perSecond = 0;
    uint32_t p99 = 0;
    uint64_t failed = 0;
    double serverCpuUs = 0;  // the server's processor time a request, all its threads
};

// The processor time `pid` has used so far, in seconds (user and system).
double CpuSeconds(pid_t pid) {
    if (pid <= 0) return 0;  // not a process of its own (the floor runs in this one)
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto end = text.rfind(')');  // the name may hold spaces
    if (end == std::string::npos) return 0;
    // The cut falls after the bracket and the space behind it, so the first field read is the
    // third of the line. That is why the count below starts at 3; user time is field 14 and system
    // time field 15.
    std::istringstream fields(text.substr(end + 2));
    std::string field;
    double user = 0, system = 0;
    for (int i = 3; fields >> field; ++i) {
        if (i == 14) user = std::stod(field);
        if (i == 15) {
            system = std::stod(field);
            break;
        }
    }
    // The fields are in clock ticks: at 100 ticks a second, 250 ticks are 2.5 s.
    return (user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Prints one phase and returns the figures main needs. The processor time is shared out over all
// requests, failed ones too: 2.5 s over 50,000 requests is 50 us each.
Figures Report(const char* phase, Tally& all, double seconds, double serverCpu) {
    std::vector<uint32_t> every;
    for (auto& m : all.micros) every.insert(every.end(), m.begin(), m.end());
    double cpuUs = every.empty() ? 0 : serverCpu * 1e6 / static_cast<double>(every.size());
    std::printf("\n%s: %zu requests in %.2f s = %.0f requests/s (%llu failed, %llu refused by the protocol)\n", phase,
                every.size(), seconds, static_cast<double>(every.size()) / seconds,
                static_cast<unsigned long long>(all.failed), static_cast<unsigned long long>(all.refused));
    // The floor has no process of its own and its processor time comes in as 0, so the line is
    // left out for it.
    if (serverCpu > 0)
        std::printf("  server processor time: %.0f us a request (%.0f%% of a core)\n", cpuUs, 100.0 * serverCpu / seconds);
    std::printf("  %-12s %9s %9s %8s %8s %8s %8s %8s  (latency, us)\n", "", "count", "per s", "p50", "p90", "p99",
                "p99.9", "max");
    // The list is taken by value because Percentile reorders it. A kind that was never sent gets
    // no row.
    auto row = [&](const char* name, std::vector<uint32_t> v) {
        if (v.empty()) return;
        uint32_t mx = *std::max_element(v.begin(), v.end());
        std::printf("  %-12s %9zu %9.0f %8u %8u %8u %8u %8u\n", name, v.size(), static_cast<double>(v.size()) / seconds,
                    Percentile(v, 50), Percentile(v, 90), Percentile(v, 99), Percentile(v, 99.9), mx);
    };
    for (auto& [why, n] : all.failures)
        std::printf("  failed %llu times: %s\n", static_cast<unsigned long long>(n), why.c_str());
    for (int k = 0; k < kKinds; ++k) row(kKindNames[k], all.micros[k]);
    row("all", every);
    // The distribution, in buckets that double.
    std::printf("  distribution:");
    // The upper bounds go 250, 500, 1000 and on to 64000 us, followed by one open bucket for
    // everything slower. Empty buckets are not printed.
    uint32_t lo = 0, hi = 250;
    while (lo < UINT32_MAX) {
        size_t n = std::count_if(every.begin(), every.end(), [&](uint32_t us) { return us >= lo && us < hi; });
        if (n) std::printf(" [%u-%s us) %.2f%%", lo, hi == UINT32_MAX ? "" : std::to_string(hi).c_str(),
                           100.0 * static_cast<double>(n) / static_cast<double>(every.size()));
        lo = hi;
        hi = hi >= 64000 ? UINT32_MAX : hi * 2;
    }
    std::printf("\n");
    return {static_cast<double>(every.size()) / seconds, Percentile(every, 99), all.failed, cpuUs};
}

// Levels in every list, so a list fetch reads rows: `count` uploads by a
// few authors, each approved on the operator listener. Returns how many are listed.
int Seed(const Run& run, int operatorPort, int count) {
    std::vector<std::string> contents;
    for (int board : {3, 7, 12}) {
        std::ifstream in(std::string(VORPANE_SOURCE_DIR) + "/assets/" + LevelFormat::LayoutPath(board) + ".json");
        std::stringstream text;
        text << in.rdbuf();
        ChallengeLevel level;
        level.layout = LevelFormat::Parse(text.str(), "seed");
        for (int v = 0; v < count; ++v) {
            // The line tilts a little more with each v, so no two levels of a board are alike: at
            // v = 100 it runs from (-3, 0.6) to (3, -0.6).
            float y = 0.5f + 0.001f * static_cast<float>(v);
            level.lines = {{{-3.f, y}, {3.f, -y}}};
            contents.push_back(ChallengeContent::Write(level));
        }
    }
    // Uploads go to the public port over TLS with the certificate checked, approvals to the
    // operator port over plain HTTP.
    httplib::SSLClient http("127.0.0.1", run.port);
    http.set_ca_cert_path(run.caFile.c_str());
    http.enable_server_certificate_verification(true);
    http.set_tcp_nodelay(true);
    httplib::Client op("127.0.0.1", operatorPort);
    op.set_tcp_nodelay(true);
    int listed = 0;
    for (int i = 0; i < count; ++i) {
        // Ten authors take turns, and each logs in again before its upload, so the token and
        // secret used below are fresh.
        std::string device = "bench-author-" + std::to_string(i % 10);
        auto login = http.Post("/session/login",
                               R"({"facebookToken":"","deviceId":")" + device + R"(","platform":3,"checksum":")" +
                                   Sha1Hex(device + run.appSecret) + R"(","country":"US","skinId":0})",
                               "application/json");
        if (!login) continue;
        std::string token = Member(login->body, "token"), secret = Member(login->body, "secret");
        nlohmann::ordered_json up = {{"token", token}, {"v", 0}, {"content", contents[static_cast<size_t>(i)]},
                                     {"playerName", "Bench"}};
        // The checksum has to match the bytes sent, so the text is made once and the same string
        // is both hashed and posted.
        std::string body = up.dump();
        auto res = http.Post(("/level_auth/upload?checksum=" + Sha1Hex(body + secret)).c_str(), body, "application/json");
        if (!res || Refused(res->body)) continue;
        // The id is worked out, not read from the upload's reply. It relies on the server
        // numbering uploads from 1 in order, with no levels in the database beforehand.
        auto ok = op.Post("/tools/review", R"({"levelId":)" + std::to_string(i + 1) + R"(,"approved":true,"deleted":false})",
                          "application/json");
        if (ok && !Refused(ok->body)) ++listed;
    }
    return listed;
}

// Runs `clients` threads with `mix` until `run.seconds` pass or `run.maxRequests` are sent.
Figures Phase(const char* name, const Run& run, int clients, const Mix& mix, const std::vector<int>& cores,
              pid_t server) {
    // All clients draw from this one counter. fetch_add returns the value before the addition, so
    // exactly maxRequests draws pass; the first login of each client comes on top.
    std::atomic<uint64_t> sent{0};
    // Sized before any thread starts, so the references the threads hold into it stay valid.
    std::vector<Tally> tallies(static_cast<size_t>(clients));
    std::vector<std::thread> threads;
    double cpuBefore = CpuSeconds(server);
    auto start = Clock::now();
    auto until = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(run.seconds));
    for (int i = 0; i < clients; ++i)
        threads.emplace_back([&, i] {
            // Done inside the new thread, so that the main thread keeps its own cores.
            PinTo(cores);
            // The connection lives as long as this object, so every phase opens new connections
            // and their handshakes fall within its time.
            Client c(run, i);
            Tally& t = tallies[static_cast<size_t>(i)];
            c.Send(kLogin, t);  // every client holds a session for its signed requests
            while (Clock::now() < until && sent.fetch_add(1) < run.maxRequests) c.Send(c.Pick(mix), t);
        });
    for (auto& t : threads) t.join();
    // Taken after the joins, so the rate is worked out over the time really spent, including
    // requests still under way at the deadline.
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    double serverCpu = CpuSeconds(server) - cpuBefore;
    Tally all;
    for (auto& t : tallies) {
        for (int k = 0; k < kKinds; ++k) all.micros[k].insert(all.micros[k].end(), t.micros[k].begin(), t.micros[k].end());
        all.failed += t.failed;
        all.refused += t.refused;
        for (auto& [why, n] : t.failures) all.failures[why] += n;
    }
    return Report(name, all, seconds, serverCpu);
}

// The floor: cpp-httplib over TLS with the listener's own settings, no
// database, no log, a fixed short answer. Its threads are made by the
// listening thread, pinned to `core`, and inherit that.
class FloorServer {
public:
    // In cpp-httplib a kept-alive connection holds on to its worker thread, so `threads` must be
    // at least the number of clients or some would wait for a free one.
    FloorServer(const std::string& certFile, const std::string& keyFile, int threads, int core)
        : server_(certFile.c_str(), keyFile.c_str()) {
        server_.set_tcp_nodelay(true);
        server_.set_keep_alive_max_count(100000);
        server_.set_read_timeout(10, 0);
        server_.set_write_timeout(10, 0);
        // The server takes ownership of the pool returned here and deletes it.
        server_.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
        // The pattern matches every path. The answer has errno 0, a token and a secret, so the
        // same Client code can log in here and go on to sign its requests.
        server_.Post(".*", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"errno":0,"token":"floor","secret":"floor","info":"sixty bytes"})", "application/json");
        });
        // Binding before the thread starts means the port is known as soon as the constructor
        // returns.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this, core] {
            // This must come before the listening starts, because the workers are made in there
            // and take their core from this thread.
            PinTo({core});
            server_.listen_after_bind();
        });
        // Waits until the server accepts connections, for at most 500 times 10 ms, or five
        // seconds.
        for (int i = 0; i < 500 && !server_.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ~FloorServer() {
        // stop() makes the listening call return. The thread must then be joined, as destroying
        // one still joinable ends the program.
        server_.stop();
        thread_.join();
    }
    FloorServer(const FloorServer&) = delete;
    FloorServer& operator=(const FloorServer&) = delete;
    int port() const { return port_; }

private:
    httplib::SSLServer server_;
    std::thread thread_;
    int port_ = 0;
};

}  // namespace

// Returns 0 when all went well, 1 when the server did not start or a measured request failed, and
// 2 for a bad option.
int main(int argc, char** argv) {
    std::string database;
    int clients = 8;
    Run run;
    int serverCore = 0;
    int only = -1;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i], v = argv[i + 1];
        if (a == "--database") database = v;
        else if (a == "--clients") clients = std::clamp(std::stoi(v), 1, 64);
        else if (a == "--seconds") run.seconds = std::clamp(std::stod(v), 0.5, 60.0);
        else if (a == "--max-requests") run.maxRequests = std::clamp<uint64_t>(std::stoull(v), 100, 2000000);
        else if (a == "--server-core") serverCore = std::stoi(v);
        else if (a == "--only") {
            for (int k = 0; k < kKinds; ++k)
                if (v == kKindOptions[k]) only = k;
            if (only < 0) {
                std::fprintf(stderr, "--only takes login, list, stars or board\n");
                return 2;
            }
        }
        else {
            std::fprintf(stderr, "unknown option %s\n", a.c_str());
            return 2;
        }
    }
    int cores = static_cast<int>(std::thread::hardware_concurrency());
    std::vector<int> clientCores;
    for (int c = 0; c < cores; ++c)
        if (c != serverCore) clientCores.push_back(c);
    // With one core, or when the count is unknown and comes back as 0, the clients share the
    // server's core.
    if (clientCores.empty()) clientCores.push_back(serverCore);

    // Called while there are no client threads yet, since libcurl's global set-up should not run
    // beside other uses of it.
    curl_global_init(CURL_GLOBAL_DEFAULT);
    ServerProcessOptions options;
    options.tls = true;
    options.database = database;
    // Enough worker threads for every client connection; the access log on, as deployed.
    options.settings = R"({"threads":)" + std::to_string(clients + 8) + "}";
    // taskset sets the core and then becomes the server itself, so all the server's threads
    // inherit that one core.
    options.launcher = {"/usr/bin/taskset", "-c", std::to_string(serverCore)};
    ServerProcess server(options);
    if (!server.Start()) {
        std::fprintf(stderr, "the server did not start: %s\n", server.error().c_str());
        return 1;
    }
    run.port = server.publicPort();
    run.caFile = server.certFile();
    run.appSecret = ServerProcess::LocalAppSecret();
    // Only the part of the database URL before the first colon is printed, which keeps a user name
    // or password out of the output.
    std::printf("vorpane-server on core %d (%s), %d client threads on %zu other cores, TLS keep-alive, "
                "at most %.1f s and %llu requests a phase\n",
                serverCore, database.empty() ? "SQLite" : database.substr(0, database.find(':')).c_str(), clients,
                clientCores.size(), run.seconds, static_cast<unsigned long long>(run.maxRequests));

    int listed = Seed(run, server.operatorPort(), 150);
    std::printf("seeded %d approved levels\n", listed);
    // The figures are dropped, so failures in the warm-up are printed but do not change the exit
    // code.
    Phase("warm-up", {run.port, run.caFile, run.appSecret, 1.0, 5000}, clients, {{1, 1, 1, 1}}, clientCores,
          server.pid());
    if (only >= 0) {
        Mix mix{{0, 0, 0, 0}};
        mix.weight[only] = 1;
        Figures f = Phase(kKindNames[only], run, clients, mix, clientCores, server.pid());
        server.Stop();
        // This is elapsed time divided by requests over all the clients together, not the latency
        // of one: 20,000 a second gives 50 us. The max avoids a division by zero.
        std::printf("\n%s_us_per_request %.1f\n%s_server_cpu_us %.1f\n", kKindOptions[only],
                    1e6 / std::max(1.0, f.perSecond), kKindOptions[only], f.serverCpuUs);
        return f.failed == 0 ? 0 : 1;
    }
    Figures mixed = Phase("mixed (logins 20%, lists 30%, star updates 25%, boards 25%)", run, clients,
                          {{20, 30, 25, 25}}, clientCores, server.pid());
    Figures logins = Phase("logins only", run, clients, {{1, 0, 0, 0}}, clientCores, server.pid());
    // The server has to be gone before the floor is measured, as both use the same core. Its
    // certificate and key files are still read after this.
    server.Stop();
    // The ratio printed at the end is the floor's rate over the mixed rate: 40,000 against 20,000
    // gives 2.00, so a mixed request takes twice the floor's time.
    Figures floor;
    {
        FloorServer bare(server.certFile(), server.folder() + "/key.pem", clients + 8, serverCore);
        // The clients hold a reference to this copy, which lives until the phase is over; only the
        // port differs from the server's run.
        Run floorRun = run;
        floorRun.port = bare.port();
        floor = Phase("floor (bare cpp-httplib TLS, the same requests, a 60-byte answer)", floorRun, clients,
                      {{20, 30, 25, 25}}, clientCores, -1);
    }
    // For scripts/bench: goals are upper bounds, so rates go out as time a request.
    std::printf("\nmixed_requests_per_second %.0f\nmixed_us_per_request %.1f\nmixed_p99_us %u\nmixed_server_cpu_us %.1f\n"
                "logins_per_second %.0f\nus_per_login %.1f\nfloor_us_per_request %.1f\nmixed_over_floor %.2f\n"
                "failed_requests %llu\n",
                mixed.perSecond, 1e6 / std::max(1.0, mixed.perSecond), mixed.p99, mixed.serverCpuUs, logins.perSecond,
                1e6 / std::max(1.0, logins.perSecond), 1e6 / std::max(1.0, floor.perSecond),
                floor.perSecond / std::max(1.0, mixed.perSecond),
                static_cast<unsigned long long>(mixed.failed + logins.failed + floor.failed));
    // Only requests without a 200 count here. Those the protocol refused are printed with each
    // phase but still let the run succeed.
    return mixed.failed + logins.failed + floor.failed == 0 ? 0 : 1;
}
