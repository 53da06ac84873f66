#pragma once

// Script commands for sessions around skins: seed-random N and
// expect-skin wolf|pig ID.
void RegisterSkinScriptCommands();
