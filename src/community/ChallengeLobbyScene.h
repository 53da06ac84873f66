#pragma once
#include "engine/scene/Component.h"
#include "online/ServerRecords.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
class Button;
class Image;
class Label;
}  // namespace engine
class ChallengeRowComponent;
class VerticalScroll;

// The challenge lobby ("EditorLevelScene"): a tab for each kind of list a
// player cares about, fetched whenever its tab opens; the rows of the open
// tab, scrolled by dragging. While a fetch runs the old rows stay; a failed
// fetch keeps them and says so, and a tab with nothing to show says that.
class ChallengeLobbyScene : public engine::Component {
public:
    struct Tab {
        LevelType type;
        const char* word;  // its name in scripts and templates (tab_WORD)
    };
    static const std::vector<Tab>& Tabs();
    static const Tab* FindTab(const std::string& word);

    enum class State { Loading, Rows, Empty, Failed };

    engine::GameObject* ndLeftTop = nullptr;
    engine::GameObject* ndStale = nullptr;
    engine::Label* lblStatus = nullptr;
    VerticalScroll* list = nullptr;
    std::string rowPrefab = "Prefabs/Community/ChallengeRow";

    void Load(const engine::Props& p) override;
    void Bind(engine::PrefabRefs& refs) override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void OpenTab(LevelType type);
    LevelType openTab() const { return open_; }
    State state() const { return state_; }
    const std::vector<ChallengeRowComponent*>& rows() const { return rows_; }
    void BackClicked();
    void MyLevelsClicked();

private:
    void Fetched(LevelType type, bool ok);
    void ShowRows(const std::vector<ServerLevelConfig>* levels);
    void ShowState(State state);
    void MarkTabs();

    std::vector<engine::Button*> tabButtons_;
    std::vector<ChallengeRowComponent*> rows_;
    LevelType open_ = LevelType::Recommend;
    State state_ = State::Loading;
    bool waiting_ = false;  // the open tab's fetch has not ended yet
};
