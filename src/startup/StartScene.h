#pragma once
#include "engine/scene/Component.h"

namespace engine {
class GameObject;
}

// The home screen: play the furthest level, pick a level, skins, settings and
// the starter pack.
class StartScene : public engine::Component {
public:
    engine::GameObject* ndLeftTop = nullptr;
    void Bind(engine::PrefabRefs& refs) override;
    void Start() override;
    void OnDestroy() override;
    void PlayClicked();
    void LevelClicked();
    void SettingClicked();
    void SkinClicked();
    void OnSpecialOfferClicked();
};
