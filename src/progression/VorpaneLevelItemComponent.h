#pragma once
#include "engine/scene/Component.h"
#include "progression/ConfigRecords.h"

namespace engine {
class GameObject;
class Image;
class Label;
}  // namespace engine

// One tile of the level list: the number, and a live preview or a lock; a
// won level shows its best stars (or a tick when none are kept), the level
// to play next a gold frame.
class VorpaneLevelItemComponent : public engine::Component {
public:
    engine::GameObject* ndLock = nullptr;
    engine::GameObject* ndUnLock = nullptr;
    engine::GameObject* ndLevel = nullptr;
    engine::Label* lblLevel = nullptr;
    engine::Label* lblLevel2 = nullptr;
    engine::GameObject* mask = nullptr;
    engine::GameObject* ndCurrent = nullptr;
    engine::GameObject* ndStars = nullptr;
    engine::GameObject* ndDone = nullptr;
    engine::Image* stars[3] = {};
    LevelConfigPtr levelConfig;
    int index = 0;

    void Bind(engine::PrefabRefs& refs) override;
    void Init(const LevelConfigPtr& config, int slot);
    void Refresh();
    bool IsLocked() const;
    bool IsWon() const;
    int BestStars() const;
    void LevelClicked();
};
