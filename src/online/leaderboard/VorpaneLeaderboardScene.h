#pragma once
#include "engine/scene/Component.h"
#include "online/ServerRecords.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Label;
}  // namespace engine
class LeaderboardRowComponent;

// The star boards: the world, the player's own country and the countries, as
// tabs; a page of rows at a time, and the player's own row pinned below them
// (only with a game-server session: otherwise an offer to log in). Each board
// is fetched the first time its tab is shown.
class VorpaneLeaderboardScene : public engine::Component {
public:
    static constexpr int kRowCount = 50;   // rows asked of the server
    static constexpr int kPageRows = 8;    // rows a page shows
    static constexpr float kRowSpacing = 92.f;

    enum class State { Loading, Shown, Empty, Failed };
    struct Board {
        State state = State::Loading;
        std::vector<ServerLeaderboardConfig> rows;
        // The player's own row: empty while loading, or when it failed (`mineFailed`).
        std::optional<ServerLeaderboardConfig> mine;
        bool mineLoaded = false, mineFailed = false;
    };

    std::string rowPrefab = "Prefabs/UI/LeaderboardRow";
    engine::GameObject* ndLeftTop = nullptr;
    engine::GameObject* ndRows = nullptr;
    engine::GameObject* ndState = nullptr;
    engine::Label* lblState = nullptr;
    engine::GameObject* btnRetry = nullptr;
    engine::Button* btnPrev = nullptr;
    engine::Button* btnNext = nullptr;
    engine::Label* lblPage = nullptr;
    engine::GameObject* ndMyRow = nullptr;
    engine::GameObject* ndLogin = nullptr;
    engine::Label* lblMine = nullptr;
    std::map<LeaderboardType, engine::GameObject*> tabsOn, tabsOff;

    std::vector<LeaderboardRowComponent*> rows;
    LeaderboardRowComponent* myRow = nullptr;
    LeaderboardType current = LeaderboardType::World;
    int page = 0;

    void Load(const engine::Props& p) override;
    void Bind(engine::PrefabRefs& refs) override;
    void Start() override;
    void OnDestroy() override;

    void ShowBoard(LeaderboardType type);
    const Board* GetBoard(LeaderboardType type) const;
    int PageCount() const;
    void ShowPage(int p);
    void PrevClicked();
    void NextClicked();
    void RetryClicked();
    void LoginClicked();
    void BackClicked();

private:
    void Fetch(LeaderboardType type);
    void FetchMine(LeaderboardType type);
    void ShowMine();
    std::map<LeaderboardType, Board> boards_;
};
