#pragma once

namespace engine {

// Faults a run met and survived: the run still goes on to its end, and the
// exit code tells CI what happened.
enum class RunFault { AssetError, LostWrite };

// What went wrong in a run that still went on to its end.
class RunHealth {
public:
    static void Note(RunFault f);
    static bool Has(RunFault f);
    // `base` when it is non-zero (a failed expectation, a bad command line);
    // else 3 after an asset error, 4 after a lost write of the player's data, else 0.
    static int ExitCode(int base);
    static void Reset();

    static constexpr int kAssetErrorExit = 3;
    static constexpr int kLostWriteExit = 4;
};

}  // namespace engine
