#pragma once
#include "engine/scene/Component.h"

// Placed in a scene by hand to start over: when its object is created it
// deletes every stored setting, the profile and its login token included.
class ClearPlayerPreb : public engine::Component {
public:
    void Awake() override;
};
