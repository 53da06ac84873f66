#pragma once
// Script commands that drive the level editor (docs/script-format.md):
// editor-load N, editor-try, editor-mode layout, editor-piece x,y ..., editor-check ...
void RegisterEditorScriptCommands();
