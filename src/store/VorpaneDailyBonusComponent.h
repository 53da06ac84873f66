#pragma once
#include "core/DialogComponent.h"

#include <functional>
#include <vector>

namespace engine {
class GameObject;
class Label;
}  // namespace engine
class VorpaneDailyBonusItemComponent;

// The daily bonus calendar: one free day every 24 hours from level 4 on,
// claimed by itself half a second after the screen opens, and the next day
// at once for a rewarded video.
class VorpaneDailyBonusComponent : public DialogComponent {
public:
    using Action = std::function<void()>;
    static constexpr const char* kTemplate = "Prefabs/DailyBonus";
    static constexpr int kColumns = 5;
    static constexpr int kRows = 5;
    static constexpr int kCells = kColumns * kRows;
    static constexpr float kFreeClaimDelay = 0.5f;

    static VorpaneDailyBonusComponent* CreateAndPop(Action endAction);
    // The first day of the block of cells that holds `day`: 1, 26, 51 ...
    static int FirstDayOfBlock(int day);

    engine::GameObject* ndContainer = nullptr;
    engine::Label* lbTime = nullptr;
    engine::GameObject* btnClaimNextDay = nullptr;

    void Bind(engine::PrefabRefs& refs) override;
    void InitWith(Action endAction);
    void Start() override;
    void Update() override;
    void OnClaimNextDay();
    void CloseClicked();

    int firstDayShown() const { return firstDay_; }
    const std::vector<VorpaneDailyBonusItemComponent*>& cells() const { return cells_; }

private:
    void RefreshCells();
    void ClaimDay(bool byVideo);
    void CloseAndEnd();
    Action endAction_;
    std::vector<VorpaneDailyBonusItemComponent*> cells_;
    int firstDay_ = 1;
    bool isWatching_ = false;
    bool ended_ = false;
};
