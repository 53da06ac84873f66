#pragma once

namespace engine {

// SIGINT and SIGTERM as a request to quit: the frame loop sees them at the next
// frame and ends in order (quit hook, log flushed). A second signal while the
// first is being answered ends the process the default way.
class QuitSignals {
public:
    static void Install();
    static void Restore();  // the handlers that were there before Install
    // The signal received since Install, or 0.
    static int Received();
};

}  // namespace engine
