#pragma once
#include "engine/scene/Component.h"
#include "progression/ConfigRecords.h"

namespace engine {
class GameObject;
class Image;
class Label;
}  // namespace engine

// One box of the box room. Its reward is drawn when it opens, not before.
class BoxItemComponent : public engine::Component {
public:
    static constexpr const char* kTemplate = "Prefabs/ChestItem";

    engine::Image* imgBox = nullptr;
    engine::GameObject* ndReward = nullptr;
    engine::Image* imgReward = nullptr;
    engine::Label* lbCount = nullptr;
    engine::GameObject* ndWatchAds = nullptr;  // the video badge of a closed box with no key left

    BoxConfig data;
    bool opened = false;
    bool isWatching = false;

    void Bind(engine::PrefabRefs& refs) override;
    void ShowClosed();
    void ShowWatchBadge(bool noKeyLeft);
    void BoxClicked();

private:
    void Open();
    void PlayOpenAnimation();
};
