#pragma once
#include "engine/scene/GameObject.h"

#include <glm/vec3.hpp>

#include <functional>
#include <memory>
#include <vector>

namespace engine {

enum class Ease { Linear, OutQuad, InQuad, InOutQuad, OutBack };
float ApplyEase(Ease e, float t);

// One timed step of a tween. Advance consumes time and returns what is left
// over once the step has finished, or a negative value while it runs.
class TweenStep {
public:
    virtual ~TweenStep() = default;
    virtual float Advance(float dt) = 0;
    // False when the step's target is gone: the tween then ends quietly.
    virtual bool TargetAlive() const { return true; }
};

// A sequence of steps (moves, scales, waits, calls), in the vocabulary of
// MoveBy/MoveTo/ScaleTo/DelayTime/CallFunc.
class Tween {
public:
    Tween() = default;
    Tween(Tween&&) = default;
    Tween& operator=(Tween&&) = default;

    // Moves by a world-space offset; overlapping moves of one object add up.
    Tween& MoveBy(GameObject* target, glm::vec3 worldDelta, float duration, Ease ease = Ease::OutQuad);
    // Moves to a world position, starting from wherever the object is when the step begins.
    Tween& MoveTo(GameObject* target, glm::vec3 worldTo, float duration, Ease ease = Ease::OutQuad);
    Tween& ScaleTo(GameObject* target, glm::vec3 to, float duration, Ease ease = Ease::OutQuad);
    Tween& Wait(float seconds);
    Tween& Call(std::function<void()> fn);
    // Calls fn with the eased progress 0..1 every frame for `duration`.
    Tween& Custom(float duration, std::function<void(float)> fn, Ease ease = Ease::Linear);
    // The tween ends quietly once the owner is gone or its destruction was asked for.
    Tween& Owner(Object* owner);
    // -1: forever. A pass that takes no time (only calls, zero durations) runs
    // at most once per frame, so such a loop cannot hold the frame up.
    Tween& Loops(int count);
    Tween& Tag(const void* tag);

private:
    friend class Timeline;
    std::vector<std::unique_ptr<TweenStep>> steps_;
    std::vector<std::function<void()>> rebuild_;
    Ref<Object> owner_;
    bool hasOwner_ = false;
    int loops_ = 1;
    size_t index_ = 0;
    const void* tag_ = nullptr;
    bool killed_ = false;
    std::vector<const Object*> targets_;
    std::vector<std::function<std::unique_ptr<TweenStep>()>> makers_;
    Tween& Add(std::function<std::unique_ptr<TweenStep>()> maker, const Object* target);
};

// The timeline every tween and timer runs on, stepped once per frame.
class Timeline {
public:
    static Timeline& Get();
    void Play(Tween&& t);
    // A timer: fn after `seconds` of game time, dropped if `owner` goes first.
    void After(float seconds, std::function<void()> fn, Object* owner = nullptr);
    void Update(float dt);
    void KillAll();
    void KillTarget(const Object* target);
    void KillTag(const void* tag);
    size_t Count() const { return tweens_.size(); }

private:
    std::vector<std::unique_ptr<Tween>> tweens_;
    std::vector<std::unique_ptr<Tween>> added_;
    bool updating_ = false;
    void Sweep();
};

}  // namespace engine
