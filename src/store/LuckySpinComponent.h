#pragma once
#include "core/DialogComponent.h"

#include <array>
#include <functional>

// A slot display that rolls numbers, then settles on the value it was given.
class LuckySpinComponent : public DialogComponent {
public:
    static constexpr const char* kTemplate = "Prefabs/SlotView";  // without the game prefix
    static LuckySpinComponent* CreateAndPop(int multi, std::array<int, 2> range, std::function<void()> endCallback);
};
