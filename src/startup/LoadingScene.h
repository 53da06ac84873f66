#pragma once
#include "engine/scene/Component.h"

namespace engine {
class Image;
}

// The first scene: set-up of the services and the data, then a short loading
// bar that enters the home screen.
class LoadingScene : public engine::Component {
public:
    engine::Image* progress = nullptr;  // the bar's fill
    float enterSeconds = 1.2f;
    void Load(const engine::Props& p) override;
    void Bind(engine::PrefabRefs& refs) override;
    void Start() override;
    // --language, else the system's locale; a screen opened without this one (the editor) calls it too.
    static void ApplyChosenLanguage();
    void Update() override;
    void OnDestroy() override;
    void OnEnterGameScene();
    // Graphics quality by the device's memory in megabytes.
    static int QualityForMemory(int megabytes);

private:
    float elapsed_ = 0.f;
    bool entered_ = false;
};
