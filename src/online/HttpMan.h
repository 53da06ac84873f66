#pragma once
#include "core/SceneSingleton.h"
#include "online/ServerRecords.h"

#include <functional>
#include <string>
#include <vector>

// The client of the game's own server: each operation is one JSON POST
// through HttpManager, answered once on the main thread in a later frame
// (the two signed board operations answer at once while logged out). The
// session lives in memory only, so every run starts logged out.
//
// Requests on the player's own data ("/level_auth/", "/leaderboard_auth/")
// carry a checksum over the exact body followed by the session secret.
class HttpMan : public SceneSingleton<HttpMan> {
public:
    using Done = std::function<void(bool ok)>;
    using DoneWithMessage = std::function<void(bool ok, const std::string& errmsg)>;
    // `levels`, `rows`, `row` and `stars` are null when the reply carried no data.
    using LevelsDone = std::function<void(bool ok, const std::vector<ServerLevelConfig>* levels)>;
    using RowsDone = std::function<void(bool ok, const std::vector<ServerLeaderboardConfig>* rows)>;
    using RowDone = std::function<void(bool ok, const ServerLeaderboardConfig* row)>;
    using StarsDone = std::function<void(bool ok, const ServerStarCount* stars)>;

    std::string token;  // empty while logged out

    std::string GetServerUrl() const;  // url:port of the selected server entry
    static std::string GetProtocol(ProtocolName name);  // "none" outside the enumeration
    std::string GetUrl(ProtocolName name, bool isCheckSum, const std::string& paramsStr) const;
    std::string GetAppSecret() const;
    bool IsLogined() const { return !token.empty(); }
    bool IsBindFB() const;

    void Login(const std::string& facebookToken, Done callback);
    void UploadLevel(const std::string& content, Done callback);
    void EditLevel(const std::string& content, int id, Done callback);
    void FetchLevels(LevelType type, int limit, LevelsDone callback);
    void FetchMyLevels(LevelsDone callback);
    void FetchReviewLevels(LevelsDone callback);
    void FeedBackLevel(int levelId, bool like, Done callback);
    void AddChallengeLevelCount(int levelId, Done callback);
    void AddLevelWinCount(int levelId, Done callback);
    void ReviewLevel(int levelId, bool approved, bool deleted, DoneWithMessage callback);
    void RecommendLevel(int levelId, DoneWithMessage callback);
    void RemoveLevel(int levelId, DoneWithMessage callback);
    void FixWinRate();
    void FixLikeRate();
    void CancelRecommend();
    void UpdateLeaderboard(int starCount, StarsDone callback);
    void FetchLeaderboardList(LeaderboardType type, const std::string& country, int count, bool limit,
                              RowsDone callback);
    void FetchMyLeaderboard(LeaderboardType type, RowDone callback);

private:
    using Reply = std::function<void(bool sent, const std::string& text)>;
    void Send(ProtocolName name, const std::string& body, Reply reply);
    void SendForResult(ProtocolName name, const std::string& body, const char* logPrefix, Done callback);
    void SendForMessage(ProtocolName name, const std::string& body, const char* logPrefix, DoneWithMessage callback);
    void SendForLevels(ProtocolName name, const std::string& body, const char* logPrefix, LevelsDone callback);
    std::string PlayerNameForUpload() const;

    std::string secret_;  // the session secret of the last successful login
};
