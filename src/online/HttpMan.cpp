/*
 * Turns each game operation into a parameter record, serializes it with ToBody, posts it to the
 * game server and translates the JSON reply into the caller's callback. Every operation but Login
 * goes through Send, which picks the path and signs it where needed; the SendFor helpers add the
 * reply handling for a plain result, a message or a level list. Login builds its own post, and its
 * reply fills token and secret_, which later requests put into bodies and checksums. It must
 * therefore succeed before requests on the player's own data can carry a session.
 */
#include "online/HttpMan.h"

#include "core/Utils.h"
#include "engine/log/Log.h"
#include "online/HttpManager.h"
#include "profile/PlayerMan.h"
#include "progression/AppConstant.h"
#include "progression/ConfigMan.h"
#include "progression/Constant.h"

#include <utility>

namespace {

const char* TrueFalse(bool b) { return b ? "True" : "False"; }

// Only a match at position 0 counts: "/level_auth/edit" is signed, while "/level/list" and
// "/leaderboard/list" are not. A new protocol path gets its checksum purely through this prefix.
bool IsSignedPath(const std::string& path) {
    return path.rfind("/level_auth/", 0) == 0 || path.rfind("/leaderboard_auth/", 0) == 0;
}

// Success and data are reported separately. A readable reply with errNo 0 and no data gives true
// with null, and one with another errNo gives false with whatever data it held, so callbacks must
// check both. The pointer belongs to the local result and must not be kept after the callback
// returns.
template <class Result, class Callback>
void AnswerWithData(bool sent, const std::string& text, const Callback& callback) {
    Result result;
    if (sent && ReadReply(text, result)) {
        if (callback) callback(result.errNo == 0, result.data.get());
    } else if (callback) {
        callback(false, nullptr);
    }
}

}  // namespace

// An address given on the command line is used as it stands, so it must include any port; only the
// configured entry gets ":" and its port appended.
std::string HttpMan::GetServerUrl() const {
    if (!AppConstant::ServerUrlFromCommandLine.empty()) return AppConstant::ServerUrlFromCommandLine;
    const ServerHttpConfig& c = ConfigMan::Instance()->GetServerHttpConfig();
    return c.url + ":" + c.port;
}

std::string HttpMan::GetProtocol(ProtocolName name) {
    switch (name) {
        case ProtocolName::GET_PROFILE: return "/profile/get";
        case ProtocolName::CREATE_PROFILE: return "/profile/create";
        case ProtocolName::UPDATE_PROFILE_TO_SVR: return "/profile/update";
        case ProtocolName::LOGIN: return "/session/login";
        case ProtocolName::UPLOAD_LEVEL: return "/level_auth/upload";
        case ProtocolName::FETCH_LEVELS: return "/level/list";
        case ProtocolName::FETCH_MY_LEVELS: return "/level_auth/my_list";
        case ProtocolName::FEED_BACK_LEVEL: return "/level/feedback";
        case ProtocolName::CHALLENGE_COUNT: return "/level/challenge_count";
        case ProtocolName::WIN_COUNT: return "/level/win_count";
        case ProtocolName::REVIEW_LEVELS: return "/level/review_list";
        case ProtocolName::REVIEW: return "/tools/review";
        case ProtocolName::RECOMMEND: return "/tools/recommend";
        case ProtocolName::DELETE: return "/level_auth/delete";
        case ProtocolName::EDIT_LEVEL: return "/level_auth/edit";
        case ProtocolName::FIX_WINRATE: return "/tools/fix_win_rate";
        case ProtocolName::FIX_LIKERATE: return "/tools/fix_like_rate";
        case ProtocolName::CANCEL_RECOMMEND: return "/tools/cancel_recommend";
        case ProtocolName::LEADERBOARD_UPDATE: return "/leaderboard_auth/update";
        case ProtocolName::LEADERBOARD_FETCH: return "/leaderboard/list";
        case ProtocolName::LEADERBOARD_ME: return "/leaderboard_auth/me";
    }
    return "none";
}

// For "/level_auth/edit" with a checksum the result is the server address, that path, then
// "?checksum=" and the signature. paramsStr must be byte for byte the body that is posted, which
// is why Send passes one string to both.
std::string HttpMan::GetUrl(ProtocolName name, bool isCheckSum, const std::string& paramsStr) const {
    std::string url = GetServerUrl() + GetProtocol(name);
    if (!isCheckSum) return url;
    // The server recomputes this from the body it receives.
    std::string checksum = Utils::GetSha1Signature(paramsStr + secret_);
    return url + (url.find('?') == std::string::npos ? "?checksum=" : "&checksum=") + checksum;
}

// The configured secret that signs the login body, distinct from secret_, which the server issues
// at login and which signs addresses.
std::string HttpMan::GetAppSecret() const { return ConfigMan::Instance()->GetServerHttpConfig().secret; }

// Judged by the stored player name, not by the session, so it can be true while logged out.
bool HttpMan::IsBindFB() const { return PlayerMan::Instance()->HasPlayerName(); }

std::string HttpMan::PlayerNameForUpload() const { return PlayerMan::Instance()->GetPlayerName(); }

void HttpMan::Send(ProtocolName name, const std::string& body, Reply reply) {
    bool sign = IsSignedPath(GetProtocol(name));
    HttpManager::Instance()->DoPost(GetUrl(name, sign, body), body, std::move(reply));
}

// The log line tells only whether the transport succeeded: a reply with errNo 5 logs True yet
// calls back false. logPrefix is held as a bare pointer until the reply arrives, so it must be a
// string literal or live as long.
void HttpMan::SendForResult(ProtocolName name, const std::string& body, const char* logPrefix, Done callback) {
    Send(name, body, [logPrefix, callback = std::move(callback)](bool sent, const std::string& text) {
        engine::Log::Info(std::string(logPrefix) + TrueFalse(sent));
        BaseResult result;
        bool ok = sent && ReadReply(text, result) && result.errNo == 0;
        if (callback) callback(ok);
    });
}

void HttpMan::SendForMessage(ProtocolName name, const std::string& body, const char* logPrefix,
                             DoneWithMessage callback) {
    Send(name, body, [logPrefix, callback = std::move(callback)](bool sent, const std::string& text) {
        if (logPrefix) engine::Log::Info(std::string(logPrefix) + TrueFalse(sent));
        BaseResult result;
        // A refusal passes on the server's own errmsg; a failed transport and an unreadable reply
        // both end in the fixed text below.
        if (sent && ReadReply(text, result)) {
            if (callback) callback(result.errNo == 0, result.errmsg);
        } else if (callback) {
            callback(false, "network error!");
        }
    });
}

void HttpMan::SendForLevels(ProtocolName name, const std::string& body, const char* logPrefix,
                            LevelsDone callback) {
    Send(name, body, [logPrefix, callback = std::move(callback)](bool sent, const std::string& text) {
        engine::Log::Info(std::string(logPrefix) + TrueFalse(sent));
        AnswerWithData<FetchLevelsResult>(sent, text, callback);
    });
}

// LevelMan passes an empty facebookToken for a guest session. On failure the earlier token and
// secret_ stay as they were, so an existing session survives a failed attempt.
void HttpMan::Login(const std::string& facebookToken, Done callback) {
    LoginParam p;
    p.facebookToken = facebookToken;
    p.deviceId = Utils::GetDeviceId();
    p.platform = static_cast<int32_t>(PlatformType::GOOGLE);
    p.checksum = Utils::GetSha1Signature(p.deviceId + GetAppSecret());
    p.country = Utils::GetCountry();
    p.skinId = PlayerMan::Instance()->GetCurrentSkinId(ItemType::SKIN);
    std::string body = ToBody(p);
    // The body carries its own checksum; the address is not signed.
    HttpManager::Instance()->DoPost(
        GetUrl(ProtocolName::LOGIN, false, body), body, [callback = std::move(callback)](bool sent, const std::string& text) {
            engine::Log::Info("login result:" + HttpManager::MaskedBody(text));
            LoginResult result;
            // A reply with errNo 0 but no data still counts as a failure, since there would be no
            // session to store.
            bool ok = sent && ReadReply(text, result) && result.errNo == 0 && result.data;
            if (ok) {
                // The manager may have gone with its scene; the session belongs to the live one.
                HttpMan* self = HttpMan::Instance();
                // Token and secret are replaced together and before the callback: a signed request
                // puts the one in its body and the other in its checksum, and LevelMan reports
                // stars from inside that callback.
                self->token = result.data->token;
                self->secret_ = result.data->secret;
                PlayerMan::Instance()->UpdatePlayerId(result.data->playerId);
            }
            if (callback) callback(ok);
        });
}

void HttpMan::UploadLevel(const std::string& content, Done callback) {
    UploadLevelParam p;
    p.token = token;
    p.v = Constant::ApiVersion;
    p.content = content;
    p.playerName = PlayerNameForUpload();
    SendForResult(ProtocolName::UPLOAD_LEVEL, ToBody(p), "upload level result:", std::move(callback));
}

void HttpMan::EditLevel(const std::string& content, int id, Done callback) {
    EditLevelParam p;
    p.token = token;
    p.v = Constant::ApiVersion;
    p.content = content;
    p.playerName = PlayerNameForUpload();
    p.id = id;
    SendForResult(ProtocolName::EDIT_LEVEL, ToBody(p), "edit level result:", std::move(callback));
}

void HttpMan::FetchLevels(LevelType type, int limit, LevelsDone callback) {
    FetchLevelParam p;
    p.limit = limit;
    p.type = static_cast<int32_t>(type);
    const auto& played = PlayerMan::Instance()->GetPlayer().playedChallengeList;
    // A player without a played list leaves excludes at its default.
    if (played) p.excludes = *played;
    p.v = Constant::ApiVersion;
    SendForLevels(ProtocolName::FETCH_LEVELS, ToBody(p), "fetch level result:", std::move(callback));
}

void HttpMan::FetchMyLevels(LevelsDone callback) {
    TokenOnly p;
    p.token = token;
    p.v = Constant::ApiVersion;
    SendForLevels(ProtocolName::FETCH_MY_LEVELS, ToBody(p), "fetch level result:", std::move(callback));
}

void HttpMan::FetchReviewLevels(LevelsDone callback) {
    SendForLevels(ProtocolName::REVIEW_LEVELS, ToBody(TokenOnly{}), "fetch review level result:", std::move(callback));
}

// No token is sent here or in the two count calls below, and their paths are unsigned, so they do
// not need a login on this side.
void HttpMan::FeedBackLevel(int levelId, bool like, Done callback) {
    FeedBackLevelParam p;
    p.like = like;
    p.levelId = levelId;
    SendForResult(ProtocolName::FEED_BACK_LEVEL, ToBody(p), "feed back level result:", std::move(callback));
}

void HttpMan::AddChallengeLevelCount(int levelId, Done callback) {
    SendForResult(ProtocolName::CHALLENGE_COUNT, ToBody(LevelIdOnly{levelId, 0}), "challenge level result:",
                  std::move(callback));
}

void HttpMan::AddLevelWinCount(int levelId, Done callback) {
    SendForResult(ProtocolName::WIN_COUNT, ToBody(LevelIdOnly{levelId, 0}), "win level result:", std::move(callback));
}

void HttpMan::ReviewLevel(int levelId, bool approved, bool deleted, DoneWithMessage callback) {
    SendForMessage(ProtocolName::REVIEW, ToBody(ReviewLevelParam{levelId, approved, deleted}), "review level result:",
                   std::move(callback));
}

void HttpMan::RecommendLevel(int levelId, DoneWithMessage callback) {
    SendForMessage(ProtocolName::RECOMMEND, ToBody(RecommendLevelParam{levelId, 0}), nullptr, std::move(callback));
}

void HttpMan::RemoveLevel(int levelId, DoneWithMessage callback) {
    DeleteLevelParam p;
    p.token = token;
    p.levelId = levelId;
    SendForMessage(ProtocolName::DELETE, ToBody(p), nullptr, std::move(callback));
}

void HttpMan::FixWinRate() {
    Send(ProtocolName::FIX_WINRATE, ToBody(TokenOnly{}),
         [](bool sent, const std::string&) { engine::Log::Info(std::string("fix win rate result:") + TrueFalse(sent)); });
}

// A null reply is fine because HttpManager tests the action before calling it; the outcome is
// neither logged nor reported.
void HttpMan::FixLikeRate() { Send(ProtocolName::FIX_LIKERATE, ToBody(TokenOnly{}), nullptr); }

void HttpMan::CancelRecommend() { Send(ProtocolName::CANCEL_RECOMMEND, ToBody(TokenOnly{}), nullptr); }

// While logged out nothing is sent and the callback runs before this method returns, so callers
// must be ready for an answer inside the call.
void HttpMan::UpdateLeaderboard(int starCount, StarsDone callback) {
    if (token.empty()) {
        if (callback) callback(false, nullptr);
        return;
    }
    UpdateLeaderboardParam p;
    p.token = token;
    p.v = Constant::ApiVersion;
    p.starCount = starCount;
    p.country = Utils::GetCountry();
    Send(ProtocolName::LEADERBOARD_UPDATE, ToBody(p), [callback = std::move(callback)](bool sent, const std::string& text) {
        engine::Log::Info(std::string("leaderboard update result:") + TrueFalse(sent));
        AnswerWithData<UpdateLeaderResult>(sent, text, callback);
    });
}

// No token goes along and the path is unsigned, so this board can be asked for while logged out.
// The country is the caller's choice, whereas FetchMyLeaderboard takes it from Utils.
void HttpMan::FetchLeaderboardList(LeaderboardType type, const std::string& country, int count, bool limit,
                                   RowsDone callback) {
    FetchLeaderboardParam p;
    p.type = static_cast<int32_t>(type);
    p.count = count;
    p.country = country;
    p.limit = limit;
    Send(ProtocolName::LEADERBOARD_FETCH, ToBody(p), [callback = std::move(callback)](bool sent, const std::string& text) {
        engine::Log::Info(std::string("leaderboard fetch list result:") + TrueFalse(sent));
        AnswerWithData<FetchLeaderboardResult>(sent, text, callback);
    });
}

// count and limit stay at the record's defaults, as the reply is read as one row rather than a
// list. The logged-out answer is immediate, as in UpdateLeaderboard.
void HttpMan::FetchMyLeaderboard(LeaderboardType type, RowDone callback) {
    if (token.empty()) {
        if (callback) callback(false, nullptr);
        return;
    }
    FetchLeaderboardParam p;
    p.token = token;
    p.v = Constant::ApiVersion;
    p.type = static_cast<int32_t>(type);
    p.country = Utils::GetCountry();
    Send(ProtocolName::LEADERBOARD_ME, ToBody(p), [callback = std::move(callback)](bool sent, const std::string& text) {
        engine::Log::Info(std::string("leaderboard fetch me result:") + TrueFalse(sent));
        AnswerWithData<FetchLeaderboardMe>(sent, text, callback);
    });
}
