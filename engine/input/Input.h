#pragma once
#include <glm/vec2.hpp>

#include <deque>
#include <set>
#include <vector>

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// Screen positions are pixels of the game's viewport, origin bottom-left, y up.
struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.f};
    TouchPhase phase = TouchPhase::Began;
};

// Touch input. Raw downs, moves and ups (from SDL, the mouse as finger 0, or a
// script) are queued and turned into at most one phase change per finger and
// frame, so a quick tap still shows Began and Ended on separate frames.
class Input {
public:
    static Input& Get();

    void FeedDown(int finger, glm::vec2 screen);
    void FeedMove(int finger, glm::vec2 screen);
    void FeedUp(int finger, glm::vec2 screen, bool canceled = false);

    // The mouse wheel turned by `notches` (positive: away from the player) with
    // the pointer at `screen`; the turns of a frame add up.
    void FeedWheel(glm::vec2 screen, float notches);

    void BeginFrame();
    // This frame's wheel turn and where the pointer was; 0 when it did not turn.
    float wheelNotches() const { return wheel_; }
    glm::vec2 wheelPosition() const { return wheelAt_; }
    int touchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& GetTouch(int i) const { return touches_[i]; }
    const std::vector<Touch>& touches() const { return touches_; }
    void Reset();

    // A new screen came up. A press still held is cancelled, and when a
    // release has just changed the screen, presses within a double-click of
    // that release are dropped, so the second click of a double-click on the
    // old screen does not press what lies beneath it on the new one.
    void OnScreenChanged();
    static constexpr double kDoubleClickSeconds = 0.4;
    // A release this recent (game time) counts as the one that changed the screen.
    static constexpr double kReleaseCausedChange = 0.1;

private:
    enum class Kind { Down, Move, Up, Cancel };
    struct Event {
        Kind kind;
        int finger;
        glm::vec2 pos;
    };
    std::deque<Event> queue_;
    std::vector<Touch> touches_;
    double lastRelease_ = -1e9;
    double refuseUntil_ = -1e9;
    std::set<int> dropped_;  // fingers whose press was refused, until they lift
    float wheel_ = 0.f, pendingWheel_ = 0.f;
    glm::vec2 wheelAt_{0.f}, pendingWheelAt_{0.f};
};

}  // namespace engine
