#pragma once
#include "core/anim/BaseAnim.h"

enum class PigAnimType : int { Idle = 0, Walk = 1 };

// A pig in the player's pig skin: breathing while it stands, a gait when it runs.
class PigAnim : public BaseAnim {
public:
    void Init() override;
};
