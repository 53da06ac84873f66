#pragma once
#include "core/DialogComponent.h"

// The notice shown at the home screen when the device is offline; it goes
// by itself as soon as a network comes up.
class NetworkCheckComponent : public DialogComponent {
public:
    static constexpr const char* kTemplate = "Prefabs/NetworkView";

    static NetworkCheckComponent* CreateAndPop();
    void Bind(engine::PrefabRefs& refs) override;
    void Update() override;
    void OkClicked();
    void Close();

private:
    bool closed_ = false;
};
