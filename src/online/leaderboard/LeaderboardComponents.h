#pragma once

// The star boards' screen, its rows and dogs, and the two developer panels.
void RegisterLeaderboardComponents();
