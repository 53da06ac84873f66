#pragma once

// Registers the daily bonus and box room components with the prefab loader.
void RegisterRewardComponents();
// Script commands for trying the reward screens (show-box-room).
void RegisterRewardScriptCommands();
