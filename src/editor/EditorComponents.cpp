/*
 * Makes the editor's components and its two scenes known to the engine by name. The component
 * registry ties each string to a class, and the scene manager gets a loader for each scene that
 * instantiates the prefab of the same name.
 */
#include "editor/EditorComponents.h"

#include "editor/EditorAddSub.h"
#include "editor/EditorCheckPanel.h"
#include "editor/EditorElementView.h"
#include "editor/EditorLayoutMode.h"
#include "editor/EditorPickBrick.h"
#include "editor/EditorRotation.h"
#include "editor/EditorScene.h"
#include "editor/EditorSize.h"
#include "editor/EditorState.h"
#include "editor/EditorTotalValue.h"
#include "editor/MazeEditorScene.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Scene.h"
#include "progression/AppConstant.h"

void RegisterEditorComponents() {
    using engine::ComponentRegistry;
    // The strings are lookup keys, so renaming a class here does not require a new key, but
    // changing a key breaks whatever still uses the old one.
    ComponentRegistry::Register<EditorScene>("EditorScene");
    ComponentRegistry::Register<MazeEditorScene>("MazeEditorScene");
    ComponentRegistry::Register<EditorLayoutMode>("EditorLayoutMode");
    ComponentRegistry::Register<EditorCheckPanel>("EditorCheckPanel");
    ComponentRegistry::Register<EditorPickBrick>("EditorPickBrick");
    ComponentRegistry::Register<EditorBrick>("EditorBrick");
    ComponentRegistry::Register<EditorSelectBrick>("EditorSelectBrick");
    ComponentRegistry::Register<EditorRotation>("EditorRotation");
    ComponentRegistry::Register<EditorState>("EditorState");
    ComponentRegistry::Register<EditorSelectState>("EditorSelectState");
    ComponentRegistry::Register<EditorSize>("EditorSize");
    ComponentRegistry::Register<EditorAddSub>("EditorAddSub");
    ComponentRegistry::Register<EditorTotalValue>("EditorTotalValue");
    ComponentRegistry::Register<EditorElementView>("EditorElementView");
    // Each loader captures its own std::string, because it can run after this loop and its `name`
    // pointer are gone.
    for (const char* name : {"EditorScene", "MazeEditorScene"})
        engine::SceneManager::Get().Register(name, [name = std::string(name)](engine::Scene&) {
            // The scene name doubles as the last part of the prefab path.
            engine::Prefab::Instantiate(AppConstant::GamePrefix + "Scenes/" + name);
        });
}
