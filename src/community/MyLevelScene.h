#pragma once
#include "engine/scene/Component.h"
#include "online/ServerRecords.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
class Label;
}  // namespace engine
class MyLevelRowComponent;
class VerticalScroll;

// "MyLevelScene": the levels the player shared, fetched after a login (the
// list is the player's own). Edit opens one in the editor, Remove asks first,
// then deletes it on the server and fetches the list again.
class MyLevelScene : public engine::Component {
public:
    enum class State { Loading, Rows, Empty, LoginFailed, Failed };

    engine::GameObject* ndLeftTop = nullptr;
    engine::GameObject* btnRetry = nullptr;
    engine::Label* lblStatus = nullptr;
    VerticalScroll* list = nullptr;
    std::string rowPrefab = "Prefabs/Community/MyLevelRow";

    void Load(const engine::Props& p) override;
    void Bind(engine::PrefabRefs& refs) override;
    void Start() override;
    void OnDestroy() override;

    // Logs in when needed, then fetches the list.
    void Refresh();
    void Edit(const ServerLevelConfig& level);
    // Asks first; the level goes only after the player confirms.
    void AskRemove(const ServerLevelConfig& level);
    void Remove(int levelId);
    State state() const { return state_; }
    const std::vector<MyLevelRowComponent*>& rows() const { return rows_; }
    void BackClicked();
    void RetryClicked();

private:
    void Fetch();
    void ShowRows(const std::vector<ServerLevelConfig>* levels);
    void ShowState(State state);
    std::vector<MyLevelRowComponent*> rows_;
    State state_ = State::Loading;
};
