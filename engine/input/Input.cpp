/*
 * Turns queued finger events into the touch list a frame reads. The Feed calls only append;
 * BeginFrame drains the queue in order, updates touches_ and puts back what must wait for a later
 * frame. OnScreenChanged cancels held touches directly and marks their fingers in dropped_, which
 * BeginFrame consults before anything else.
 */
#include "engine/input/Input.h"

#include "engine/time/Time.h"

#include <algorithm>
#include <set>

namespace engine {

Input& Input::Get() {
    static Input input;
    return input;
}

void Input::FeedDown(int finger, glm::vec2 p) { queue_.push_back({Kind::Down, finger, p}); }
void Input::FeedMove(int finger, glm::vec2 p) { queue_.push_back({Kind::Move, finger, p}); }
void Input::FeedUp(int finger, glm::vec2 p, bool canceled) {
    queue_.push_back({canceled ? Kind::Cancel : Kind::Up, finger, p});
}

void Input::Reset() {
    wheel_ = pendingWheel_ = 0.f;
    queue_.clear();
    touches_.clear();
    dropped_.clear();
    // Far enough in the past that no press is refused and no release counts as recent.
    lastRelease_ = refuseUntil_ = -1e9;
}

void Input::OnScreenChanged() {
    double now = Time::time();
    // A release at 10.0 and a new screen at 10.05 refuse presses until 10.4; a screen at 10.5
    // refuses none.
    if (now - lastRelease_ <= kReleaseCausedChange) refuseUntil_ = lastRelease_ + kDoubleClickSeconds;
    for (auto& t : touches_) {
        // These fingers have already lifted; marking them as dropped would swallow their whole
        // next press.
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) continue;
        t.phase = TouchPhase::Canceled;
        dropped_.insert(t.fingerId);  // the rest of that press belongs to the old screen
    }
}

void Input::FeedWheel(glm::vec2 screen, float notches) {
    pendingWheel_ += notches;
    pendingWheelAt_ = screen;
}

void Input::BeginFrame() {
    wheel_ = pendingWheel_;
    wheelAt_ = pendingWheelAt_;
    pendingWheel_ = 0.f;
    // Fingers that ended last frame are gone; the rest start as stationary.
    touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                  [](const Touch& t) {
                                      return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
                                  }),
                   touches_.end());
    for (auto& t : touches_) t.phase = TouchPhase::Stationary;

    // Deferred fingers go in here too, so their later events queue up behind the deferred one and
    // keep their order. A plain move does not block, so several moves in one frame merge into the
    // last position.
    std::set<int> blocked;  // fingers that already changed phase this frame
    std::deque<Event> rest;
    while (!queue_.empty()) {
        Event e = queue_.front();
        queue_.pop_front();
        // Refusing the down drops the entire press: its moves and its lift are skipped too, and
        // the lift clears the mark.
        if (e.kind == Kind::Down && Time::time() < refuseUntil_) dropped_.insert(e.finger);
        if (dropped_.count(e.finger)) {
            if (e.kind == Kind::Up || e.kind == Kind::Cancel) dropped_.erase(e.finger);
            continue;
        }
        if (blocked.count(e.finger)) {
            rest.push_back(e);
            continue;
        }
        auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.fingerId == e.finger; });
        switch (e.kind) {
            case Kind::Down:
                if (it != touches_.end()) break;  // already down: ignore the repeat
                touches_.push_back({e.finger, e.pos, TouchPhase::Began});
                blocked.insert(e.finger);
                break;
            case Kind::Move:
                if (it == touches_.end()) break;
                if (it->phase == TouchPhase::Began) {
                    rest.push_back(e);  // show the move next frame
                    blocked.insert(e.finger);
                    break;
                }
                it->position = e.pos;
                it->phase = TouchPhase::Moved;
                break;
            case Kind::Up:
            case Kind::Cancel:
                if (it == touches_.end()) break;
                // With a down and an up queued together, the first frame shows Began and defers
                // the up; the second resets the finger to Stationary and shows Ended.
                if (it->phase != TouchPhase::Stationary) {
                    rest.push_back(e);
                    blocked.insert(e.finger);
                    break;
                }
                it->position = e.pos;
                it->phase = e.kind == Kind::Up ? TouchPhase::Ended : TouchPhase::Canceled;
                // A cancelled press does not count as a release that could have changed the
                // screen.
                if (e.kind == Kind::Up) lastRelease_ = Time::time();
                blocked.insert(e.finger);
                break;
        }
    }
    queue_ = std::move(rest);
}

}  // namespace engine
