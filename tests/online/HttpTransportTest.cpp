// The transport against web servers of the test's own on 127.0.0.1, driven
// by the real frame loop.
#include "engine/http/HttpClient.h"
#include "engine/json/Json.h"
#include "engine/log/Log.h"
#include "engine/device/Paths.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"
#include "online/HttpManager.h"
#include "progression/AppConstant.h"
#include "support/ChildProcess.h"
#include "support/GameHarness.h"
#include "support/SilentListener.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// The test server (tests/support/http_test_server.py) in a folder of its own.
class TestWebServer {
public:
    explicit TestWebServer(bool tls = false) {
        // mkdtemp writes the chosen name over the six X characters in place, so it needs this
        // writable string, which then holds the real folder name.
        std::string pattern = (fs::temp_directory_path() / "vorpane-http-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make " + pattern);
        dir_ = pattern;
        // The -B switch keeps Python from writing bytecode files into the source tree.
        std::vector<std::string> argv{"/usr/bin/python3", "-B",
                                      GameHarness::SourceDir() + "/tests/support/http_test_server.py", dir_.string(),
                                      "--seconds", "60", "--requests", "200"};
        if (tls) argv.push_back("--tls");
        std::string out = (dir_ / "server.txt").string();
        process_ = std::make_unique<ChildProcess>(argv, out);
        // The port is not known beforehand. The server prints it to the output file, so the
        // constructor waits for that text and no test can send a request before it has appeared.
        if (!ChildProcess::WaitForText(out, "port ", 20))
            throw std::runtime_error("the test web server did not start: " + ChildProcess::ReadAll(out));
        std::string text = ChildProcess::ReadAll(out);
        // Skips the five characters of "port ". From "port 40123" stoi reads 40123 and stops at
        // the first character that is no digit.
        port_ = std::stoi(text.substr(text.find("port ") + 5));
        scheme_ = tls ? "https" : "http";
    }
    ~TestWebServer() {
        // The process goes first, so that it no longer writes into the folder being removed. The
        // error code form of remove_all keeps a failure from throwing out of a destructor.
        process_.reset();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    std::string Url(const std::string& path) const {
        return scheme_ + "://127.0.0.1:" + std::to_string(port_) + path;
    }
    // The certificate in the server's folder, which the TLS test names as an extra CA file.
    std::string CaFile() const { return (dir_ / "cert.pem").string(); }
    // The requests the server has read, oldest first.
    std::vector<engine::Json> Requests() const {
        // The log holds one JSON object per line. If the file does not exist yet the loop does not
        // run and the list is empty, so this can be polled while waiting for requests.
        std::vector<engine::Json> out;
        std::ifstream in(dir_ / "requests.jsonl");
        for (std::string line; std::getline(in, line);) out.push_back(engine::Json::parse(line));
        return out;
    }

private:
    fs::path dir_;
    std::unique_ptr<ChildProcess> process_;
    int port_ = 0;
    std::string scheme_;
};

// A port nobody listens on.
int ClosedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // The zeroed address leaves the port at 0, which asks the kernel for a free one, and
    // getsockname reads back which it was. The socket never listens and is closed, so a connection
    // to that port is refused.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), len);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    // The port is stored in network byte order and must be turned round before it goes into a URL.
    return ntohs(addr.sin_port);
}

// What one request's callback heard; shared so a late call cannot outlive it.
struct Heard {
    // Counted rather than flagged, so a second answer to the same request is noticed.
    int calls = 0;
    bool ok = false;
    std::string text;
    std::vector<uint8_t> bytes;
};
using HeardPtr = std::shared_ptr<Heard>;

// Builds a callback that holds its own share of the record, so the caller may drop its pointer, as
// the header test does with temporaries.
HttpManager::TextAction Text(const HeardPtr& h) {
    return [h](bool ok, const std::string& text) {
        ++h->calls;
        h->ok = ok;
        h->text = text;
    };
}
HttpManager::BytesAction Bytes(const HeardPtr& h) {
    return [h](bool ok, const std::vector<uint8_t>& data) {
        ++h->calls;
        h->ok = ok;
        h->bytes = data;
    };
}

// Fixture for the real transport. No seam is installed, and since callbacks are delivered by the
// frame loop, a test must keep running frames to hear anything.
class HttpTransport : public ::testing::Test {
protected:
    GameHarness game;
    HttpManager* http = HttpManager::Instance();

    // Frames until `done` holds or `seconds` of wall-clock time pass.
    bool RunUntil(const std::function<bool()>& done, double seconds = 15) {
        // The steady clock does not jump when the system time is set, so the limit stays true.
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            // The condition is tested before the deadline, so a result that arrives in the last
            // frame still counts. The short sleep below gives the network time between frames that
            // would otherwise run at full speed.
            if (std::chrono::steady_clock::now() > until) return false;
            game.RunFrames(1);
            ::usleep(1000);
        }
        return true;
    }
    // Names are compared with their exact case, so Content-Type and Content-type are different
    // headers here. A missing header gives a marker that cannot be mistaken for an empty value.
    static std::string Header(const engine::Json& request, const std::string& name) {
        for (const auto& h : request["headers"])
            if (h[0].get<std::string>() == name) return h[1].get<std::string>();
        return "<absent>";
    }
};

TEST_F(HttpTransport, AnUnreachableHostAnswersEveryOperationOnceInALaterFrameWithAnError) {
    std::string url = "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/x";
    auto get = std::make_shared<Heard>(), post = std::make_shared<Heard>(), form = std::make_shared<Heard>(),
         bytes = std::make_shared<Heard>();
    // Filled beforehand, so the final check proves that the failure handed over an empty array and
    // did not just leave the old one alone.
    bytes->bytes = {1, 2, 3};
    http->DoGet(url, Text(get));
    http->DoPost(url, "{}", Text(post));
    http->DoPostO(url, {{"content", "x"}}, Text(form));
    http->DoGetBytes(url, Bytes(bytes));
    // Only http and https: these fail in the very frame they are sent in, and are still answered in the next.
    auto file = std::make_shared<Heard>(), ftp = std::make_shared<Heard>(), fileBytes = std::make_shared<Heard>();
    http->DoGet("file:///etc/hostname", Text(file));
    http->DoGet("ftp://127.0.0.1/x", Text(ftp));
    http->DoGetBytes("file:///etc/hostname", Bytes(fileBytes));
    const std::vector<HeardPtr> all{get, post, form, bytes, file, ftp, fileBytes};
    // No callback may run inside the sending call or its frame, even for a scheme that is refused
    // at once. Callers can therefore finish their own set-up before an answer comes.
    game.RunFrames(1);  // the frame they were sent in
    for (const auto& h : all) EXPECT_EQ(h->calls, 0);
    ASSERT_TRUE(RunUntil([&] {
        for (const auto& h : all)
            if (!h->calls) return false;
        return true;
    }));
    // A few more frames give a repeated answer the chance to show up before the counts are
    // checked.
    game.RunFrames(5);
    for (const auto& h : all) {
        EXPECT_EQ(h->calls, 1);
        EXPECT_FALSE(h->ok);
    }
    for (const auto& h : {get, post, form, file, ftp}) EXPECT_FALSE(h->text.empty());
    for (const auto& h : {bytes, fileBytes}) EXPECT_TRUE(h->bytes.empty());
}

TEST_F(HttpTransport, RepliesReachTheCallbackAsSuccessOnlyBelowStatus400) {
    TestWebServer server;
    struct Case {
        std::string path;
        bool bytes;
        bool ok;
        std::string text;  // bytes: their count
    };
    // Text failures deliver the error and byte failures an empty array, so the same missing page
    // reads as its status line in one row and as 0 bytes in another.
    const std::vector<Case> cases{
        {"/text", false, true, "hello"},
        {"/empty", false, true, ""},
        {"/missing", false, false, "HTTP/1.1 404 Not Found"},  // the error, not the body
        {"/bytes", true, true, "256"},
        {"/empty", true, true, "0"},
        {"/missing", true, false, "0"},
        {"/to-file", false, false, ""},  // a redirect never leaves http and https
        {"/huge", false, false, ""},     // larger than any reply the game takes
    };
    std::vector<HeardPtr> heard;
    // The requests are all started before the first frame and run together. The position in heard
    // ties each answer to its row, whatever order they finish in.
    for (const auto& c : cases) {
        heard.push_back(std::make_shared<Heard>());
        if (c.bytes)
            http->DoGetBytes(server.Url(c.path), Bytes(heard.back()));
        else
            http->DoGet(server.Url(c.path), Text(heard.back()));
    }
    ASSERT_TRUE(RunUntil([&] {
        for (const auto& h : heard)
            if (!h->calls) return false;
        return true;
    }));
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const Heard& h = *heard[i];
        SCOPED_TRACE(c.path + (c.bytes ? " bytes" : " text"));
        EXPECT_EQ(h.calls, 1);
        EXPECT_EQ(h.ok, c.ok);
        if (c.bytes) {
            EXPECT_EQ(std::to_string(h.bytes.size()), c.text);
            // The last of the 256 bytes must be 255, which shows that values above the ASCII range
            // arrive unchanged.
            if (h.bytes.size() == 256) EXPECT_EQ(h.bytes[255], 255);
        } else if (!c.text.empty() || c.ok) {
            // Reached when a text is given or success is expected, so /empty must deliver exactly
            // "". A failing row with no text, such as /to-file, lands in the branch below, which
            // asks only for some error message.
            EXPECT_EQ(h.text, c.text);
        } else {
            EXPECT_FALSE(h.text.empty());
        }
    }
    // Index 7 is the /huge row, so moving rows in the table means changing this number. The error
    // has to name the limit.
    EXPECT_NE(heard[7]->text.find("16 MiB"), std::string::npos) << heard[7]->text;
}

TEST_F(HttpTransport, EachOperationSendsItsHeadersSpelledExactlyAndItsBody) {
    TestWebServer server;
    auto done = std::make_shared<Heard>();
    // The requests may reach the server in any order, so each is marked in its query and looked up
    // by that mark later.
    http->DoGet(server.Url("/text?op=get"), Text(std::make_shared<Heard>()));
    // The escapes are the UTF-8 bytes of an accented letter. They must reach the server as the
    // same bytes, without being turned into JSON escapes.
    http->DoPost(server.Url("/text?op=post"), "{\"level\":3,\"name\":\"\xc3\xa9t\xc3\xa9\"}", Text(std::make_shared<Heard>()));
    http->DoPostO(server.Url("/text?op=form"), {{"content", "a b&c=d"}, {"id", "7"}}, Text(std::make_shared<Heard>()));
    http->DoGetBytes(server.Url("/text?op=bytes"), Bytes(std::make_shared<Heard>()));
    // Both conditions are needed: the server has noted all four requests, and the client has
    // finished with their replies.
    ASSERT_TRUE(RunUntil([&] { return server.Requests().size() == 4 && engine::HttpClient::Get().InFlight() == 0; }));
    std::map<std::string, engine::Json> byOp;
    // Cuts the nine characters of "/text?op=", so "/text?op=get" is stored under "get".
    for (const auto& r : server.Requests()) byOp[r["path"].get<std::string>().substr(9)] = r;

    EXPECT_EQ(byOp["get"]["method"], "GET");
    EXPECT_EQ(Header(byOp["get"], "Content-Type"), "application/json;charset=UTF-8");
    EXPECT_EQ(byOp["post"]["method"], "POST");
    EXPECT_EQ(Header(byOp["post"], "Content-Type"), "application/json;charset=UTF-8");
    EXPECT_EQ(byOp["post"]["body"], "{\"level\":3,\"name\":\"\xc3\xa9t\xc3\xa9\"}");
    EXPECT_EQ(byOp["form"]["method"], "POST");
    // The form request spells its header with a small t. The line after this one makes sure the
    // JSON spelling is not sent beside it.
    EXPECT_EQ(Header(byOp["form"], "Content-type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(Header(byOp["form"], "Content-Type"), "<absent>");
    // Names and values are percent-encoded one by one, so the & and = inside the value cannot be
    // taken for separators. The space becomes %20 and not a plus sign.
    EXPECT_EQ(byOp["form"]["body"], "content=a%20b%26c%3Dd&id=7");
    EXPECT_EQ(byOp["bytes"]["method"], "GET");
    // A byte download sets no content type, so both spellings must be absent.
    EXPECT_EQ(Header(byOp["bytes"], "Content-Type"), "<absent>");
    EXPECT_EQ(Header(byOp["bytes"], "Content-type"), "<absent>");
}

TEST_F(HttpTransport, AJsonPostToASilentServerEndsAtItsTimeOutWhileAGetKeepsWaiting) {
    SilentListener silent;
    // Has to be set before DoPost for this request to use it. One second keeps the test short
    // while leaving the 15 second wait plenty of room.
    http->jsonPostTimeoutSeconds = 1.0;
    auto post = std::make_shared<Heard>(), get = std::make_shared<Heard>(), form = std::make_shared<Heard>();
    http->DoPost(silent.Url("/p"), "{\"a\":1}", Text(post));
    http->DoGet(silent.Url("/g"), Text(get));
    http->DoPostO(silent.Url("/f"), {{"a", "1"}}, Text(form));
    ASSERT_TRUE(RunUntil([&] { return post->calls > 0; }, 15));
    EXPECT_EQ(post->calls, 1);
    EXPECT_FALSE(post->ok);
    EXPECT_FALSE(post->text.empty());
    // The others have no time-out of their own: they wait for the low-speed limit.
    game.RunFrames(30);
    // Both are still pending after the post has timed out, which shows that the setting reaches
    // JSON posts alone.
    EXPECT_EQ(get->calls, 0);
    EXPECT_EQ(form->calls, 0);
}

TEST_F(HttpTransport, ATransferThatStopsMovingEndsWhileASlowOneThatKeepsMovingLives) {
    TestWebServer server;
    // 30 in the game; 3 here, wide enough that a loaded machine's stall does not end the trickle.
    engine::HttpClient::Get().SetLowSpeedSeconds(3);
    auto trickle = std::make_shared<Heard>(), silent = std::make_shared<Heard>();
    http->DoGet(server.Url("/trickle"), Text(trickle));
    http->DoGet(server.Url("/silent"), Text(silent));
    // Put back as soon as both requests are sent, so a failed assertion below cannot leave the
    // shared client at 3. The test relies on a request keeping the limit that held when it was
    // sent.
    engine::HttpClient::Get().SetLowSpeedSeconds(engine::HttpClient::kLowSpeedSeconds);
    ASSERT_TRUE(RunUntil([&] { return trickle->calls && silent->calls; }, 15));
    EXPECT_TRUE(trickle->ok) << trickle->text;
    // All twenty characters must be there: the slow reply was finished and not cut off by the
    // limit.
    EXPECT_EQ(trickle->text, std::string(20, 't'));
    EXPECT_FALSE(silent->ok);
    EXPECT_FALSE(silent->text.empty());
}

TEST_F(HttpTransport, ANullCallbackStillSendsTheRequest) {
    TestWebServer server;
    http->DoGet(server.Url("/text"), nullptr);
    http->DoPost(server.Url("/missing"), "{}", nullptr);
    http->DoPostO(server.Url("/text"), {{"a", "1"}}, nullptr);
    http->DoGetBytes(server.Url("/bytes"), nullptr);
    // With no callback to watch, completion is read from the server's record and the client's
    // count of open requests. The 404 reply must get through without a callback too.
    ASSERT_TRUE(RunUntil([&] { return server.Requests().size() == 4 && engine::HttpClient::Get().InFlight() == 0; }));
}

TEST_F(HttpTransport, TwentyRequestsInFlightAtOnceAreEachAnsweredOnce) {
    TestWebServer server;
    std::vector<HeardPtr> heard;
    for (int i = 0; i < 20; ++i) {
        heard.push_back(std::make_shared<Heard>());
        std::string url = server.Url("/text?n=" + std::to_string(i));
        // Deals the four operations out in turn, five requests each, so different kinds are open
        // at the same time.
        switch (i % 4) {
            case 0: http->DoGet(url, Text(heard.back())); break;
            case 1: http->DoPost(url, "{}", Text(heard.back())); break;
            case 2: http->DoPostO(url, {{"n", std::to_string(i)}}, Text(heard.back())); break;
            default: http->DoGetBytes(url, Bytes(heard.back())); break;
        }
    }
    // No frame has run yet, so all twenty must still be open. None may be answered or held back
    // during the call that sends it.
    EXPECT_EQ(engine::HttpClient::Get().InFlight(), 20u);
    ASSERT_TRUE(RunUntil([&] { return engine::HttpClient::Get().InFlight() == 0; }));
    game.RunFrames(5);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(heard[i]->calls, 1) << i;
        EXPECT_TRUE(heard[i]->ok) << i;
    }
    EXPECT_EQ(server.Requests().size(), 20u);
}

TEST_F(HttpTransport, RequestsStillUnansweredWhenTheManagerGoesAreDroppedWithIt) {
    TestWebServer server;
    auto heard = std::make_shared<Heard>();
    http->DoGet(server.Url("/text"), Text(heard));
    // Both requests report to the same record, so one count of 0 at the end covers the two of
    // them.
    http->DoGetBytes(server.Url("/bytes"), Bytes(heard));
    engine::SceneManager::Get().UnloadAll();  // what a new world does: every object goes
    // Checked before any frame runs: the requests must be gone as soon as the objects are, not at
    // some later update.
    EXPECT_EQ(engine::HttpClient::Get().InFlight(), 0u);
    // Gives a late reply the chance to arrive. A callback kept past the unload would raise the
    // count.
    game.RunFrames(30);
    EXPECT_EQ(heard->calls, 0);
}

TEST_F(HttpTransport, ThePostLineMasksTokensAndShowsAnUnreadableBodyOnlyByItsSize) {
    // The log line is written while the request is being sent, so no answer and no frame is
    // needed, and a server that stays silent will do.
    SilentListener silent;
    std::string url = silent.Url("/login");
    http->DoPost(url,
                 "{\"token\":\"tok-SECRET\",\"level\":3,\"user\":{\"facebookToken\":\"fb-SECRET\","
                 "\"secret\":\"s-SECRET\"}}",
                 nullptr);
    // This body is no JSON, so its fields cannot be masked one by one and only its length is
    // shown: 6 characters for "token=" and 10 for the rest make 16.
    http->DoPost(url, "token=raw-SECRET", nullptr);
    EXPECT_TRUE(engine::Log::HasLineContaining(
        "Post Url:" + url +
        ",json:{\"token\":\"******\",\"level\":3,\"user\":{\"facebookToken\":\"******\",\"secret\":\"******\"}}"));
    EXPECT_TRUE(engine::Log::HasLineContaining("Post Url:" + url + ",json:<not JSON, 16 bytes>"));
    // The hidden values share this word, so one search covers the masked fields as well as the
    // unreadable body.
    EXPECT_FALSE(engine::Log::HasLineContaining("SECRET"));
}

TEST_F(HttpTransport, ASelfSignedCertificateIsRefusedUntilItsCaFileIsNamedInTheSettings) {
    TestWebServer server(true);
    auto refused = std::make_shared<Heard>();
    http->DoGet(server.Url("/text"), Text(refused));
    ASSERT_TRUE(RunUntil([&] { return refused->calls > 0; }));
    EXPECT_FALSE(refused->ok);
    // The message must mention the certificate, so that a refused connection or a time-out cannot
    // pass for the expected failure.
    EXPECT_NE(refused->text.find("certificate"), std::string::npos) << refused->text;

    // Starts from the settings the game ships with and changes one field, so the others keep their
    // values when the written file is loaded.
    engine::Json settings = engine::Json::parse(engine::Resources::ReadFile(
        engine::Resources::FileFor("Vorpane/Config/AppSettings")));
    settings["extraCaFile"] = server.CaFile();
    fs::create_directories(engine::Paths::ConfigDir());
    // The stream is a temporary that is closed at the end of this statement, so the file is
    // complete before LoadSettings reads it.
    std::ofstream(engine::Paths::ConfigDir() + "/AppSettings.json") << settings.dump();
    AppConstant::LoadSettings();
    auto trusted = std::make_shared<Heard>();
    // The same server and path as before, so the named CA file is what makes the difference.
    http->DoGet(server.Url("/text"), Text(trusted));
    ASSERT_TRUE(RunUntil([&] { return trusted->calls > 0; }));
    EXPECT_TRUE(trusted->ok) << trusted->text;
    EXPECT_EQ(trusted->text, "hello");

    // The file would outlive this test. It is removed first and the settings are loaded again
    // afterwards, so later tests do not accept this server's certificate.
    fs::remove(engine::Paths::ConfigDir() + "/AppSettings.json");
    AppConstant::LoadSettings();
}

}  // namespace
