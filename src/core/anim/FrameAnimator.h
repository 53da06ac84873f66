#pragma once
#include "engine/scene/Component.h"

#include <glm/vec2.hpp>

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Image;
class SpriteRenderer;
}  // namespace engine

// Plays a list of frames on the Image of its object, or else on its sprite
// renderer, placed in a layout. A negative framerate plays backwards; the
// speed curve scales the rate over the play position. There is no time scale
// in this engine, so `ignoreTimeScale` changes nothing.
class FrameAnimator : public engine::Component {
public:
    std::string atlas;  // empty: the target's own atlas
    std::vector<std::string> frames;
    float framerate = 20.f;  // frames per second
    bool ignoreTimeScale = true;
    bool loop = true;
    std::vector<glm::vec2> curve{{0.f, 1.f}, {1.f, 1.f}};  // (position 0..1, speed factor)
    std::function<void()> FinishEvent;

    void Play() { enabled = true; }
    void Pause() { enabled = false; }
    void Stop();
    void Reset();
    int frameIndex() const { return index_; }
    float Evaluate(float t) const;  // the curve, linear between keys

    void Load(const engine::Props& p) override;
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void Show();
    engine::Image* image_ = nullptr;
    engine::SpriteRenderer* renderer_ = nullptr;
    int index_ = 0;
    float sinceLast_ = 0.f;
};
