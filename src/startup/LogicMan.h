#pragma once
#include "core/SceneSingleton.h"

// Loads the game data once per process: tables, then the profile, then the store.
class LogicMan : public SceneSingleton<LogicMan> {
public:
    bool started = false;
    // Throws engine::AssetError for a bad table; the game must not go on then.
    void StartGame();
};
