#pragma once
#include "core/DialogComponent.h"

namespace engine {
class Label;
}

// The developer's level panel: pick any level and play it. The start screen's
// settings button opens it instead of the settings in a debug build.
class VorpaneDebugComponent : public DialogComponent {
public:
    static constexpr const char* kTemplate = "Prefabs/DebugView";  // under the game prefix
    static VorpaneDebugComponent* CreateAndPop();

    engine::Label* lblLevel = nullptr;
    int level = 1;

    void Bind(engine::PrefabRefs& refs) override;
    void InitWith();
    void OnAddLevel() { Add(1); }
    void OnAdd30Level() { Add(30); }
    void OnSubLevel() { Sub(1); }
    void OnSub30Level() { Sub(30); }
    void ConfirmClicked();
    void CloseClicked();
    void HttpDebugClicked();

private:
    void Add(int n);
    void Sub(int n);
    void ShowLevel();
};
