#pragma once
#include "engine/scene/Component.h"
#include "levelformat/LevelLayout.h"
#include "progression/ConfigRecords.h"
#include "progression/LevelListType.h"

#include <memory>

// The editor's layout mode: the board the game plays, edited in place.
class EditorLayoutMode : public engine::Component {
public:
    engine::GameObject* ndLayoutTools = nullptr;
    void Bind(engine::PrefabRefs& refs) override;
    void SetShown(bool shown);
    void HandleInput();
    // A level with no board yet.
    void StartEmpty();
    void LoadFrom(const LevelConfig& config);
    // The board a level carries when it is tried or saved: null while it is
    // the level's shipped one, untouched.
    std::shared_ptr<const LevelLayout> OwnBoard() const;
    bool ReadyToTry();
    void Save(const LevelConfigPtr& config, LevelListType list);
};
