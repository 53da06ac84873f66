/*
 * Couples one ServerLevelConfig with the scene objects that display it and the callbacks that
 * carry its Edit and Remove out to the screen. MyLevelScene::ShowRows creates a row per level,
 * calls Init, then hands it to the VerticalScroll.
 */
#pragma once
#include "engine/scene/Component.h"
#include "online/ServerRecords.h"

#include <functional>

namespace engine {
class GameObject;
class Image;
class Label;
}  // namespace engine
class VerticalScroll;

// One of the player's own levels: its board, where moderation stands
// (waiting, approved, hidden), its figures, and Edit and Remove.
class MyLevelRowComponent : public engine::Component {
public:
    enum class Standing { Waiting, Approved, Hidden };
    static Standing StandingOf(const ServerLevelConfig& level);

    engine::GameObject* ndPreview = nullptr;
    engine::GameObject* ndBroken = nullptr;
    engine::Image* imgState = nullptr;
    engine::Label* lblState = nullptr;
    engine::Label* lblLikes = nullptr;
    engine::Label* lblPlays = nullptr;
    engine::Label* lblWinRate = nullptr;
    // MyLevelScene assigns both callbacks after Init has returned, so they are still empty while
    // Init runs.
    std::function<void(const ServerLevelConfig&)> onEdit;
    std::function<void(const ServerLevelConfig&)> onRemove;

    void Bind(engine::PrefabRefs& refs) override;
    void Init(const ServerLevelConfig& level, int index, VerticalScroll* scroll);
    // Refers to the row's own copy, so it is good only until the row is destroyed; ShowRows does
    // that on each new list.
    const ServerLevelConfig& level() const { return level_; }
    void EditClicked();
    void RemoveClicked();

private:
    ServerLevelConfig level_;
    VerticalScroll* scroll_ = nullptr;
};
