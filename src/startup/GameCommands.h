#pragma once
// Script commands that speak the game's terms (play-level ...).
void RegisterGameScriptCommands();
