#pragma once
// Makes the game's components known to prefabs by name.
void RegisterGameComponents();
