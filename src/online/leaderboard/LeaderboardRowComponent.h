#pragma once
#include "engine/scene/Component.h"
#include "online/ServerRecords.h"

#include <string>

namespace engine {
class GameObject;
class Image;
class Label;
}  // namespace engine
class LeaderboardDogAnim;

// One row of a star board: rank, the dog of the row's skin, name, country and
// stars. A row of the board of countries shows the country in the name's place
// and no dog.
class LeaderboardRowComponent : public engine::Component {
public:
    static constexpr size_t kNameLength = 14;  // characters before the name is cut short

    engine::Image* bg = nullptr;
    engine::Image* spRank = nullptr;
    engine::Label* lblRank = nullptr;
    engine::GameObject* spDog = nullptr;
    LeaderboardDogAnim* dog = nullptr;
    engine::Label* lblName = nullptr;
    engine::Label* lblCountry = nullptr;
    engine::Label* lblStars = nullptr;

    void Bind(engine::PrefabRefs& refs) override;
    void Init(const ServerLeaderboardConfig& row, LeaderboardType type, bool mine, int place);

    // At most `length` UTF-8 characters, the last replaced by an ellipsis when cut.
    static std::string Shorten(const std::string& text, size_t length);
};
