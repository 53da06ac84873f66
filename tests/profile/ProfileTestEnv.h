#pragma once
#include "engine/credentials/CredentialStore.h"
#include "engine/credentials/FileCredentialStore.h"
#include "engine/log/Log.h"
#include "engine/scene/Scene.h"
#include "engine/storage/KeyValueStorage.h"
#include "engine/time/Clock.h"
#include "profile/PlayerMan.h"
#include "profile/PlayerStore.h"
#include "support/TempDataFolder.h"

#include <cstdlib>
#include <memory>
#include <string>

// A profile world of its own: a fresh data folder, the credential file in
// it (never the desktop's keyring), a fixed clock and fresh managers.
// "Restart" is what a new run sees: new managers, storage opened anew.
class ProfileTestEnv {
public:
    static constexpr int64_t kStart = 1'700'000'000'000;  // a fixed "now"

    ProfileTestEnv() {
        ::setenv("VORPANE_CREDENTIALS", "file", 1);
        engine::SceneManager::Get().UnloadAll();
        engine::Log::ClearHistory();
        engine::Clock::SetFixed(kStart);
        UseFreshCredentials();
    }
    ~ProfileTestEnv() {
        engine::SceneManager::Get().UnloadAll();
        engine::KeyValueStorage::CloseShared();
        engine::CredentialStore::SetShared(nullptr);
        engine::Clock::Reset();
    }

    PlayerMan* Start() {
        PlayerMan::Instance()->InitData();
        return PlayerMan::Instance();
    }
    PlayerMan* Restart() {
        engine::SceneManager::Get().UnloadAll();
        engine::KeyValueStorage::CloseShared();
        UseFreshCredentials();
        return Start();
    }

    std::string Stored() { return engine::KeyValueStorage::Get().GetString(PlayerStore::kKey, ""); }
    bool HasStored() { return engine::KeyValueStorage::Get().HasKey(PlayerStore::kKey); }
    void Store(const std::string& text) { engine::KeyValueStorage::Get().SetString(PlayerStore::kKey, text); }
    std::string CredentialsFile() const { return folder.File("credentials").string(); }

    TempDataFolder folder;

private:
    void UseFreshCredentials() {
        engine::CredentialStore::SetShared(std::make_unique<engine::FileCredentialStore>(CredentialsFile()));
    }
};
