#pragma once
#include "engine/scene/Component.h"

namespace engine {
class Image;
}

// A loader with a progress bar that enters a title's game scene.
class LoadingResourcesScene : public engine::Component {
public:
    engine::Image* progress = nullptr;
    int progressIndex = 1;
    void Bind(engine::PrefabRefs& refs) override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    float shown() const { return shown_; }

private:
    bool loading_ = false;
    float loadProgress_ = 0.f;
    float shown_ = 0.f;
};
