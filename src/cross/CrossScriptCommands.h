#pragma once

// `wait-cross`: holds the script until the cross-promotion downloads are over.
void RegisterCrossScriptCommands();
