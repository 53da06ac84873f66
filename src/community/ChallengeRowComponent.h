#pragma once
#include "engine/scene/Component.h"
#include "online/ServerRecords.h"

namespace engine {
class GameObject;
class Button;
class Image;
class Label;
}  // namespace engine
class VerticalScroll;

// One level of the lobby: its board, author, likes, plays and win rate, a
// like button; a tap plays it. A level whose content does not read is a
// grey row that cannot be played or liked.
class ChallengeRowComponent : public engine::Component {
public:
    engine::GameObject* ndPreview = nullptr;
    engine::GameObject* ndBroken = nullptr;
    engine::GameObject* ndStats = nullptr;
    engine::Label* lblAuthor = nullptr;
    engine::Label* lblLikes = nullptr;
    engine::Label* lblPlays = nullptr;
    engine::Label* lblWinRate = nullptr;
    engine::Label* lblBroken = nullptr;
    engine::Button* btnLike = nullptr;
    engine::Image* imgLike = nullptr;

    void Bind(engine::PrefabRefs& refs) override;
    // `index` is the level's place in the list of `type` that LevelMan keeps.
    void Init(const ServerLevelConfig& level, LevelType type, int index, VerticalScroll* scroll);
    bool IsBroken() const { return broken_; }
    int levelId() const { return level_._id; }
    void PlayClicked();
    void LikeClicked();

private:
    void ShowLike();
    ServerLevelConfig level_;
    LevelType type_ = LevelType::Recommend;
    int index_ = 0;
    bool broken_ = false;
    bool likedHere_ = false;  // liked since the list came: the server's count is one short
    VerticalScroll* scroll_ = nullptr;
};
