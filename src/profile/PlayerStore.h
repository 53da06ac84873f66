#pragma once
#include "profile/PlayerInfo.h"
#include "progression/AppConstant.h"

#include <optional>
#include <string>
#include <utility>

namespace engine {
class CredentialStore;
class KeyValueStorage;
}  // namespace engine

// Reads and writes the profile: its text under one storage key, its token
// in the credential store. A stored text that cannot be read whole is kept
// under a backup key before anything replaces it.
class PlayerStore {
public:
    static constexpr const char* kKey = AppConstant::VorpanePlayerKey;
    static inline const std::string kBackupPrefix = std::string(kKey) + ".bak.";
    static inline const std::string kTokenKey = std::string(kKey) + ".token";

    enum class Origin {
        New,       // nothing was stored
        Loaded,    // the stored text read whole
        Repaired,  // parts could not be read; the text is kept under backupKey
        Replaced,  // the text is not a profile at all; kept under backupKey
    };
    struct Result {
        PlayerInfo player;
        Origin origin = Origin::New;
        std::string backupKey;
    };

    Result Load(engine::KeyValueStorage& storage, engine::CredentialStore& credentials);
    void Save(const PlayerInfo& player, engine::KeyValueStorage& storage, engine::CredentialStore& credentials);

private:
    std::string Backup(engine::KeyValueStorage& storage, const std::string& text);
    bool KeepBackup(engine::KeyValueStorage& storage, const std::string& key, const std::string& text);
    void SyncToken(const std::optional<std::string>& token, engine::CredentialStore& credentials);

    // The token the credential store holds, once known.
    std::optional<std::optional<std::string>> storedToken_;
    // A backup (key, scrubbed text) that could not be written yet.
    std::optional<std::pair<std::string, std::string>> pendingBackup_;
};
