#pragma once

// Script commands around the star boards and the developer panels:
// open-leaderboard, leaderboard-tab, wait-leaderboard, expect-leaderboard-rows
// and open-debug-panel.
void RegisterLeaderboardScriptCommands();
