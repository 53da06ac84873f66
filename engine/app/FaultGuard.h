#pragma once
#include <exception>
#include <functional>
#include <string>

namespace engine {

// Where the frame loop catches what a hook, a tween or a scene load threw: the
// fault is logged once as one error line (what failed, the file, what is
// wrong), the run is marked as having met an asset error, and the game gets
// one notice at the end of the frame. The caller disables what failed.
class FaultGuard {
public:
    static void Report(const std::string& where, const std::exception& e);
    static void Report(const std::string& where, const std::string& what);

    // Called at the end of a frame that met a new fault, with its line; the
    // game shows a notice or goes back to a screen that works.
    static std::function<void(const std::string& line)> onFault;
    static void DeliverNotices();

    // Forgets the faults seen (a new run or test).
    static void Reset();
};

}  // namespace engine
