/*
 * Runs the protocol handler in process, with no listener or socket, over a SQLite database made
 * new for each test. Login posts a device id and returns the session, whose token goes into
 * request bodies and whose secret signs them in Signed; Operator marks a request as coming from
 * the operator listener instead. ApprovedLevel chains these: a signed upload, then an operator's
 * review. Tests steer the server through now_ and limitedPlayer_, which the settings' callbacks
 * read at every call, so a change takes effect without building the api again.
 */
#pragma once
// The protocol over a fresh SQLite database, spoken to with the game's own
// request records: logins, signed requests, level contents.
#include "api/ProtocolApi.h"
#include "engine/crypto/Digest.h"
#include "levelformat/ChallengeContent.h"
#include "levelformat/LevelFormat.h"
#include "online/ServerRecords.h"
#include "server/StorageFixture.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <memory>
#include <string>

constexpr const char* kTestAppSecret = "test-app-secret";

// A level's content: level `board`'s shipped layout with one line that `variant` shifts.
inline std::string LevelContent(int variant, int board = 8) {
    // Kept for the life of the process, so a board's layout is loaded once however many contents
    // are built from it. Nothing guards the map, so call this from one thread at a time.
    static std::map<int, LevelLayout> layouts;
    if (!layouts.count(board)) {
        GameHarness harness;  // the shipped assets
        layouts[board] = LevelFormat::Load(LevelFormat::ReadLayoutText(board), "level");
    }
    ChallengeLevel level;
    level.layout = layouts[board];
    // Variant 0 gives y = 0.5 and a line from (-3, 0.5) to (3, -0.5); variant 3 gives y = 0.53.
    float y = 0.5f + 0.01f * static_cast<float>(variant);
    level.lines = {{{-3.f, y}, {3.f, -y}}};
    return ChallengeContent::Write(level);
}

class ProtocolTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The storage opens the database's URL and the api is built on the storage. The members
        // are declared in the same order, so the api is destroyed first and the database last.
        database_ = MakeSqliteTestDatabase();
        storage_ = OpenStorage(database_->Url());
        ProtocolSettings settings;
        settings.appSecret = kTestAppSecret;
        settings.sessionSeconds = 3600;
        settings.maxStars = 360;
        settings.now = [this] { return now_.load(); };
        settings.allowPlayer = [this](int32_t player) { return player != limitedPlayer_.load(); };
        api_ = std::make_unique<ProtocolApi>(*storage_, settings);
    }

    ApiResponse Post(const std::string& path, const std::string& body, const std::string& address = "10.0.0.1",
                     bool operatorListener = false) {
        ApiRequest request;
        request.path = path;
        request.body = body;
        request.remoteAddress = address;
        request.operatorListener = operatorListener;
        return api_->Handle(request);
    }
    ApiResponse Operator(const std::string& path, const std::string& body) {
        return Post(path, body, "127.0.0.1", true);
    }
    // Signed as the game signs: SHA-1 of the body followed by the session secret.
    ApiResponse Signed(const std::string& path, const std::string& body, const LoginData& session) {
        ApiRequest request;
        request.path = path;
        request.body = body;
        request.hasChecksum = true;
        // The hash covers the very bytes sent as the body, so body must be the final text, not
        // something serialised again later.
        request.checksum = engine::Digest::Sha1Hex(body + session.secret);
        request.remoteAddress = "10.0.0.1";
        return api_->Handle(request);
    }

    static LoginParam LoginFor(const std::string& device, const std::string& country = "DE") {
        LoginParam p;
        p.deviceId = device;
        p.platform = 3;
        // No session exists before a login, so the app secret takes the place of the session
        // secret here.
        p.checksum = engine::Digest::Sha1Hex(device + kTestAppSecret);
        p.country = country;
        return p;
    }
    LoginData Login(const std::string& device, const std::string& country = "DE") {
        LoginResult reply;
        auto response = Post("/session/login", ToBody(LoginFor(device, country)));
        EXPECT_TRUE(ReadReply(response.body, reply)) << response.body;
        EXPECT_EQ(reply.errNo, 0) << reply.errmsg;
        return reply.data ? *reply.data : LoginData{};
    }
    static UploadLevelParam UploadOf(const LoginData& session, const std::string& content) {
        UploadLevelParam p;
        p.token = session.token;
        p.content = content;
        p.playerName = "User_" + std::to_string(session.playerId);
        return p;
    }
    // Uploads and approves; returns the level's id.
    int32_t ApprovedLevel(const LoginData& session, int variant) {
        size_t before = storage_->ListReviewLevels(1000).size();
        EXPECT_EQ(Errno(Signed("/level_auth/upload", ToBody(UploadOf(session, LevelContent(variant))), session)), 0);
        auto waiting = storage_->ListReviewLevels(1000);
        EXPECT_EQ(waiting.size(), before + 1);
        // Takes the list's last entry for the level just uploaded, which relies on the list ending
        // with the newest. An empty list gives id 0, so back() is not called on nothing.
        int32_t id = waiting.empty() ? 0 : waiting.back().id;
        EXPECT_EQ(Errno(Operator("/tools/review", ToBody(ReviewLevelParam{id, true, false}))), 0);
        return id;
    }

    static int Errno(const ApiResponse& response) {
        BaseResult reply;
        // -1 marks a reply that cannot be read, so a check for errno 0 fails on it as well.
        if (!ReadReply(response.body, reply)) return -1;
        return reply.errNo;
    }

    std::unique_ptr<TestDatabase> database_;
    std::unique_ptr<Storage> storage_;
    std::unique_ptr<ProtocolApi> api_;
    std::atomic<int64_t> now_{1'800'000'000};
    std::atomic<int32_t> limitedPlayer_{-1};
};
