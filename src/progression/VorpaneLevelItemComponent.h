#pragma once
#include "engine/scene/Component.h"
#include "progression/ConfigRecords.h"

namespace engine {
class GameObject;
class Label;
}  // namespace engine

// One tile of the level list: the number, and a live preview or a lock.
class VorpaneLevelItemComponent : public engine::Component {
public:
    engine::GameObject* ndLock = nullptr;
    engine::GameObject* ndUnLock = nullptr;
    engine::GameObject* ndLevel = nullptr;
    engine::Label* lblLevel = nullptr;
    engine::Label* lblLevel2 = nullptr;
    engine::GameObject* mask = nullptr;
    LevelConfigPtr levelConfig;
    int index = 0;

    void Bind(engine::PrefabRefs& refs) override;
    void Init(const LevelConfigPtr& config, int slot);
    void Refresh();
    bool IsLocked() const;
    void LevelClicked();
};
