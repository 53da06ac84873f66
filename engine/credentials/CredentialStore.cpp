/*
 * Chooses and holds the one credential store the process shares. The first Shared call picks the
 * secret service if it is available and the file store otherwise, and the choice stays until
 * SetShared replaces it.
 */
#include "engine/credentials/CredentialStore.h"

#include "engine/credentials/FileCredentialStore.h"
#include "engine/credentials/SecretServiceCredentialStore.h"
#include "engine/device/Paths.h"
#include "engine/log/Log.h"

#include <filesystem>

namespace engine {
namespace {

std::unique_ptr<CredentialStore>& SharedSlot() {
    static std::unique_ptr<CredentialStore> s;
    return s;
}

}  // namespace

CredentialStore& CredentialStore::Shared() {
    auto& s = SharedSlot();
    if (s) return *s;
    if (SecretServiceCredentialStore::Available()) {
        s = std::make_unique<SecretServiceCredentialStore>(Paths::DataDir());
    } else {
        auto file = std::filesystem::path(Paths::DataDir()) / FileCredentialStore::kFileName;
        s = std::make_unique<FileCredentialStore>(file.string());
    }
    Log::Info("credentials: kept in " + s->Describe());
    return *s;
}

// Destroys the previous store, so references taken from Shared before this call are no longer
// valid.
void CredentialStore::SetShared(std::unique_ptr<CredentialStore> store) { SharedSlot() = std::move(store); }

std::string CredentialStore::Mask(const std::string& secret) {
    if (secret.empty()) return "<empty>";
    return "<hidden, " + std::to_string(secret.size()) + " characters>";
}

}  // namespace engine
