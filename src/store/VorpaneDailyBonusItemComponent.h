#pragma once
#include "engine/scene/Component.h"

struct DailyBonusConfig;
namespace engine {
class GameObject;
class Image;
class Label;
}  // namespace engine

// One day of the daily bonus calendar: claimed, the day to claim next, or to come.
class VorpaneDailyBonusItemComponent : public engine::Component {
public:
    static constexpr const char* kTemplate = "Prefabs/DailyBonusItem";

    engine::Image* imgBg = nullptr;
    engine::Label* lbDay = nullptr;
    engine::GameObject* ndCount = nullptr;  // diamonds: the sprite and "x" + count
    engine::Image* imgCount = nullptr;
    engine::Label* lbCount = nullptr;
    engine::GameObject* ndItem = nullptr;  // anything else: the sprite alone
    engine::Image* imgItem = nullptr;
    engine::GameObject* ndClaimed = nullptr;

    void Bind(engine::PrefabRefs& refs) override;
    // Shows `day` (null hides the cell) against the last day claimed.
    void Refresh(const DailyBonusConfig* day, int lastClaimedId);
    int dayId() const { return dayId_; }

private:
    int dayId_ = 0;
};
