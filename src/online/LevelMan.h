#pragma once
#include "core/SceneSingleton.h"

// Interim: challenge levels arrive with the online work; none is ever played.
class LevelMan : public SceneSingleton<LevelMan> {
public:
    bool playingChallenge = false;
};
