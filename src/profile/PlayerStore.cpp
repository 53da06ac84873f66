/*
 * Loads and saves the player profile, keeping the login token apart from the profile text. Load
 * reads the text, fills gaps or starts anew, settles where the token comes from, and saves at once
 * if anything had to be rewritten. Two pieces of state link the calls: the token last known to be
 * in the credential store, and a backup still waiting to be written. Load and Save therefore have
 * to go through the same PlayerStore object.
 */
#include "engine/time/Clock.h"
#include "profile/PlayerStore.h"

#include "engine/credentials/CredentialStore.h"
#include "engine/log/Log.h"
#include "engine/storage/KeyValueStorage.h"
#include "profile/PlayerInfoCodec.h"

#include <chrono>
#include <ctime>

namespace {

std::string Join(const std::vector<std::string>& parts) {
    std::string out;
    for (const auto& p : parts) out += (out.empty() ? "" : "; ") + p;
    return out;
}

std::optional<std::string> NonEmpty(std::optional<std::string> s) {
    if (s && s->empty()) s.reset();
    return s;
}

}  // namespace

std::string PlayerStore::Backup(engine::KeyValueStorage& storage, const std::string& text) {
    std::string base = std::string(kBackupPrefix) + engine::Clock::Stamp();
    std::string key = base;
    // Finds a free key so that an older backup with the same stamp survives: the second one gets
    // "-2", the third "-3".
    for (int n = 2; storage.HasKey(key); ++n) key = base + "-" + std::to_string(n);
    if (!KeepBackup(storage, key, PlayerInfoCodec::ScrubToken(text)))
        engine::Log::Error("profile: the stored text could not be kept under " + key +
                           "; it is not written over until it can be");
    // The key is returned even when the write failed, because the later attempt in Save uses the
    // same one.
    return key;
}

// Tries one write and keeps pendingBackup_ in step: empty after success, holding this text after
// failure.
bool PlayerStore::KeepBackup(engine::KeyValueStorage& storage, const std::string& key, const std::string& text) {
    if (storage.SetString(key, text)) {
        pendingBackup_.reset();
        return true;
    }
    pendingBackup_ = {key, text};
    return false;
}

void PlayerStore::SyncToken(const std::optional<std::string>& token, engine::CredentialStore& credentials) {
    // The outer optional says whether the stored state is known, the inner one whether there is a
    // token. Only a known and equal state skips the call to the credential store.
    if (storedToken_ && *storedToken_ == token) return;
    bool ok = token ? credentials.Set(kTokenKey, *token) : credentials.Remove(kTokenKey);
    if (ok) {
        storedToken_ = token;
    } else {
        // Back to unknown, so the next Save tries again.
        storedToken_.reset();
        if (token)
            engine::Log::Error("profile: the login token " + engine::CredentialStore::Mask(*token) +
                               " could not be kept in " + credentials.Describe() +
                               "; it lasts for this run only");
    }
}

PlayerStore::Result PlayerStore::Load(engine::KeyValueStorage& storage, engine::CredentialStore& credentials) {
    Result out;
    std::string text = storage.GetString(kKey, "");
    if (text.empty()) {
        // Nothing is written until the first change; the token store is
        // brought in line then (a stale token must not outlive its profile).
        out.player = PlayerInfo::CreateDefault();
        out.origin = Origin::New;
        return out;
    }

    StoredProfile read = PlayerInfoCodec::Read(text);
    bool rewrite = false;
    if (!read.isObject) {
        out.player = PlayerInfo::CreateDefault();
        out.origin = Origin::Replaced;
        out.backupKey = Backup(storage, text);
        engine::Log::Error("profile: the stored profile is " + Join(read.problems) + "; kept under " + out.backupKey +
                           "; starting a new profile");
        rewrite = true;
    } else {
        out.player = std::move(read.player);
        out.origin = Origin::Loaded;
        // The repairs below assume both maps; a text without them gets a new player's.
        if (!read.hasItemMap) {
            out.player.itemMap = PlayerInfo::DefaultItemMap();
            read.problems.push_back("itemMap: missing");
        }
        if (!read.hasItemUseDict) {
            out.player.itemUseDict = PlayerInfo::DefaultItemUseDict();
            read.problems.push_back("itemUseDict: missing");
        }
        // The missing maps are added to the problems above, so this test has to follow them;
        // otherwise they would be filled in without a backup.
        if (!read.problems.empty()) {
            out.origin = Origin::Repaired;
            out.backupKey = Backup(storage, text);
            engine::Log::Warning("profile: parts of the stored profile could not be read (" + Join(read.problems) +
                                 "); the text is kept under " + out.backupKey + "; play goes on with the rest");
            rewrite = true;
        }
        PlayerInfo::FixPlayer(out.player);
    }

    if (auto inText = NonEmpty(read.token)) {
        // A profile from before the credential store: take the token out of the text.
        out.player.token = inText;
        SyncToken(inText, credentials);
        // Set only if SyncToken succeeded, so the move is not logged after a failure.
        if (storedToken_)
            engine::Log::Info("profile: the login token " + engine::CredentialStore::Mask(*inText) + " moved into " +
                              credentials.Describe());
        rewrite = true;
    } else if (out.origin != Origin::Replaced) {
        // A replaced profile does not take over the stored token. Remembering the value read here
        // spares Save a write while the token stays the same.
        out.player.token = NonEmpty(credentials.Get(kTokenKey));
        storedToken_ = out.player.token;
    }

    // Written at once so that a damaged text is set aside only once and a
    // token leaves the clear text now.
    if (rewrite) Save(out.player, storage, credentials);
    return out;
}

void PlayerStore::Save(const PlayerInfo& player, engine::KeyValueStorage& storage,
                       engine::CredentialStore& credentials) {
    // The only copy of a text that could not be read stays until its backup is written.
    if (pendingBackup_) {
        // Copies the pair, because KeepBackup resets or reassigns pendingBackup_ while it is still
        // using key and text.
        auto [key, text] = *pendingBackup_;
        if (!KeepBackup(storage, key, text)) return;
    }
    SyncToken(NonEmpty(player.token), credentials);
    storage.SetString(kKey, PlayerInfoCodec::Write(player));
}
