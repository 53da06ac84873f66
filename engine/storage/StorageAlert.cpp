/*
 * Latches the first failure reason raised in one process-wide state; later reasons are dropped
 * until Reset().
 */
#include "engine/storage/StorageAlert.h"


namespace engine {
namespace {

struct State {
    std::string untold;
    bool raised = false;
};

State& S() {
    static State s;
    return s;
}

}  // namespace

void StorageAlert::Raise(const std::string& reason) {
    if (S().raised) return;
    S().raised = true;
    S().untold = reason;
}

const std::string& StorageAlert::Untold() { return S().untold; }

// Clears only the text: raised stays set, so a later Raise() still does nothing.
void StorageAlert::MarkTold() { S().untold.clear(); }

bool StorageAlert::Raised() { return S().raised; }

void StorageAlert::Reset() { S() = State{}; }

}  // namespace engine
