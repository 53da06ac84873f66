#pragma once
#include "core/SceneSingleton.h"
#include "online/ServerRecords.h"
#include "profile/ItemType.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

struct LevelConfig;
using LevelConfigPtr = std::shared_ptr<LevelConfig>;

// The challenge levels other players made: the last list fetched of each kind,
// which one is being played, the login to the game server (Facebook first when
// it can) and the upload or replacement of the player's own level.
class LevelMan : public SceneSingleton<LevelMan> {
public:
    using Fetched = std::function<void(bool ok, const std::vector<ServerLevelConfig>* levels)>;
    using Ended = std::function<void(bool ok)>;

    std::optional<ServerLevelConfig> editServerConfig;  // the player's own level the next upload replaces
    LevelConfigPtr tryLevelConfig;                      // a level being tried, or null

    bool IsPlayingChallenge() const { return playingChallenge_; }
    void ChooseLevelType(LevelType type, int idx);
    void ChooseNormalLevel() { playingChallenge_ = false; }

    // Null when that kind was never fetched (not an empty list).
    const std::vector<ServerLevelConfig>* GetLevelConfigs(LevelType type) const;
    const std::vector<ServerLevelConfig>* GetMyLevelConfigs() const { return GetLevelConfigs(LevelType::MyLevel); }
    // Entry `levelIdx` of the kind being played; null past its end or without a list.
    const ServerLevelConfig* GetCurrentLevelConfig() const;
    bool HasNextChallenge() const { return GetCurrentLevelConfig() != nullptr; }
    void EnterNextLevel() { ++levelIdx_; }
    LevelType CurrentLevelType() const { return currentLevelType_; }
    int LevelIndex() const { return levelIdx_; }

    bool IsFetching(LevelType type) const;
    // 30 levels of a kind; a second fetch of a kind in flight returns at once and is never answered.
    void FetchLevels(LevelType type, Fetched callback);
    void FetchMyLevels(Fetched callback);

    void EditLevel(const ServerLevelConfig& config) { editServerConfig = config; }
    void EndEditLevel();
    void TryLevel(LevelConfigPtr config) { tryLevelConfig = std::move(config); }
    bool IsTryLevel() const { return tryLevelConfig != nullptr; }

    // Makes sure a game-server session exists; `endAction` is called exactly once.
    void TryLogin(Ended endAction, bool popup);
    // Logs in when needed, then uploads `data` (challenge content) or replaces the level being edited.
    void TryUploadLevel(const std::string& data);
    // Items in use on a challenge, by its server id; never mixed with a normal level's marks.
    bool IsChallengeItemUse(ItemType type, int id) const { return challengeItemUse_.count({type, id}) > 0; }
    void SetChallengeItemUse(ItemType type, int id) { challengeItemUse_.insert({type, id}); }
    // A challenge won: the first win of each is counted on the server.
    void OnChallengeWon(int id);

    // Runs `action` at the next frame (from a dialog being destroyed, say).
    void RunNextFrame(std::function<void()> action) { nextFrame_.push_back(std::move(action)); }
    void Update() override;
    // Sends the profile's star total to the board; nothing while logged out.
    static void ReportStars();

private:
    // The server step of the login: the overlay, the login, the notice on refusal.
    void LoginToServer(const std::string& facebookToken, Ended endAction);

    std::map<LevelType, std::vector<ServerLevelConfig>> levelsMap_;
    std::map<LevelType, bool> fetchingMap_;
    LevelType currentLevelType_ = LevelType::Recommend;
    int levelIdx_ = 0;
    bool playingChallenge_ = false;
    std::vector<std::function<void()>> nextFrame_;
    std::set<std::pair<ItemType, int>> challengeItemUse_;
};
