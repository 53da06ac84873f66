#pragma once
#include "core/SceneSingleton.h"
#include "online/ServerRecords.h"

#include <functional>
#include <set>
#include <string>

// What the community screens keep for the whole run: whether this run has
// logged in on the way to them, the tab the lobby showed last and the likes
// still on their way to the server.
class CommunityMan : public SceneSingleton<CommunityMan> {
public:
    static constexpr const char* kLobbyScene = "EditorLevelScene";
    static constexpr const char* kMyLevelsScene = "MyLevelScene";
    static constexpr const char* kLeaderboardScene = "LeaderboardScene";

    LevelType lastTab = LevelType::Recommend;

    // The start screen's entrances: shown from Constant::ChallengeUnlockLevel on.
    static bool EntrancesOpen();
    // Loads `scene`; the first time in a run the login runs first (with its
    // dialog) and the scene opens once it has ended and its notice is closed.
    // A failed login is tried again at the next opening; the screen opens
    // anyway, as listing needs no session.
    void OpenScreen(const std::string& scene);
    bool IsOpening() const { return !pendingScene_.empty(); }
    bool LoggedInThisRun() const { return loggedIn_; }

    // A like the player gives: false (and nothing sent) when the level is
    // liked already or its like is on the way. `done` hears the answer.
    bool Like(int levelId, std::function<void(bool ok)> done);
    bool IsLikeSending(int levelId) const { return sendingLikes_.count(levelId) > 0; }
    bool ShowsLiked(int levelId) const;

    void Update() override;

private:
    bool loggedIn_ = false;
    bool loginEnded_ = false;
    std::string pendingScene_;
    std::set<int> sendingLikes_;
};
