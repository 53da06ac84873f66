#pragma once
#include "engine/scene/Component.h"
#include "progression/ConfigRecords.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
class Button;
class Label;
}  // namespace engine
class VorpaneLevelItemComponent;

// The level list: six tiles a page, turned with arrows below the tiles; the
// new page slides in from the side it was turned to.
class VorpaneLevelScene : public engine::Component {
public:
    static constexpr int PageSkinCount = 6;
    static constexpr int COL_COUNT = 2;
    static constexpr int ROW_COUNT = 3;

    engine::GameObject* ndLeftTop = nullptr;
    engine::GameObject* levelPage = nullptr;
    std::string levelItemPrefab = "Prefabs/UI/LevelItem";
    engine::Button* leftButton = nullptr;
    engine::Button* rightButton = nullptr;
    engine::Label* lblPage = nullptr;
    static constexpr float kSlideSeconds = 0.22f;
    int currentPageIndex = 0;
    float levelPageWidth = 720.f;
    std::vector<LevelConfigPtr> levelConfigs;
    int pageCount = 0;
    std::vector<VorpaneLevelItemComponent*> levelItems;

    void Load(const engine::Props& p) override;
    void Bind(engine::PrefabRefs& refs) override;
    void Start() override;
    void OnDestroy() override;
    void ShowPage(int page);
    // Shows `page`, sliding it in from the right (`direction` 1) or the left (-1).
    void TurnPage(int page, int direction);
    void LeftClicked();
    void RightClicked();
    void BackClicked();
};
