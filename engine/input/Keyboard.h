#pragma once
#include <set>
#include <vector>

namespace engine {

// The keys game screens listen to, as the frame sees them.
enum class Key { Undo, Delete, Escape, Down };

// Key presses and releases queued by the window (or a test) and handed to
// the frame that follows: each is seen by exactly one frame's updates.
// Keys typed into a focused input field never get here.
class Keyboard {
public:
    static Keyboard& Get();
    void FeedPress(Key key) { queued_.push_back({key, true}); }
    void FeedRelease(Key key) { queued_.push_back({key, false}); }
    void BeginFrame();
    bool Pressed(Key key) const { return pressed_.count(key) > 0; }
    bool Released(Key key) const { return released_.count(key) > 0; }
    void Reset();

private:
    struct Event {
        Key key;
        bool down;
    };
    std::vector<Event> queued_;
    std::set<Key> pressed_, released_;
};

}  // namespace engine
