#include "editor/EditorLayoutMode.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "progression/GameMan.h"

void EditorLayoutMode::Bind(engine::PrefabRefs& refs) { ndLayoutTools = refs.Object("ndLayoutTools"); }

void EditorLayoutMode::SetShown(bool shown) {
    gameObject()->SetActive(shown);
    ndLayoutTools->SetActive(shown);
}
void EditorLayoutMode::HandleInput() {}
void EditorLayoutMode::StartEmpty() {}
void EditorLayoutMode::LoadFrom(const LevelConfig&) {}
std::shared_ptr<const LevelLayout> EditorLayoutMode::OwnBoard() const { return nullptr; }
bool EditorLayoutMode::ReadyToTry() { return true; }
void EditorLayoutMode::Save(const LevelConfigPtr& config, LevelListType list) {
    GameMan::Instance()->SaveLevelConfig(config, list);
}
