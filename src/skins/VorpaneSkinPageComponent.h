#pragma once
#include "engine/scene/Component.h"
#include "profile/ItemType.h"
#include "progression/ConfigRecords.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}
class VorpaneSkinItemComponent;

// One page of the skin screen: up to nine cells in three rows, and the draw's
// flashing over the cells still locked.
class VorpaneSkinPageComponent : public engine::Component {
public:
    static constexpr int COL_COUNT = 3;
    static constexpr int ROW_COUNT = 3;
    static constexpr float kCellStepX = 200.f;
    static constexpr float kCellStepY = 240.f;
    static constexpr float kFlashSeconds = 0.1f;
    static constexpr int kFlashes = 30;  // 3 seconds of flashing

    std::string itemTemplate = "Prefabs/SkinItem";
    engine::GameObject* skinContainer = nullptr;
    std::vector<SkinConfigPtr> skinConfigs;
    std::vector<VorpaneSkinItemComponent*> cells;
    SkinConfigPtr skinConfig;
    std::function<void(SkinConfigPtr)> endAction;
    float totalAnimTime = 0.f;
    float currentDelayTime = 0.f;
    ItemType itemType = ItemType::SKIN;

    void InitWith(const std::vector<SkinConfigPtr>& configs, ItemType type);
    void ShowRandomSkinAnim(SkinConfigPtr skin, std::function<void(SkinConfigPtr)> end);
    // Read by tests: how many flashes the running draw has shown.
    int flashCount() const { return flashes_; }

    void Load(const engine::Props& p) override;
    void Bind(engine::PrefabRefs& refs) override;

private:
    void FlashStep();
    int flashes_ = 0;
    unsigned pick_ = 1;
};
