// The protocol through GameApi, spoken with the game's own records: what is
// refused (and that a refusal changes nothing), sessions, the level rules and
// the star boards.
#include "server/ProtocolTestSupport.h"

#include <functional>
#include <set>

namespace {

// Most cases start from one valid signed upload and spoil a single thing, so the errno names the
// check that caught it. The storage is inspected once after all cases, and the unspoiled request
// is sent last.
TEST_F(ProtocolTest, RefusalsAnswerTheirErrnoAndChangeNothing) {
    LoginData author = Login("author");
    LoginData other = Login("other");
    int32_t theirs = ApprovedLevel(other, 1);
    std::string body = ToBody(UploadOf(author, LevelContent(2)));
    // The checksum is the SHA-1 of the exact body bytes followed directly by the session secret,
    // in lower-case hex.
    std::string goodChecksum = engine::Digest::Sha1Hex(body + author.secret);

    // Builds a fresh request on each call, so a case can alter its copy without touching the
    // others.
    auto signedUpload = [&] {
        ApiRequest r;
        r.path = "/level_auth/upload";
        r.body = body;
        r.hasChecksum = true;
        r.checksum = goodChecksum;
        r.remoteAddress = "10.0.0.1";
        return r;
    };
    // Signs the altered body again. Without this, a case that changes the body would stop at
    // BadChecksum and never reach the check it is meant for.
    auto resigned = [&](ApiRequest r, const std::string& secret) {
        r.checksum = engine::Digest::Sha1Hex(r.body + secret);
        return r;
    };
    auto upper = goodChecksum;
    // The cast to unsigned char is required, as toupper is undefined for negative values and char
    // may be signed.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    UploadLevelParam unknownToken = UploadOf(author, LevelContent(2));
    // As long as a real token, so it is refused for being unknown and not for its length.
    unknownToken.token = std::string(64, 'a');
    EditLevelParam edit;
    // Assigning through the base part fills the inherited upload fields and leaves only the id to
    // set. The content is a valid level, so ownership is the one thing wrong with the edit.
    static_cast<UploadLevelParam&>(edit) = UploadOf(author, LevelContent(3));
    edit.id = theirs;
    DeleteLevelParam remove;
    remove.token = author.token;
    remove.levelId = theirs;
    UpdateLeaderboardParam tooMany;
    tooMany.token = author.token;
    // One above the 360 that the game awards; the negative case below is one under zero. Both sit
    // directly at the edges of the accepted range.
    tooMany.starCount = 361;
    UpdateLeaderboardParam negative = tooMany;
    negative.starCount = -1;
    // Well-formed JSON with the expected outer keys, so it gets past parsing and is refused by the
    // level rules: BadContent, not MalformedBody.
    UploadLevelParam broken = UploadOf(author, R"({"layout":{"not":"a board"},"lineHints":[]})");
    LoginParam wrongLogin = LoginFor("author");
    wrongLogin.checksum = engine::Digest::Sha1Hex("author" + std::string("another-secret"));

    // The request is a function so that each one is built only when its case runs. The errno and
    // the HTTP status are separate because many refusals still answer 200 and carry the reason in
    // the body alone.
    struct Case {
        const char* what;
        std::function<ApiRequest()> request;
        ProtocolErrno code;
        int status;
    };
    // A few cases need care. The space inserted after signing leaves the JSON meaning the same,
    // which shows that the checksum covers bytes and not parsed values. The oversized body is
    // 65537 bytes, one over 64 KiB, and is not JSON either, so the size must be checked before
    // parsing. The operator paths are sent without marking the request as coming from the operator
    // listener.
    const Case cases[] = {
        {"no checksum", [&] { auto r = signedUpload(); r.hasChecksum = false; r.checksum.clear(); return r; },
         ProtocolErrno::BadChecksum, 200},
        {"upper-case checksum", [&] { auto r = signedUpload(); r.checksum = upper; return r; },
         ProtocolErrno::BadChecksum, 200},
        {"short checksum", [&] { auto r = signedUpload(); r.checksum.pop_back(); return r; },
         ProtocolErrno::BadChecksum, 200},
        {"a checksum of other text", [&] { auto r = signedUpload(); r.checksum = engine::Digest::Sha1Hex("x"); return r; },
         ProtocolErrno::BadChecksum, 200},
        {"body changed after signing", [&] { auto r = signedUpload(); r.body.insert(r.body.size() - 1, " "); return r; },
         ProtocolErrno::BadChecksum, 200},
        {"signed with another session's secret", [&] { return resigned(signedUpload(), other.secret); },
         ProtocolErrno::BadChecksum, 200},
        {"unknown token",
         [&] { auto r = signedUpload(); r.body = ToBody(unknownToken); return resigned(r, author.secret); },
         ProtocolErrno::BadSession, 200},
        {"oversized body",
         [&] { auto r = signedUpload(); r.body = std::string(64 * 1024 + 1, ' '); return resigned(r, author.secret); },
         ProtocolErrno::BodyTooLarge, 413},
        {"malformed body", [&] { auto r = signedUpload(); r.body = "{\"token\":"; return resigned(r, author.secret); },
         ProtocolErrno::MalformedBody, 400},
        {"a field of the wrong type",
         [&] { auto r = signedUpload(); r.body = R"({"token":7})"; return resigned(r, author.secret); },
         ProtocolErrno::MalformedBody, 400},
        {"content that is not a level",
         [&] { auto r = signedUpload(); r.body = ToBody(broken); return resigned(r, author.secret); },
         ProtocolErrno::BadContent, 200},
        {"editing another author's level",
         [&] { auto r = signedUpload(); r.path = "/level_auth/edit"; r.body = ToBody(edit); return resigned(r, author.secret); },
         ProtocolErrno::NotOwner, 200},
        {"deleting another author's level",
         [&] { auto r = signedUpload(); r.path = "/level_auth/delete"; r.body = ToBody(remove); return resigned(r, author.secret); },
         ProtocolErrno::NotOwner, 200},
        {"more stars than the game awards",
         [&] { auto r = signedUpload(); r.path = "/leaderboard_auth/update"; r.body = ToBody(tooMany); return resigned(r, author.secret); },
         ProtocolErrno::BadStars, 200},
        {"fewer stars than none",
         [&] { auto r = signedUpload(); r.path = "/leaderboard_auth/update"; r.body = ToBody(negative); return resigned(r, author.secret); },
         ProtocolErrno::BadStars, 200},
        {"login with a wrong checksum",
         [&] { ApiRequest r; r.path = "/session/login"; r.body = ToBody(wrongLogin); return r; },
         ProtocolErrno::BadLogin, 200},
        {"login that is not JSON", [&] { ApiRequest r; r.path = "/session/login"; r.body = "deviceId=1"; return r; },
         ProtocolErrno::MalformedBody, 400},
        {"review list off the operator listener",
         [&] { ApiRequest r; r.path = "/level/review_list"; r.body = ToBody(TokenOnly{}); return r; },
         ProtocolErrno::OperatorOnly, 403},
        {"review off the operator listener",
         [&] { ApiRequest r; r.path = "/tools/review"; r.body = ToBody(ReviewLevelParam{theirs, false, true}); return r; },
         ProtocolErrno::OperatorOnly, 403},
        {"cancelling recommendations off the operator listener",
         [&] { ApiRequest r; r.path = "/tools/cancel_recommend"; r.body = ToBody(TokenOnly{}); return r; },
         ProtocolErrno::OperatorOnly, 403},
        {"a profile path", [&] { ApiRequest r; r.path = "/profile/get"; r.body = "{}"; return r; },
         ProtocolErrno::NotServed, 200},
        {"an unknown path", [&] { ApiRequest r; r.path = "/level_auth/nothing"; r.body = "{}"; return r; },
         ProtocolErrno::UnknownPath, 404},
    };
    // All cases share one server and storage. Since a refusal must change nothing, their order
    // does not matter, and a new case can go anywhere in the table.
    for (const auto& c : cases) {
        ApiResponse response = api_->Handle(c.request());
        BaseResult reply;
        // Even a refusal must be a readable reply. The assertion stops the test here because the
        // checks below would otherwise read a default-filled record.
        ASSERT_TRUE(ReadReply(response.body, reply)) << c.what << ": " << response.body;
        EXPECT_EQ(reply.errNo, static_cast<int>(c.code)) << c.what << ": " << reply.errmsg;
        EXPECT_FALSE(reply.errmsg.empty()) << c.what;
        EXPECT_EQ(response.status, c.status) << c.what;
        EXPECT_EQ(response.contentType, "application/json") << c.what;
    }
    // Nothing the refusals carried got in.
    EXPECT_TRUE(storage_->ListReviewLevels(100).empty());
    // The refused edit carried LevelContent(3), so the old content proves it was not applied; the
    // next line does the same for the refused delete.
    EXPECT_EQ(storage_->FindLevel(theirs)->content, LevelContent(1));
    EXPECT_FALSE(storage_->FindLevel(theirs)->deleted);
    // Had either star update been taken, the author would now have a row on the world board.
    EXPECT_FALSE(storage_->PlayerRow(author.playerId, "").has_value());
    // The real request itself goes through.
    EXPECT_EQ(Errno(api_->Handle(signedUpload())), 0);
}

TEST_F(ProtocolTest, SessionsExpireAndEachLoginIsANewOne) {
    LoginData first = Login("device");
    // Half of a session's hour, so the two sessions expire at different times.
    now_ += 1800;
    LoginData second = Login("device");
    // The same device stays the same player, while token and secret are new for each login.
    EXPECT_EQ(first.playerId, second.playerId);
    EXPECT_NE(first.token, second.token);
    EXPECT_NE(first.secret, second.secret);
    EXPECT_EQ(first.token.size(), 64u);
    EXPECT_EQ(first.secret.size(), 64u);
    EXPECT_FALSE(storage_->FindSession(first.token, now_).has_value()) << "the token is kept only as its hash";

    TokenOnly mine;
    mine.token = first.token;
    // A second login does not end the first session; both work until their own time is over.
    EXPECT_EQ(Errno(Signed("/level_auth/my_list", ToBody(mine), first)), 0);
    now_ += 1800;  // the first session's hour is over, the second's is not
    // Exactly 3600 seconds after the first login, so a session is already refused at the very
    // second it expires. The second session still has 1800 seconds left.
    EXPECT_EQ(Errno(Signed("/level_auth/my_list", ToBody(mine), first)), static_cast<int>(ProtocolErrno::BadSession));
    mine.token = second.token;
    EXPECT_EQ(Errno(Signed("/level_auth/my_list", ToBody(mine), second)), 0);
    // Expired sessions are purged by a later login, an hour after the last purge.
    Login("someone-else");
    // Asked with time 0, at which no session has expired yet. A missing result therefore means
    // that the row was deleted, not just that it is too old.
    EXPECT_FALSE(storage_->FindSession(ProtocolApi::TokenHash(first.token), 0).has_value());
    EXPECT_TRUE(storage_->FindSession(ProtocolApi::TokenHash(second.token), 0).has_value());
    // A player over the per-player limit is told so.
    limitedPlayer_ = second.playerId;
    // The same request succeeded a few lines above, so only the limit can refuse it now.
    auto limited = Signed("/level_auth/my_list", ToBody(mine), second);
    EXPECT_EQ(limited.status, 429);
    EXPECT_EQ(Errno(limited), static_cast<int>(ProtocolErrno::TooManyRequests));
}

TEST_F(ProtocolTest, AnUploadWaitsForModerationAndAnEditSendsItBack) {
    LoginData author = Login("author");
    ASSERT_EQ(Errno(Signed("/level_auth/upload", ToBody(UploadOf(author, LevelContent(1))), author)), 0);
    // The same level written with other spacing is the same level.
    std::string spaced = LevelContent(1);
    // Put in after the first character, so the bytes and the signature differ while the JSON stays
    // equal.
    spaced.insert(1, " \n ");
    ASSERT_EQ(Errno(Signed("/level_auth/upload", ToBody(UploadOf(author, spaced)), author)), 0);

    FetchLevelsResult review;
    ASSERT_TRUE(ReadReply(Operator("/level/review_list", ToBody(TokenOnly{})).body, review));
    // Two accepted uploads but one waiting level: the repeat answers success without adding a
    // second.
    ASSERT_EQ(review.data->size(), 1u);
    // A reference into review, used until the end of the test. Later replies go into listed and
    // mine, since reading another one into review would leave it dangling.
    const ServerLevelConfig& waiting = review.data->front();
    EXPECT_EQ(waiting.playerId, author.playerId);
    EXPECT_EQ(waiting.content, LevelContent(1)) << "kept as sent";
    EXPECT_EQ(waiting.playerName, "User_" + std::to_string(author.playerId));
    // This can be an exact text only because the server takes its time from the fixture's clock.
    EXPECT_EQ(waiting.createdAt, "2027-01-15T08:00:00Z");
    EXPECT_FALSE(waiting.approved);

    FetchLevelParam newest;
    newest.limit = 10;
    newest.type = static_cast<int>(LevelType::Newest);
    FetchLevelsResult listed;
    ASSERT_TRUE(ReadReply(Post("/level/list", ToBody(newest)).body, listed));
    EXPECT_TRUE(listed.data->empty()) << "not listed before approval";

    BaseResult approved;
    ASSERT_TRUE(ReadReply(Operator("/tools/review", ToBody(ReviewLevelParam{waiting._id, true, false})).body, approved));
    EXPECT_EQ(approved.errNo, 0);
    EXPECT_FALSE(approved.errmsg.empty());
    // The assignment empties listed before it is filled again, so entries of the previous reply
    // cannot pass for new ones.
    ASSERT_TRUE(ReadReply(Post("/level/list", ToBody(newest)).body, listed = {}));
    ASSERT_EQ(listed.data->size(), 1u);
    EXPECT_TRUE(listed.data->front().approved);
    EXPECT_EQ(listed.data->front().content, LevelContent(1));

    EditLevelParam edit;
    static_cast<UploadLevelParam&>(edit) = UploadOf(author, LevelContent(2));
    // The edit keeps the level's id, so the same id can be approved again and deleted below.
    edit.id = waiting._id;
    ASSERT_EQ(Errno(Signed("/level_auth/edit", ToBody(edit), author)), 0);
    ASSERT_TRUE(ReadReply(Post("/level/list", ToBody(newest)).body, listed = {}));
    EXPECT_TRUE(listed.data->empty()) << "an edit goes back to moderation";
    FetchLevelsResult mine;
    TokenOnly token{author.token, 0};
    // The author's own list includes levels that wait for approval, unlike the public list checked
    // just before.
    ASSERT_TRUE(ReadReply(Signed("/level_auth/my_list", ToBody(token), author).body, mine));
    ASSERT_EQ(mine.data->size(), 1u);
    EXPECT_EQ(mine.data->front().content, LevelContent(2));
    ASSERT_EQ(Errno(Operator("/tools/review", ToBody(ReviewLevelParam{waiting._id, true, false}))), 0);
    ASSERT_TRUE(ReadReply(Post("/level/list", ToBody(newest)).body, listed = {}));
    ASSERT_EQ(listed.data->size(), 1u);
    // This list already answered with LevelContent(1) after the first approval, so anything
    // remembered from then would show here.
    EXPECT_EQ(listed.data->front().content, LevelContent(2)) << "the list carries the edit, not the kept quote";

    DeleteLevelParam remove;
    remove.token = author.token;
    remove.levelId = waiting._id;
    ASSERT_EQ(Errno(Signed("/level_auth/delete", ToBody(remove), author)), 0);
    ASSERT_TRUE(ReadReply(Signed("/level_auth/my_list", ToBody(token), author).body, mine = {}));
    EXPECT_TRUE(mine.data->empty());
    EXPECT_TRUE(storage_->FindLevel(waiting._id)->deleted) << "hidden, still kept";
}

TEST_F(ProtocolTest, ListsHoldAtMostThirtyAndLeaveOutThePlayed) {
    LoginData author = Login("author");
    std::vector<int32_t> ids;
    // Three more than a list may hold, so the cap has something to cut. Each level gets its own
    // number for its content, or the uploads would count as the same level.
    for (int i = 0; i < 33; ++i) ids.push_back(ApprovedLevel(author, i));
    const LevelType types[] = {LevelType::Recommend, LevelType::LikeSort,   LevelType::Newest, LevelType::Relax,
                               LevelType::MostPlayed, LevelType::MostHard, LevelType::Random};
    // The recommended list holds only what an operator has put there, so every level is
    // recommended to give that type 33 candidates like the others.
    for (int32_t id : ids) Operator("/tools/recommend", ToBody(RecommendLevelParam{id, 0}));
    for (auto type : types) {
        FetchLevelParam p;
        p.type = static_cast<int>(type);
        p.limit = 100;
        FetchLevelsResult all;
        ASSERT_TRUE(ReadReply(Post("/level/list", ToBody(p)).body, all));
        EXPECT_EQ(all.data->size(), 30u) << int(type);
        // Leaves out the first 31, so exactly the last two remain. If the server cut to thirty
        // first and excluded afterwards, one or both could be missing.
        p.excludes.assign(ids.begin(), ids.begin() + 31);
        FetchLevelsResult rest;
        ASSERT_TRUE(ReadReply(Post("/level/list", ToBody(p)).body, rest));
        // Compared as a set because the order depends on the list type, and for Random it is not
        // fixed at all.
        std::set<int32_t> got;
        for (const auto& level : *rest.data) got.insert(level._id);
        EXPECT_EQ(got, (std::set<int32_t>{ids[31], ids[32]})) << int(type);
    }
    FetchLevelParam own;
    // This public path has no session to tell whose levels are meant, so the type is refused here,
    // with status 200 and the reason in the errno.
    own.type = static_cast<int>(LevelType::MyLevel);
    own.limit = 5;
    auto refused = Post("/level/list", ToBody(own));
    EXPECT_EQ(refused.status, 200);
    EXPECT_EQ(Errno(refused), static_cast<int>(ProtocolErrno::NotOffered));
}

TEST_F(ProtocolTest, PlaysWinsAndLikesCountOncePerAddressADay) {
    LoginData author = Login("author");
    int32_t level = ApprovedLevel(author, 1);
    struct Case {
        const char* path;
        std::string body;
        const char* address;
        int expected;
    };
    const int again = static_cast<int>(ProtocolErrno::AlreadyCounted);
    const Case cases[] = {
        {"/level/challenge_count", ToBody(LevelIdOnly{level, 0}), "10.0.0.1", 0},
        {"/level/challenge_count", ToBody(LevelIdOnly{level, 0}), "10.0.0.1", again},
        {"/level/challenge_count", ToBody(LevelIdOnly{level, 0}), "10.0.0.2", 0},
        {"/level/win_count", ToBody(LevelIdOnly{level, 0}), "10.0.0.1", 0},
        {"/level/win_count", ToBody(LevelIdOnly{level, 0}), "10.0.0.1", again},
        {"/level/feedback", ToBody(FeedBackLevelParam{true, level}), "10.0.0.1", 0},
        {"/level/feedback", ToBody(FeedBackLevelParam{false, level}), "10.0.0.1", again},
        {"/level/win_count", ToBody(LevelIdOnly{level + 100, 0}), "10.0.0.1", static_cast<int>(ProtocolErrno::NoSuchLevel)},
    };
    for (const auto& c : cases) EXPECT_EQ(Errno(Post(c.path, c.body, c.address)), c.expected) << c.path << " " << c.address;
    // A full day of 86400 seconds always lands on the next date, whatever the time of day was.
    now_ += 86400;
    EXPECT_EQ(Errno(Post("/level/win_count", ToBody(LevelIdOnly{level, 0}), "10.0.0.1")), 0) << "a new day";

    auto counted = storage_->FindLevel(level);
    // Two plays from two addresses, two wins from one address on two days, and one like; the
    // refused repeats added nothing.
    EXPECT_EQ(counted->challengeCount, 2);
    EXPECT_EQ(counted->winCount, 2);
    EXPECT_EQ(counted->likeCount, 1);
}

TEST_F(ProtocolTest, StarUpdatesFeedTheThreeBoards) {
    LoginData ann = Login("ann", "DE"), bob = Login("bob", "DE"), cy = Login("cy", "FR");
    // Returns the count the server now holds, which can differ from the one sent. Without data it
    // returns -1, which no accepted count can equal. These helpers use EXPECT because a gtest
    // ASSERT cannot return from a function that has a result.
    auto update = [&](const LoginData& who, int stars) {
        UpdateLeaderboardParam p;
        p.token = who.token;
        p.starCount = stars;
        UpdateLeaderResult reply;
        EXPECT_TRUE(ReadReply(Signed("/leaderboard_auth/update", ToBody(p), who).body, reply));
        EXPECT_EQ(reply.errNo, 0) << reply.errmsg;
        return reply.data ? reply.data->starCount : -1;
    };
    // Hands back the whole reply, since one caller needs the errno of a refusal and the others the
    // data.
    auto me = [&](const LoginData& who, LeaderboardType type) {
        FetchLeaderboardParam p;
        p.token = who.token;
        p.type = static_cast<int>(type);
        FetchLeaderboardMe reply;
        EXPECT_TRUE(ReadReply(Signed("/leaderboard_auth/me", ToBody(p), who).body, reply));
        return reply;
    };
    auto board = [&](LeaderboardType type, const std::string& country) {
        FetchLeaderboardParam p;
        p.type = static_cast<int>(type);
        p.count = 10;
        p.country = country;
        FetchLeaderboardResult reply;
        EXPECT_TRUE(ReadReply(Post("/leaderboard/list", ToBody(p)).body, reply));
        // Missing data becomes an empty board, which the size assertions of the callers then
        // catch.
        return reply.data ? *reply.data : std::vector<ServerLeaderboardConfig>{};
    };

    // Logging in with a country does not yet put a player on the board; the first star update
    // does.
    EXPECT_EQ(me(ann, LeaderboardType::World).errNo, static_cast<int>(ProtocolErrno::NotOnBoard));
    EXPECT_EQ(update(ann, 120), 120);
    // The lower count is accepted without an error, but the answer keeps the earlier 120.
    EXPECT_EQ(update(ann, 90), 120) << "never decreasing";
    EXPECT_EQ(update(bob, 100), 100);
    EXPECT_EQ(update(cy, 360), 360) << "the most the game awards is accepted";

    auto world = board(LeaderboardType::World, "");
    ASSERT_EQ(world.size(), 3u);
    // By stars the order is cy with 360, ann with 120 and bob with 100.
    EXPECT_EQ(world[0].id, cy.playerId);
    EXPECT_EQ(world[0].r, 1);
    EXPECT_EQ(world[1].s, 120);
    EXPECT_EQ(world[2].r, 3);
    EXPECT_EQ(world[2].c, "DE");

    auto germany = board(LeaderboardType::InnerCountry, "DE");
    ASSERT_EQ(germany.size(), 2u);
    EXPECT_EQ(germany[0].id, ann.playerId);
    // Ranks start again within a country: bob is third in the world but second in DE.
    EXPECT_EQ(germany[1].r, 2);

    auto countries = board(LeaderboardType::Country, "");
    ASSERT_EQ(countries.size(), 2u);
    EXPECT_EQ(countries[0].c, "FR");
    EXPECT_EQ(countries[0].s, 360);
    EXPECT_EQ(countries[1].c, "DE");
    // 120 of ann and 100 of bob; her later 90 neither replaced nor added to the sum. With 220
    // against 360, DE comes after FR.
    EXPECT_EQ(countries[1].s, 220);
    EXPECT_EQ(countries[1].r, 2);

    auto bobWorld = me(bob, LeaderboardType::World);
    ASSERT_TRUE(bobWorld.data);
    EXPECT_EQ(bobWorld.data->r, 3);
    EXPECT_EQ(bobWorld.data->ms, 100);
    EXPECT_EQ(me(bob, LeaderboardType::InnerCountry).data->r, 2);
    // For this type the answer is the row of bob's country, not his own: the sum 220 and the
    // country's rank.
    auto bobCountry = me(bob, LeaderboardType::Country);
    EXPECT_EQ(bobCountry.data->c, "DE");
    EXPECT_EQ(bobCountry.data->s, 220);
    EXPECT_EQ(bobCountry.data->r, 2);

    // A board within a country needs to know which one. The request leaves it empty and has no
    // session to take it from, so it is refused.
    FetchLeaderboardParam noCountry;
    noCountry.type = static_cast<int>(LeaderboardType::InnerCountry);
    EXPECT_EQ(Errno(Post("/leaderboard/list", ToBody(noCountry))), static_cast<int>(ProtocolErrno::NotOffered));
}

TEST_F(ProtocolTest, TheStarLimitIsThreeForEveryShippedLevel) {
    GameHarness harness;  // the shipped assets
    // Ties the limit to the assets: at three stars a level, 360 means 120 levels. Shipping more or
    // fewer breaks this test, and then the 360 and 361 used in the tests above must change too.
    EXPECT_EQ(ProtocolSettings::ShippedStarLimit(), 360);
}

}  // namespace
