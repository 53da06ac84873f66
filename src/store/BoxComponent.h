#pragma once
#include "core/DialogComponent.h"

#include <functional>

// The box room: nine closed boxes opened with keys, one of them holding a skin.
class BoxComponent : public DialogComponent {
public:
    static constexpr const char* kTemplate = "Prefabs/ChestRoom";
    static BoxComponent* CreateAndPop(std::function<void()> callback);
};
