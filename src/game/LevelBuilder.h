#pragma once
#include "levelformat/LevelLayout.h"

#include <string>

namespace engine {
class GameObject;
}
struct LevelConfig;

// Levels as scene objects. A layout is validated whole before anything is
// built, so a bad one is an error with a message and never a half-built board.
class LevelBuilder {
public:
    struct Loaded {
        LevelLayout layout;
        std::string source;  // the file read, or where the data came from
    };
    // The level's own data when it carries some, else its shipped layout file;
    // throws LevelFormatError when that does not load or validate.
    static Loaded Load(const LevelConfig& config);
    // Builds what Load gave under `parent`; throws (and adds nothing) when the
    // scene cannot make it.
    static engine::GameObject* Build(const Loaded& level, const std::string& name, engine::GameObject* parent);
};
