#pragma once
// The game server's request and reply records. Requests are written field by
// field in declaration order, base fields first, without whitespace; replies
// are read by field name through the bounded JSON reader.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class ProtocolName : int {
    GET_PROFILE,
    CREATE_PROFILE,
    UPDATE_PROFILE_TO_SVR,
    LOGIN,
    UPLOAD_LEVEL,
    FETCH_LEVELS,
    FETCH_MY_LEVELS,
    FEED_BACK_LEVEL,
    CHALLENGE_COUNT,
    WIN_COUNT,
    REVIEW_LEVELS,
    REVIEW,
    RECOMMEND,
    DELETE,
    EDIT_LEVEL,
    FIX_WINRATE,
    FIX_LIKERATE,
    CANCEL_RECOMMEND,
    LEADERBOARD_UPDATE,
    LEADERBOARD_FETCH,
    LEADERBOARD_ME,
};

// The kinds of challenge list the server offers.
enum class LevelType : int { MyLevel = 0, Recommend = 1, LikeSort = 2, Newest = 3, Relax = 4, MostPlayed = 5,
                             MostHard = 6, Random = 7 };
// The star boards: of countries, within one country, of the world.
enum class LeaderboardType : int { Country = 0, InnerCountry = 1, World = 2 };

// --- requests ---

struct TokenOnly {
    std::string token;
    int32_t v = 0;
};
struct LoginParam {
    std::string facebookToken, deviceId;
    int32_t platform = 0;
    std::string checksum, country;
    int32_t skinId = 0;
};
struct UploadLevelParam : TokenOnly {
    std::string content, playerName;
};
struct EditLevelParam : UploadLevelParam {
    int32_t id = 0;
};
struct DeleteLevelParam : TokenOnly {
    int32_t levelId = 0;
};
struct UpdateLeaderboardParam : TokenOnly {
    int32_t starCount = 0;
    std::string country;
};
struct FetchLeaderboardParam : TokenOnly {
    int32_t type = 0, count = 0;
    std::string country;
    bool limit = false;
};
struct FetchLevelParam {
    int32_t limit = 0, type = 0;
    std::vector<int32_t> excludes;
    int32_t v = 0;
};
struct FeedBackLevelParam {
    bool like = false;
    int32_t levelId = 0;
};
struct ReviewLevelParam {
    int32_t levelId = 0;
    bool approved = false, deleted = false;
};
struct RecommendLevelParam {
    int32_t levelId = 0, v = 0;
};
struct LevelIdOnly {
    int32_t levelId = 0, v = 0;
};

// The exact body text of each request.
std::string ToBody(const TokenOnly& p);
std::string ToBody(const LoginParam& p);
std::string ToBody(const UploadLevelParam& p);
std::string ToBody(const EditLevelParam& p);
std::string ToBody(const DeleteLevelParam& p);
std::string ToBody(const UpdateLeaderboardParam& p);
std::string ToBody(const FetchLeaderboardParam& p);
std::string ToBody(const FetchLevelParam& p);
std::string ToBody(const FeedBackLevelParam& p);
std::string ToBody(const ReviewLevelParam& p);
std::string ToBody(const RecommendLevelParam& p);
std::string ToBody(const LevelIdOnly& p);

// --- replies ---

struct LevelConfig;

// One player-made level as the server keeps it; `content` is the level's own
// JSON text, handed over untouched.
struct ServerLevelConfig {
    int32_t _id = 0, playerId = 0;
    std::string playerName, content;
    int32_t likeCount = 0, challengeCount = 0, winCount = 0;
    std::string createdAt;
    bool deleted = false, approved = false;

    // The level the game plays: `_id` as its id, the board and solution lines
    // of `content`. Throws LevelFormatError saying why when the content is not
    // a playable board.
    std::shared_ptr<LevelConfig> CreateLevelConfig() const;
};
// One row of a board, in the server's short names.
struct ServerLeaderboardConfig {
    int32_t id = 0;
    std::string fi, fn;
    int32_t s = 0, r = 0, ms = 0;
    std::string c;
    int32_t si = 0;
    std::vector<ServerLeaderboardConfig> players;  // carried along, not read by the game

    // What a board row shows (leaderboard/ServerLeaderboardConfig.cpp).
    std::string GetDisplayName() const;  // `fn`, or "Player_<id>" when it is empty
    int32_t GetPlayerId() const { return id; }
    int32_t GetStarCount() const { return s; }
    int32_t GetRank() const { return r; }
    int32_t GetMyStarCount() const { return ms; }
    const std::string& GetCountry() const { return c; }
    int32_t GetSkinId() const { return si; }
    // The player's square Facebook picture, asked with the local player's
    // token; none for a player who never linked Facebook.
    std::optional<std::string> GetPlayerPhotoUrl() const;
};
struct ServerStarCount {
    int32_t starCount = 0;
};
struct LoginData {
    int32_t playerId = 0;
    std::string token, secret;
};

// A reply: `errno` 0 is success. `data` stays null when the reply has none.
template <class Data>
struct ServerReply {
    int32_t errNo = 0;
    std::string errmsg;
    std::shared_ptr<Data> data;
};
using BaseResult = ServerReply<int>;  // never has data
using LoginResult = ServerReply<LoginData>;
using FetchLevelsResult = ServerReply<std::vector<ServerLevelConfig>>;
using FetchLeaderboardResult = ServerReply<std::vector<ServerLeaderboardConfig>>;
using FetchLeaderboardMe = ServerReply<ServerLeaderboardConfig>;
using UpdateLeaderResult = ServerReply<ServerStarCount>;

// Each reads `text` as its record: false when the text is not JSON within the
// reader's limits, not an object, or a named field has the wrong type. Fields
// the record does not name are ignored; missing (or null) ones keep defaults.
bool ReadReply(std::string_view text, BaseResult& out);
bool ReadReply(std::string_view text, LoginResult& out);
bool ReadReply(std::string_view text, FetchLevelsResult& out);
bool ReadReply(std::string_view text, FetchLeaderboardResult& out);
bool ReadReply(std::string_view text, FetchLeaderboardMe& out);
bool ReadReply(std::string_view text, UpdateLeaderResult& out);

// --- the server's side: the same records read as requests, written as replies ---

// Each reads `text` as its request record, by field name: false when the text
// is not a JSON object within the reader's limits or a named field has the
// wrong type. Unknown fields are ignored; missing ones keep their defaults.
bool ReadRequest(std::string_view text, TokenOnly& out);
bool ReadRequest(std::string_view text, LoginParam& out);
bool ReadRequest(std::string_view text, UploadLevelParam& out);
bool ReadRequest(std::string_view text, EditLevelParam& out);
bool ReadRequest(std::string_view text, DeleteLevelParam& out);
bool ReadRequest(std::string_view text, UpdateLeaderboardParam& out);
bool ReadRequest(std::string_view text, FetchLeaderboardParam& out);
bool ReadRequest(std::string_view text, FetchLevelParam& out);
bool ReadRequest(std::string_view text, FeedBackLevelParam& out);
bool ReadRequest(std::string_view text, ReviewLevelParam& out);
bool ReadRequest(std::string_view text, RecommendLevelParam& out);
bool ReadRequest(std::string_view text, LevelIdOnly& out);

// The reply texts: {"errno":..,"errmsg":..,"data":..}, `data` left out when null.
std::string ToReply(const BaseResult& r);
std::string ToReply(const LoginResult& r);
std::string ToReply(const FetchLevelsResult& r);
std::string ToReply(const FetchLeaderboardResult& r);
std::string ToReply(const FetchLeaderboardMe& r);
std::string ToReply(const UpdateLeaderResult& r);
