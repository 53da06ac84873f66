/*
 * Turns a level config into scene objects in two steps: Load yields a checked layout with a name
 * for its source, and Build feeds it to the prefab code as JSON.
 */
#include "game/LevelBuilder.h"

#include "engine/scene/Prefab.h"
#include "levelformat/LevelFormat.h"
#include "progression/ConfigRecords.h"

LevelBuilder::Loaded LevelBuilder::Load(const LevelConfig& config) {
    if (config.layout) {
        std::string source = "level " + std::to_string(config.id) + " (data)";
        LevelFormat::Validate(*config.layout, source);
        return {*config.layout, source};
    }
    Loaded level;
    // Fills level.source too, which the next call needs for its error messages.
    std::string text = LevelFormat::ReadLayoutText(config.id, &level.source);
    level.layout = LevelFormat::Load(text, level.source);
    return level;
}

engine::GameObject* LevelBuilder::Build(const Loaded& level, const std::string& name, engine::GameObject* parent) {
    return engine::Prefab::InstantiateText(LevelFormat::ToJson(level.layout, name), level.source, parent);
}
