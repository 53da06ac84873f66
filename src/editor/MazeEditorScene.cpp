/*
 * Brings up the game's services when the screen wakes, then turns the typed number into a level
 * config and opens GameScene to play it. A text that is not a whole int leaves the screen as it
 * is.
 */
#include "editor/MazeEditorScene.h"

#include "engine/app/StrictNumber.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UI.h"
#include "progression/ConfigMan.h"
#include "progression/GameMan.h"
#include "services/AppsMan.h"
#include "startup/LogicMan.h"

#include <limits>

void MazeEditorScene::Bind(engine::PrefabRefs& refs) {
    levelInputField = refs.Get<engine::InputField>("levelInputField");
    refs.BindButton("btnEditor", this, &MazeEditorScene::OnEditor);
}

void MazeEditorScene::Awake() {
    AppsMan::Instance()->Init();
    AppsMan::Instance()->SelectApp(AppName::Vorpane);
    LogicMan::Instance()->StartGame();
}

void MazeEditorScene::OnEditor() {
    auto n = engine::StrictNumber::Whole(levelInputField->text, std::numeric_limits<int>::min(),
                                         std::numeric_limits<int>::max());
    if (!n) return;
    auto* gm = GameMan::Instance();
    // Both fields are set before the scene loads because its objects read them on start, as
    // GameDiamond does.
    gm->tryLevel = true;
    gm->levelConfig = ConfigMan::Instance()->GetLevelConfig(static_cast<int>(*n), LevelListType::Normal, gm->editorGroup);
    engine::SceneManager::Get().LoadScene("GameScene");
}
