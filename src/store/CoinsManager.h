#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"

#include <glm/vec2.hpp>

#include <deque>
#include <functional>
#include <string>

namespace engine {
class GameObject;
}

// A flight of reward images: a pool of hidden copies of one image template
// that fly, one after another, from a start point to a target. Points are
// canvas points; the images move under the parent they were made under.
class CoinsManager : public engine::Component {
public:
    static constexpr float kStagger = 0.04f;  // between two images leaving
    static constexpr float kFlight = 0.4f;    // one image's way

    using Action = std::function<void()>;
    engine::Ease ease = engine::Ease::OutQuad;
    glm::vec2 targetPos{0.f};
    int count = 0;  // images of the latest flight arrived so far

    // Makes `maxCoins` hidden copies of `templatePath` under `parent`.
    void Init(int maxCoins, engine::GameObject* parent, const std::string& templatePath);
    // Flies `amount` images (no more than the pool holds; the rest are
    // skipped). `startAction` runs when the first arrives, `endAction` when
    // the last does.
    void AddCoins(glm::vec2 startPos, glm::vec2 target, int amount, Action startAction, Action endAction);
    size_t pooled() const { return queue_.size(); }

private:
    engine::Ref<engine::GameObject> parent_;
    std::deque<engine::Ref<engine::GameObject>> queue_;
    glm::vec2 ToParent(glm::vec2 canvasPoint) const;
};
