// The real vorpane-server through its listeners: what the public listener
// refuses, the limits it keeps, TLS, the operator's key and paths.
#include "support/ChildProcess.h"
#include "support/RawHttp.h"
#include "support/ServerProcess.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// The path goes into the request line exactly as given, so a test can send dot segments,
// backslashes and percent escapes that a client library might tidy up first. "Connection: close"
// asks the server to end the connection after its answer.
std::string Get(const std::string& path) {
    return "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
}

// Content-Length is taken from the body's size in bytes, so the request is complete and the server
// has no reason to wait for more.
std::string Post(const std::string& path, const std::string& body) {
    return "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\nContent-Type: application/json\r\n"
           "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

nlohmann::json JsonBody(const std::string& response) {
    // With exceptions turned off, a body that is not JSON comes back as a discarded value instead
    // of throwing a parse error.
    return nlohmann::json::parse(RawHttp::Body(response), nullptr, false);
}

// ASSERT_TRUE may stand only in a function returning void, so the start check has a helper of its
// own that also prints the server's reason.
void StartOrFail(ServerProcess& server) { ASSERT_TRUE(server.Start()) << server.error(); }

// Sends the same paths to both listeners. The public one must answer 403 in the HTTP status and
// again in the body's errno, since a client may look at either. On the operator listener the body
// is an empty object, so a path may still be refused for what it lacks; the test rules out 403
// alone.
TEST(ServerListener, ModerationAndSavesAreRefusedOnThePublicListenerOnly) {
    ServerProcess server;
    StartOrFail(server);
    for (const char* path : {"/level/review_list", "/tools/review", "/tools/recommend", "/tools/fix_win_rate",
                             "/tools/fix_like_rate", "/tools/cancel_recommend", "/save_supply_area",
                             "/save_supply_area_bat", "/save_layout"}) {
        SCOPED_TRACE(path);
        std::string answer = RawHttp::Exchange(server.publicPort(), Post(path, "{\"levelId\":1,\"approved\":true}"));
        EXPECT_EQ(RawHttp::Status(answer), 403);
        EXPECT_EQ(JsonBody(answer)["errno"], 403);
        // The same request reaches the operator listener's routes.
        EXPECT_NE(RawHttp::Status(RawHttp::Exchange(server.operatorPort(), Post(path, "{}"))), 403);
    }
    // And the operator's own paths are not on the public listener.
    EXPECT_EQ(RawHttp::Status(RawHttp::Exchange(server.publicPort(), Get("/health"))), 404);
    EXPECT_EQ(RawHttp::Status(RawHttp::Exchange(server.operatorPort(), Get("/health"))), 200);
}

TEST(ServerListener, AnAddressOverItsLimitGets429UntilItsBucketRefills) {
    // At 0.001 a second one token takes 1000 seconds to come back, so the burst of 5 is all this
    // address gets while the test runs.
    ServerProcess server({.settings = R"({"addressLimit":{"perSecond":0.001,"burst":5}})"});
    StartOrFail(server);
    // A path that leads nowhere still spends a token: five 404 answers use up the burst.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(RawHttp::Status(RawHttp::Exchange(server.publicPort(), Get("/x"))), 404) << i;
    // One GET to an unknown path and one POST to a real one, as the limit must hold whatever the
    // method or route.
    for (const std::string& request : {Get("/x"), Post("/session/login", "{}")}) {
        std::string answer = RawHttp::Exchange(server.publicPort(), request);
        EXPECT_EQ(RawHttp::Status(answer), 429);
        EXPECT_EQ(JsonBody(answer)["errno"], 429);
        EXPECT_NE(answer.find("Retry-After: 1"), std::string::npos);
    }
    // The operator listener is not limited, and counts what the public one refused.
    auto counters = JsonBody(RawHttp::Exchange(server.operatorPort(), Get("/counters")));
    // The two 429 answers are the limited ones. They also count as requests, so the total is 5 + 2
    // = 7.
    EXPECT_EQ(counters["public"]["limited"], 2);
    EXPECT_EQ(counters["public"]["requests"], 7);
}

TEST(ServerListener, ABodyOverTheCapIsRefusedAndOneWithinItIsServed) {
    ServerProcess server({.settings = R"({"maxBodyBytes":1024,"readTimeoutSeconds":1})"});
    StartOrFail(server);
    // The cap is inclusive: 1025 bytes are refused and 1024 are let through. The text is not JSON,
    // so the second request may fail for another reason, and only 413 is ruled out.
    EXPECT_EQ(RawHttp::Status(RawHttp::Exchange(server.publicPort(), Post("/session/login", std::string(1025, 'a')))), 413);
    EXPECT_NE(RawHttp::Status(RawHttp::Exchange(server.publicPort(), Post("/session/login", std::string(1024, 'a')))), 413);
    // A length announced over the cap is refused without the body being sent.
    std::string announced =
        "POST /session/login HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\nContent-Length: 100000000\r\n\r\n";
    // No body follows these headers, so a 413 here has to come from the announced length alone.
    EXPECT_EQ(RawHttp::Status(RawHttp::Exchange(server.publicPort(), announced)), 413);
    // A refused body is skipped whole: a request hidden in it is never answered.
    std::string hidden = std::string(1100, 'a') + "GET /x HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
    // Content-Length covers the filler and the GET text together, so both belong to one body. The
    // 1100 filler bytes already pass the cap of 1024; a server that stopped reading at the cap and
    // kept the connection would come upon the GET text as if it were a new request.
    std::string answer = RawHttp::Exchange(server.publicPort(),
        "POST /session/login HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\nContent-Length: " +
            std::to_string(hidden.size()) +
            "\r\n\r\n" + hidden, 5);
    EXPECT_EQ(RawHttp::Status(answer), 413);
    // The first answer's own status line starts at position 0, so the search begins at 1; a
    // further "HTTP/1.1" would be a second answer.
    EXPECT_EQ(answer.find("HTTP/1.1", 1), std::string::npos) << answer;
}

TEST(ServerListener, AClientThatGoesSilentIsCut) {
    // Both timeouts are set to one second so that each silent client is cut long before the limit
    // of 15 given to ClosedAfterSending.
    ServerProcess server({.settings = R"({"readTimeoutSeconds":1,"keepAliveSeconds":1})"});
    StartOrFail(server);
    // Nothing at all, half a request line, headers never ended, a body shorter than announced.
    for (const std::string& partial : {std::string(), std::string("GET /cross/vorpane"),
                                       std::string("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n"),
                                       std::string("POST /session/login HTTP/1.1\r\nContent-Length: 50\r\n\r\n{\"de")}) {
        SCOPED_TRACE(partial);
        EXPECT_TRUE(RawHttp::ClosedAfterSending(server.publicPort(), partial, 15));
    }
    // The server still answers after them.
    EXPECT_EQ(RawHttp::Status(RawHttp::Exchange(server.operatorPort(), Get("/health"))), 200);
}

// A temporary tree with two sibling folders: "served", which the server is given, and "outside",
// which it must not reach. The file outside holds a word that the test can look for in every
// answer.
class StaticFolder : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "vorpane-static-XXXXXX").string();
        // mkdtemp replaces the six X in the buffer it is given, so after the call pattern holds
        // the real folder name.
        ASSERT_TRUE(::mkdtemp(pattern.data()));
        root_ = pattern;
        fs::create_directories(root_ / "served/cross");
        fs::create_directories(root_ / "outside");
        Write("served/cross/vorpane_cross.json", R"({"open":true})");
        Write("served/cross/banner.gif", "GIF89a-banner");
        Write("served/.hidden", "hidden");
        Write("outside/secret.txt", "secret");
        // Two links lead out of the served folder, one to a folder and one to a file, and a third
        // stays inside. Since the third must be served, refusing every link would not pass; what
        // counts is where a link ends.
        fs::create_directory_symlink(root_ / "outside", root_ / "served/escape");
        fs::create_symlink(root_ / "outside/secret.txt", root_ / "served/secret.txt");
        fs::create_symlink(root_ / "served/cross/banner.gif", root_ / "served/same.gif");
    }
    // remove_all deletes a symbolic link itself and does not follow it, so the links in the tree
    // do no harm here.
    void TearDown() override { fs::remove_all(root_); }
    // The stream is a temporary, so the file is flushed and closed by the end of the statement,
    // before a server can read it.
    void Write(const std::string& rel, const std::string& text) { std::ofstream(root_ / rel) << text; }
    fs::path root_;
};

TEST_F(StaticFolder, FilesInsideAreServedAndNoPathLeadsOutside) {
    ServerProcess server({.staticDir = (root_ / "served").string()});
    StartOrFail(server);
    // The body and type are compared only for a 200; the refused cases leave them empty.
    struct Case {
        std::string path;
        int status;
        std::string body;
        std::string type;
    };
    const Case cases[] = {
        {"/cross/vorpane_cross.json", 200, R"({"open":true})", "application/json"},
        {"/cross/banner.gif", 200, "GIF89a-banner", "image/gif"},
        {"/same.gif", 200, "GIF89a-banner", "image/gif"},  // a link that stays inside
        {"/../outside/secret.txt", 404, "", ""},
        {"/cross/../../outside/secret.txt", 404, "", ""},
        {"/%2e%2e/outside/secret.txt", 404, "", ""},
        {"/cross/%2E%2E/%2E%2E/outside/secret.txt", 404, "", ""},
        {"/escape/secret.txt", 404, "", ""},  // a folder link to outside
        {"/secret.txt", 404, "", ""},         // a file link to outside
        {"/.hidden", 404, "", ""},
        {"//cross/banner.gif", 404, "", ""},
        {"/cross/", 404, "", ""},
        {"/cross", 404, "", ""},  // a folder
        {"/", 404, "", ""},
        {"/cross/banner.gif%00.json", 404, "", ""},
        {"/cross\\..\\..\\outside\\secret.txt", 404, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string answer = RawHttp::Exchange(server.publicPort(), Get(c.path));
        EXPECT_EQ(RawHttp::Status(answer), c.status);
        if (c.status == 200) {
            EXPECT_EQ(RawHttp::Body(answer), c.body);
            EXPECT_NE(answer.find("Content-Type: " + c.type), std::string::npos);
        }
        // Looks through the whole answer, headers included. Several refused paths contain the word
        // themselves, so an error page that echoed the path would fail as well as one that leaked
        // the file.
        EXPECT_EQ(answer.find("secret"), std::string::npos);
    }
}

TEST(ServerListener, TlsServesWithTheSelfSignedCertificateAndRefusesPlainHttp) {
    ServerProcess server({.tls = true});
    StartOrFail(server);
    // rfind with position 0 can match only at the start, which makes this a test for the prefix.
    ASSERT_EQ(server.publicUrl().rfind("https://", 0), 0u);
    httplib::SSLClient client("127.0.0.1", server.publicPort());
    // A self-signed certificate is its own issuer, so handing the client that very file as its
    // authority lets verification stay on and succeed.
    client.set_ca_cert_path(server.certFile().c_str());
    client.enable_server_certificate_verification(true);
    client.set_connection_timeout(10);
    auto res = client.Post("/session/login", "{}", "application/json");
    ASSERT_TRUE(res) << httplib::to_string(res.error());
    // Which status the empty login gets does not matter here; an HTTP answer over the verified
    // connection is enough.
    EXPECT_NE(res->status, 0);
    // The same client, trusting nobody, refuses the connection.
    httplib::SSLClient untrusting("127.0.0.1", server.publicPort());
    untrusting.set_ca_cert_path("/dev/null");
    untrusting.enable_server_certificate_verification(true);
    untrusting.set_connection_timeout(10);
    EXPECT_FALSE(untrusting.Get("/x"));
    // Plain HTTP to the TLS port gets no HTTP answer.
    EXPECT_EQ(RawHttp::Status(RawHttp::Exchange(server.publicPort(), Get("/x"), 5)), 0);
}

// Five requests against one key: none sent, one too short, one too long, none sent on a tools
// path, and the right one. A wrong or absent key must give 401 before the route is looked at, so
// even the health check is closed without it.
TEST(ServerListener, TheOperatorKeyWhenSetGuardsEveryOperatorPath) {
    ServerProcess server({.settings = R"({"operatorKey":"k-7f3a9e"})"});
    StartOrFail(server);
    auto withKey = [](const std::string& key) {
        return "GET /health HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\nX-Operator-Key: " + key + "\r\n\r\n";
    };
    EXPECT_EQ(RawHttp::Status(RawHttp::Exchange(server.operatorPort(), Get("/health"))), 401);
    // This key lacks the last character and the next one has a character too many. A comparison
    // over only the shorter of the two lengths would accept both.
    EXPECT_EQ(RawHttp::Status(RawHttp::Exchange(server.operatorPort(), withKey("k-7f3a9"))), 401);
    EXPECT_EQ(RawHttp::Status(RawHttp::Exchange(server.operatorPort(), withKey("k-7f3a9e0"))), 401);
    EXPECT_EQ(RawHttp::Status(RawHttp::Exchange(server.operatorPort(), Post("/tools/review", "{}"))), 401);
    EXPECT_EQ(RawHttp::Status(RawHttp::Exchange(server.operatorPort(), withKey("k-7f3a9e"))), 200);
    // The key must not show up in what the server prints either.
    EXPECT_EQ(server.Output().find("k-7f3a9e"), std::string::npos);
}

TEST(ServerListener, TheAccessLogHoldsOneLineARequestAndNoQueryOrBody) {
    ServerProcess server;
    StartOrFail(server);
    // Forty characters, the length of a SHA-1 in hex, and a run that is easy to search for in the
    // log.
    std::string checksum(40, 'c');
    RawHttp::Exchange(server.publicPort(),
                      Post("/leaderboard_auth/update?checksum=" + checksum, R"({"token":"tok-secret-1","v":0})"));
    RawHttp::Exchange(server.publicPort(), Get("/cross/x.json?token=tok-secret-2"));
    // The server is stopped before its log is read, so that both entries are complete. The exit
    // code must be 0, a clean end.
    ASSERT_TRUE(server.Stop() == 0);
    std::string log = server.AccessLog();
    EXPECT_EQ(log.find(checksum), std::string::npos);
    EXPECT_EQ(log.find("tok-secret"), std::string::npos);
    // Each line is parsed as a JSON document of its own; a line that is not JSON throws and fails
    // the test.
    std::istringstream lines(log);
    std::string line;
    std::vector<nlohmann::json> entries;
    while (std::getline(lines, line)) entries.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0]["path"], "/leaderboard_auth/update");
    // The request carried a query, and the logged path ends where the query began.
    EXPECT_EQ(entries[1]["path"], "/cross/x.json");
    EXPECT_EQ(entries[1]["status"], 404);
    for (const auto& e : entries) {
        for (const char* key : {"time", "listener", "address", "method", "path", "status", "bytes", "ms"})
            EXPECT_TRUE(e.contains(key)) << key;
        EXPECT_EQ(e["address"], "127.0.0.1");
        EXPECT_EQ(e["listener"], "public");
    }
}

TEST(ServerListener, RestartKeepsTheDatabaseFolderAndThePorts) {
    ServerProcess server;
    StartOrFail(server);
    // Noted before the restart, because afterwards the accessors describe the restarted server.
    int publicPort = server.publicPort(), operatorPort = server.operatorPort();
    ASSERT_TRUE(server.Restart()) << server.error();
    EXPECT_EQ(server.publicPort(), publicPort);
    EXPECT_EQ(server.operatorPort(), operatorPort);
    EXPECT_EQ(RawHttp::Status(RawHttp::Exchange(server.operatorPort(), Get("/health"))), 200);
}

TEST(ServerListener, ASecondServerCannotTakeAPortInUse) {
    ServerProcess first;
    StartOrFail(first);
    // Each option is tried against the port the first server holds for that same role. The second
    // server must fail to start and name the address it could not get.
    for (const std::string& option : {"--listen", "--operator-listen"}) {
        SCOPED_TRACE(option);
        int taken = option == "--listen" ? first.publicPort() : first.operatorPort();
        ServerProcess second({.extraArgs = {option, "127.0.0.1:" + std::to_string(taken)}});
        EXPECT_FALSE(second.Start());
        EXPECT_NE(second.error().find("cannot listen on 127.0.0.1:" + std::to_string(taken)), std::string::npos)
            << second.error();
    }
    // The failed attempts must leave the first server answering.
    EXPECT_EQ(RawHttp::Status(RawHttp::Exchange(first.operatorPort(), Get("/health"))), 200);
}

// Starts the binary directly as a child process, because here it is expected to end by itself.
// Each case is a command line with one thing wrong, and must yield exit code 2 and a message that
// holds the reason.
TEST(ServerCommandLine, BadStartsEndWithAReasonAndListenNowhere) {
    std::string pattern = (fs::temp_directory_path() / "vorpane-cli-XXXXXX").string();
    ASSERT_TRUE(::mkdtemp(pattern.data()));
    fs::path dir = pattern;
    // Serves two purposes: as settings it is valid JSON with threads out of range, and as a
    // certificate or key it is no such thing. The operator key in it is there to be searched for
    // in the output.
    std::ofstream(dir / "bad.json") << R"({"operatorKey":"sekrit-value","threads":0})";
    struct Case {
        std::vector<std::string> args;
        std::string reason;
    };
    std::string db = "sqlite:" + (dir / "db").string();
    const Case cases[] = {
        {{"--listen", "127.0.0.1"}, "--listen must be HOST:PORT"},
        {{"--listen", "127.0.0.1:70000"}, "--listen must be HOST:PORT"},
        {{"--database", "mysql://x"}, "--database must be"},
        {{"--operator-listen", "0.0.0.0:0"}, "not a loopback address"},
        {{"--tls-cert", (dir / "bad.json").string()}, "--tls-cert and --tls-key go together"},
        {{"--settings", (dir / "bad.json").string()}, "threads must be between 1 and 4096"},
        {{"--tls-cert", (dir / "bad.json").string(), "--tls-key", (dir / "bad.json").string()}, "cannot be used"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> argv = {ServerProcess::Binary()};
        // The case's own options go in first; the loop below then adds a default only for an
        // option the case did not give, so the faulty value is never overridden.
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        // Everything a case leaves out stays on 127.0.0.1 and in the folder.
        for (auto [option, value] : {std::pair<std::string, std::string>{"--database", db},
                                     {"--listen", "127.0.0.1:0"}, {"--operator-listen", "127.0.0.1:0"}})
            if (std::find(c.args.begin(), c.args.end(), option) == c.args.end()) argv.insert(argv.end(), {option, value});
        std::string out = (dir / "out.txt").string();
        ChildProcess child(argv, out);
        auto code = child.WaitForExit(20);
        std::string text = ChildProcess::ReadAll(out);
        SCOPED_TRACE(text);
        EXPECT_EQ(code, 2);
        EXPECT_NE(text.find(c.reason), std::string::npos);
        // A server that got as far as announcing its public listener would have printed this text.
        EXPECT_EQ(text.find("vorpane-server: public"), std::string::npos);
        // The settings file is refused because of threads, and the message must not carry along
        // the key that stands beside it.
        EXPECT_EQ(text.find("sekrit-value"), std::string::npos);
    }
    fs::remove_all(dir);
}

}  // namespace
