#include "store/BoxComponent.h"

// Interim: the box room is being built; the caller's flow goes on.
BoxComponent* BoxComponent::CreateAndPop(std::function<void()> callback) {
    if (callback) callback();
    return nullptr;
}
