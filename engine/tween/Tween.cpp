/*
 * Turns chains of moves, scales, waits and calls into per-frame changes on game objects. The
 * builder methods of Tween append steps, Timeline::Play takes the finished chain over, and
 * Timeline::Update hands each tween the frame's time, passing what one step leaves unused on to
 * the next. Ending a tween only sets killed_; Sweep frees it once no update is running. Tweens
 * played during an update wait in added_, so tweens_ keeps its size while it is being walked.
 */
#include "engine/tween/Tween.h"

#include "engine/app/FaultGuard.h"

#include <glm/mat3x3.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

// Clamps t to 0..1, so a late frame lands exactly on the end value. InOutQuad at 0.75 gives 1 -
// 0.5 * 0.5 / 2 = 0.875. OutBack starts at 0 and ends at 1 but passes 1 on the way, about 1.09 at
// t = 0.5, so Apply must accept values above 1.
float ApplyEase(Ease e, float t) {
    t = std::clamp(t, 0.f, 1.f);
    switch (e) {
        case Ease::Linear: return t;
        case Ease::OutQuad: return 1.f - (1.f - t) * (1.f - t);
        case Ease::InQuad: return t * t;
        case Ease::InOutQuad: return t < 0.5f ? 2.f * t * t : 1.f - std::pow(-2.f * t + 2.f, 2.f) / 2.f;
        case Ease::OutBack: {
            const float c1 = 1.70158f, c3 = c1 + 1.f;
            return 1.f + c3 * std::pow(t - 1.f, 3.f) + c1 * std::pow(t - 1.f, 2.f);
        }
    }
    return t;
}

namespace {

// Timed step helper: tracks elapsed time, reports progress and leftover.
class TimedStep : public TweenStep {
public:
    TimedStep(float duration, Ease ease) : duration_(std::max(0.f, duration)), ease_(ease) {}
    // Begin waits for the first Advance, so start values are read after the earlier steps have
    // run. A 0.25 s step that has reached 0.3 s applies its end value and returns about 0.05. A
    // zero duration finishes at once and hands back all of dt.
    float Advance(float dt) override {
        if (!begun_) {
            begun_ = true;
            Begin();
        }
        elapsed_ += dt;
        float t = duration_ <= 0.f ? 1.f : std::min(1.f, elapsed_ / duration_);
        Apply(ApplyEase(ease_, t));
        return elapsed_ >= duration_ ? elapsed_ - duration_ : -1.f;
    }

protected:
    virtual void Begin() {}
    virtual void Apply(float eased) = 0;
    float duration_;
    Ease ease_;
    float elapsed_ = 0.f;
    bool begun_ = false;
};

class ObjectStep : public TimedStep {
public:
    ObjectStep(GameObject* g, float d, Ease e) : TimedStep(d, e), target_(g) {}
    bool TargetAlive() const override { return static_cast<bool>(target_); }

protected:
    // A world-space vector in the parent's space.
    glm::vec3 ToLocal(glm::vec3 world) const {
        GameObject* g = target_.get();
        if (!g || !g->parent()) return world;
        // Cutting the inverse down to 3x3 drops the translation, because an offset must turn and
        // scale with the parent but not shift. The world z is passed through unchanged.
        glm::mat3 inv = glm::inverse(g->parent()->WorldMatrix());
        glm::vec3 v = inv * glm::vec3(world.x, world.y, 0.f);
        return {v.x, v.y, world.z};
    }
    Ref<GameObject> target_;
};

class MoveByStep : public ObjectStep {
public:
    MoveByStep(GameObject* g, glm::vec3 delta, float d, Ease e) : ObjectStep(g, d, e), delta_(delta) {}
    void Begin() override { localDelta_ = ToLocal(delta_); }
    void Apply(float eased) override {
        if (auto* g = target_.get()) {
            // Adds only the progress made since the last call: going from 0.25 to 0.6 adds 0.35 of
            // the offset. Writing an absolute position here would wipe out other moves running on
            // the same object.
            g->localPosition += localDelta_ * (eased - applied_);
            applied_ = eased;
        }
    }

private:
    glm::vec3 delta_, localDelta_{0.f};
    float applied_ = 0.f;
};

class MoveToStep : public ObjectStep {
public:
    MoveToStep(GameObject* g, glm::vec3 to, float d, Ease e) : ObjectStep(g, d, e), to_(to) {}
    void Begin() override {
        if (auto* g = target_.get()) from_ = g->WorldPosition();
    }
    void Apply(float eased) override {
        // Writes an absolute position, so while this step runs it overrides whatever else moved
        // the object earlier in the frame.
        if (auto* g = target_.get()) g->SetWorldPosition(from_ + (to_ - from_) * eased);
    }

private:
    glm::vec3 to_, from_{0.f};
};

class ScaleStep : public ObjectStep {
public:
    ScaleStep(GameObject* g, glm::vec3 to, float d, Ease e) : ObjectStep(g, d, e), to_(to) {}
    void Begin() override {
        if (auto* g = target_.get()) from_ = g->localScale;
    }
    void Apply(float eased) override {
        if (auto* g = target_.get()) g->localScale = from_ + (to_ - from_) * eased;
    }

private:
    glm::vec3 to_, from_{1.f};
};

class CustomStep : public TimedStep {
public:
    CustomStep(float d, std::function<void(float)> fn, Ease e) : TimedStep(d, e), fn_(std::move(fn)) {}
    void Apply(float eased) override {
        if (fn_) fn_(eased);
    }

private:
    std::function<void(float)> fn_;
};

class WaitStep : public TimedStep {
public:
    explicit WaitStep(float d) : TimedStep(d, Ease::Linear) {}
    void Apply(float) override {}
};

class CallStep : public TweenStep {
public:
    explicit CallStep(std::function<void()> fn) : fn_(std::move(fn)) {}
    float Advance(float dt) override {
        if (fn_) fn_();
        // A call takes no time, so the whole dt goes on to the next step in the same frame.
        return dt;
    }

private:
    std::function<void()> fn_;
};

}  // namespace

// Keeps steps_ and makers_ index for index, because a loop rebuilds each step from the maker at
// its position. targets_ serves only for the pointer comparison in KillTarget.
Tween& Tween::Add(std::function<std::unique_ptr<TweenStep>()> maker, const Object* target) {
    steps_.push_back(maker());
    makers_.push_back(std::move(maker));
    if (target) targets_.push_back(target);
    return *this;
}

Tween& Tween::MoveBy(GameObject* g, glm::vec3 d, float dur, Ease e) {
    return Add([=] { return std::make_unique<MoveByStep>(g, d, dur, e); }, g);
}
Tween& Tween::MoveTo(GameObject* g, glm::vec3 to, float dur, Ease e) {
    return Add([=] { return std::make_unique<MoveToStep>(g, to, dur, e); }, g);
}
Tween& Tween::ScaleTo(GameObject* g, glm::vec3 to, float dur, Ease e) {
    return Add([=] { return std::make_unique<ScaleStep>(g, to, dur, e); }, g);
}
Tween& Tween::Wait(float s) {
    return Add([=] { return std::make_unique<WaitStep>(s); }, nullptr);
}
Tween& Tween::Call(std::function<void()> fn) {
    return Add([fn] { return std::make_unique<CallStep>(fn); }, nullptr);
}
Tween& Tween::Custom(float d, std::function<void(float)> fn, Ease e) {
    return Add([=] { return std::make_unique<CustomStep>(d, fn, e); }, nullptr);
}
Tween& Tween::Owner(Object* owner) {
    hasOwner_ = owner != nullptr;
    owner_ = Ref<Object>(owner);
    return *this;
}
Tween& Tween::Loops(int count) {
    loops_ = count;
    return *this;
}
Tween& Tween::Tag(const void* tag) {
    tag_ = tag;
    return *this;
}

Timeline& Timeline::Get() {
    static Timeline t;
    return t;
}

// A tween played from inside a callback joins the list after the update and takes its first step
// in the next one.
void Timeline::Play(Tween&& t) {
    auto p = std::make_unique<Tween>(std::move(t));
    (updating_ ? added_ : tweens_).push_back(std::move(p));
}

// Built as a wait followed by a call, so fn runs in the frame in which the wait ends. A null owner
// leaves the timer without an owner check.
void Timeline::After(float seconds, std::function<void()> fn, Object* owner) {
    Tween t;
    t.Wait(seconds).Call(std::move(fn)).Owner(owner);
    Play(std::move(t));
}

void Timeline::Update(float dt) {
    updating_ = true;
    for (size_t i = 0; i < tweens_.size(); ++i) {
        Tween* t = tweens_[i].get();
        float left = dt;
        float passStart = left;  // time left when the current pass began
        // A long frame may finish one step and start the next.
        while (!t->killed_) {
            // Asked before every step, so a call that destroys the owner also stops the steps
            // behind it.
            if (t->hasOwner_ && !t->owner_) {
                t->killed_ = true;
                break;
            }
            if (t->index_ >= t->steps_.size()) {
                // With Loops(3) the count goes 3, 2, 1, and the check after the last step ends the
                // tween once it is 1, giving three passes. Counts of 0 and 1 both run a single
                // pass.
                if (t->loops_ == -1 || --t->loops_ > 0) {
                    if (t->steps_.empty()) {
                        t->killed_ = true;
                        break;
                    }
                    // A finished step keeps its elapsed time and start values, so the next pass
                    // needs new ones.
                    for (size_t s = 0; s < t->steps_.size(); ++s) t->steps_[s] = t->makers_[s]();
                    t->index_ = 0;
                    // A pass that used no time would repeat without end: the next waits for the next frame.
                    if (left >= passStart) break;
                    passStart = left;
                    continue;
                }
                t->killed_ = true;
                break;
            }
            TweenStep* step = t->steps_[t->index_].get();
            if (!step->TargetAlive()) {
                t->killed_ = true;
                break;
            }
            float rest = -1.f;
            try {
                rest = step->Advance(left);
            } catch (const std::exception& e) {
                // A callback that throws ends its own tween, not the frame.
                FaultGuard::Report("tween", e);
                t->killed_ = true;
                break;
            }
            // Zero counts as finished: a step that ends exactly on the frame still lets a
            // following call run now.
            if (rest < 0.f) break;
            left = rest;
            ++t->index_;
            if (t->index_ >= t->steps_.size() && t->loops_ != -1 && t->loops_ <= 1) t->killed_ = true;
        }
    }
    // Must be cleared before Sweep, which does nothing while it is set. Erasing during the walk
    // would destroy the tween whose callback is still running.
    updating_ = false;
    Sweep();
    for (auto& a : added_) tweens_.push_back(std::move(a));
    added_.clear();
}

void Timeline::Sweep() {
    if (updating_) return;
    tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [](auto& t) { return t->killed_; }), tweens_.end());
}

void Timeline::KillAll() {
    for (auto& t : tweens_) t->killed_ = true;
    added_.clear();
    Sweep();
}

// One matching step is enough to end the whole tween, including its steps on other objects. Owners
// are not compared. Queued tweens can be erased at once, since Update does not walk added_.
void Timeline::KillTarget(const Object* target) {
    auto hits = [&](const std::unique_ptr<Tween>& t) {
        return std::find(t->targets_.begin(), t->targets_.end(), target) != t->targets_.end();
    };
    for (auto& t : tweens_)
        if (hits(t)) t->killed_ = true;
    added_.erase(std::remove_if(added_.begin(), added_.end(), hits), added_.end());
    Sweep();
}

// A null tag matches every tween that was never given one.
void Timeline::KillTag(const void* tag) {
    for (auto& t : tweens_)
        if (t->tag_ == tag) t->killed_ = true;
    added_.erase(std::remove_if(added_.begin(), added_.end(), [&](auto& t) { return t->tag_ == tag; }), added_.end());
    Sweep();
}

}  // namespace engine
