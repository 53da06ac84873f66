#pragma once
#include "core/anim/BaseAnim.h"

enum class WolfAnimType : int { Idle = 0, Walk = 1 };

// A wolf in the player's wolf skin: breathing while it stands, a gait when it runs.
class WolfAnim : public BaseAnim {
public:
    void Init() override;
};
