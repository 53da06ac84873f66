#pragma once
#include "online/ServerRecords.h"

#include <memory>

namespace engine {
class GameObject;
}
struct LevelLayout;

// A challenge's board as the community screens show it: read from the
// level's content, and drawn small as the level list draws its previews.
class ChallengeBoard {
public:
    // Null (with a log line naming the level and why) when the content does
    // not read as a playable board.
    static std::shared_ptr<const LevelLayout> Read(const ServerLevelConfig& level);
    // Builds the picture of `layout` under `parent` (a world view); null when
    // the scene cannot make it.
    static engine::GameObject* BuildPreview(const ServerLevelConfig& level, std::shared_ptr<const LevelLayout> layout,
                                            engine::GameObject* parent, int index);
    // "73%": how often the level was won; "-" before anybody played it.
    static std::string WinRate(const ServerLevelConfig& level);
};
