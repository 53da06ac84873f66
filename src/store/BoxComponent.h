#pragma once
#include "core/DialogComponent.h"

#include <glm/vec3.hpp>

#include <functional>
#include <vector>

class BoxItemComponent;
class TTEvent;
namespace engine {
class GameObject;
class Image;
}  // namespace engine

// The box room: nine closed boxes opened with keys, one of them holding a skin.
class BoxComponent : public DialogComponent {
public:
    static constexpr const char* kTemplate = "Prefabs/ChestRoom";
    static constexpr int kKeys = 3;
    static constexpr int kBoxes = 9;
    static constexpr int kFlyingDiamonds = 10;
    static BoxComponent* CreateAndPop(std::function<void()> callback);
    // The room on screen, for its boxes; null when none is open.
    static BoxComponent* Room();

    engine::Image* imgTop = nullptr;  // the best reward of the room
    engine::GameObject* ndContainer = nullptr;
    std::vector<engine::Image*> imgKeys;
    engine::GameObject* btnWatchAds = nullptr;
    engine::GameObject* btnAllCompleted = nullptr;
    engine::GameObject* btnClose = nullptr;
    engine::GameObject* ndOpenHint = nullptr;
    engine::GameObject* ndEndEffect = nullptr;  // where the found diamonds fly: the room's diamond counter

    bool isClaiming = false;
    bool isWatching = false;
    glm::vec3 effectPos{0.f};  // sum of the opened boxes' canvas centres
    int effectCount = 0;

    void Bind(engine::PrefabRefs& refs) override;
    void InitWith(std::function<void()> callback);
    void OnDestroy() override;
    void UpdateKeyState();
    void WatchAdsClicked();
    void CloseClicked();
    void AllCompletedClicked();
    // A box was opened at this canvas point.
    void OnBoxOpened(const glm::vec3& canvasPos);
    const std::vector<BoxItemComponent*>& cells() const { return cells_; }

private:
    void OnOpenKeyBox(const TTEvent& e);
    void PayAndClose();
    void PayFoundDiamonds();
    void CloseAndRun();
    std::function<void()> callback_;
    std::vector<BoxItemComponent*> cells_;
};
