/*
 * Ties the in-memory player record to PlayerStore, which loads and saves it, and to the event
 * dispatcher.
 */
#include "profile/PlayerMan.h"

#include "core/TTEventDispatcher.h"
#include "engine/credentials/CredentialStore.h"
#include "engine/log/Log.h"
#include "engine/storage/KeyValueStorage.h"

void PlayerMan::InitData() {
    if (inited) return;
    // Set before loading, so a repeated call returns at once and cannot overwrite changes made
    // since the first.
    inited = true;
    PlayerStore::Result r = store_.Load(engine::KeyValueStorage::Get(), engine::CredentialStore::Shared());
    player = std::move(r.player);
    if (r.origin == PlayerStore::Origin::New) engine::Log::Info("profile: new player");
    else engine::Log::Info("profile: loaded, level " + std::to_string(player.level));
}

void PlayerMan::FlushToStorage() {
    store_.Save(player, engine::KeyValueStorage::Get(), engine::CredentialStore::Shared());
}

void PlayerMan::Dispatch(const char* eventName) { TTEventDispatcher::Instance()->DispatchEvent(eventName); }
