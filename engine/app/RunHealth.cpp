#include "engine/app/RunHealth.h"

#include <atomic>

namespace engine {
namespace {

// Writes may fail on a worker thread, so the flags are atomic.
std::atomic<bool> assetError{false};
std::atomic<bool> lostWrite{false};

std::atomic<bool>& Flag(RunFault f) { return f == RunFault::AssetError ? assetError : lostWrite; }

}  // namespace

void RunHealth::Note(RunFault f) { Flag(f).store(true); }

bool RunHealth::Has(RunFault f) { return Flag(f).load(); }

int RunHealth::ExitCode(int base) {
    if (base != 0) return base;
    if (Has(RunFault::AssetError)) return kAssetErrorExit;
    if (Has(RunFault::LostWrite)) return kLostWriteExit;
    return 0;
}

void RunHealth::Reset() {
    assetError.store(false);
    lostWrite.store(false);
}

}  // namespace engine
