#pragma once
#include <string>

namespace engine {

// Where the user's D-Bus session bus is, without asking GLib: with no bus
// address and no socket in the runtime folder, GLib would try to launch one.
class SessionBus {
public:
    // True when an address is set (and not one that launches or refuses) or
    // the runtime folder holds the bus socket.
    static bool Likely();
};

}  // namespace engine
