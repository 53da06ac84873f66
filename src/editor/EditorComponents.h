#pragma once
// The editor's components and scenes ("EditorScene", "MazeEditorScene").
void RegisterEditorComponents();
