#include "profile/ClearPlayerPreb.h"

#include "engine/credentials/CredentialStore.h"
#include "engine/log/Log.h"
#include "engine/storage/KeyValueStorage.h"
#include "profile/PlayerStore.h"

void ClearPlayerPreb::Awake() {
    engine::KeyValueStorage::Get().DeleteAll();
    // The token belongs to the profile; it must not come back with a new one.
    engine::CredentialStore::Shared().Remove(PlayerStore::kTokenKey);
    engine::Log::Info("ClearPlayerPreb: every stored setting deleted");
}
