#include "skins/VorpanePurchaseSkinComponent.h"

// Interim: the skin screens are being built; the tried skin is given back.
VorpanePurchaseSkinComponent* VorpanePurchaseSkinComponent::CreateAndPop(int, ItemType, std::function<void(bool)> cb) {
    if (cb) cb(false);
    return nullptr;
}
