#pragma once
#include "engine/scene/Component.h"

// The home screen. Interim: only Play; the rest of the home screen arrives
// with the start-up work.
class StartScene : public engine::Component {
public:
    void Bind(engine::PrefabRefs& refs) override;
    void PlayClicked();
    void SettingClicked();
    void OnDestroy() override;
};
