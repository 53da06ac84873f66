#pragma once
#include "engine/credentials/CredentialStore.h"

#include <string>

namespace engine {

// Secrets in the desktop's secret service (GNOME Keyring, KWallet and the
// like, through libsecret), under the schema "org.vorpane.Credentials" with
// the attributes "key" and "scope". The scope is the data folder, so that a
// second folder (tests, a second player) never sees the first one's secrets.
class SecretServiceCredentialStore : public CredentialStore {
public:
    static constexpr const char* kSchema = "org.vorpane.Credentials";

    explicit SecretServiceCredentialStore(std::string scope) : scope_(std::move(scope)) {}

    // Whether a secret service is running on the session bus now. Asks the
    // bus only, with a short time-out, and starts nothing: a machine without
    // a session bus or a running service answers false at once. Built
    // without libsecret, or with VORPANE_CREDENTIALS=file, always false.
    // libsecret is loaded here, once a session bus is likely; when it cannot
    // be, false (with a warning).
    static bool Available();
    // The libsecret file Available() loads (empty: the usual one); only while
    // no store of this kind is in use.
    static void UseLibrary(const std::string& file);

    std::optional<std::string> Get(const std::string& key) override;
    bool Set(const std::string& key, const std::string& value) override;
    bool Remove(const std::string& key) override;
    std::string Describe() const override { return "the desktop's secret service"; }

private:
    std::string scope_;
};

}  // namespace engine
