#pragma once
#include "support/GameHarness.h"

// The one headless game a benchmark program drives, made on first use and
// unloaded by the program's main before static destruction (the scene
// manager does not outlive main). Linking this file gives the program its main.
GameHarness& Game();
