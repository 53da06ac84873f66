#pragma once
#include "engine/scene/Component.h"

#include <string>

// A start-screen button that leads to a community screen (`scene`): hidden
// until the player reaches Constant::ChallengeUnlockLevel.
class CommunityEntrance : public engine::Component {
public:
    std::string scene;

    void Load(const engine::Props& p) override;
    void Start() override;
    void Clicked();
};
