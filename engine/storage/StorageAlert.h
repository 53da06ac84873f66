#pragma once
#include <string>

namespace engine {

// Why the player's data cannot be saved right now, held until the game has
// told the player. The player is told once per run: later reasons only
// reach the log.
class StorageAlert {
public:
    static void Raise(const std::string& reason);
    // The reason the player has not been shown yet; empty when there is none.
    static const std::string& Untold();
    static void MarkTold();
    // True once a reason was raised in this run.
    static bool Raised();
    static void Reset();
};

}  // namespace engine
