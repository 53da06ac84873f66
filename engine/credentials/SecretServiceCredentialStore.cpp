/*
 * Stores secrets through libsecret, each found by the pair of its key and the store's scope.
 * Available is the gate: it asks the session bus whether a service already runs. Get, Set and
 * Remove then fetch the function table, make one blocking call and pass any error to Failed, which
 * logs and frees it. Without VORPANE_HAVE_LIBSECRET every operation reports failure or no value.
 */
#include "engine/credentials/SecretServiceCredentialStore.h"

#include "engine/device/SessionBus.h"
#include "engine/log/Log.h"

#include <cstdlib>
#include <string>

#ifdef VORPANE_HAVE_LIBSECRET
#include "engine/credentials/SecretServiceLibrary.h"
#endif

namespace engine {
namespace {

bool ForcedToFile() {
    const char* v = std::getenv("VORPANE_CREDENTIALS");
    return v && std::string(v) == "file";
}

#ifdef VORPANE_HAVE_LIBSECRET

const SecretSchema* Schema() {
    // Static, since Schema returns its address; the entry with a null name ends the attribute
    // list.
    static const SecretSchema schema = {
        SecretServiceCredentialStore::kSchema,
        SECRET_SCHEMA_NONE,
        {{"key", SECRET_SCHEMA_ATTRIBUTE_STRING},
         {"scope", SECRET_SCHEMA_ATTRIBUTE_STRING},
         {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
        0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    return &schema;
}

// Logs and frees a GLib error; true when there was one.
bool Failed(const SecretServiceFunctions& api, GError* error, const std::string& what) {
    if (!error) return false;
    Log::Error("credentials: " + what + " failed in the secret service (" + error->message + ")");
    api.ErrorFree(error);
    return true;
}

#endif

}  // namespace

bool SecretServiceCredentialStore::Available() {
#ifdef VORPANE_HAVE_LIBSECRET
    // The cheap checks come first, so libsecret is not loaded when the file is forced or no bus is
    // likely.
    if (ForcedToFile() || !SessionBus::Likely()) return false;
    const SecretServiceFunctions* api = SecretServiceLibrary::Get();
    if (!api) return false;
    GError* error = nullptr;
    GDBusConnection* bus = api->BusGetSync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (!bus) {
        if (error) api->ErrorFree(error);
        return false;
    }
    // Only a service that runs already: activation could start a keyring
    // that waits for a password nobody can type.
    constexpr int kTimeoutMs = 300;
    // The reply type as G_VARIANT_TYPE gives it without checks: GLib's
    // checked form would be one more function to load.
    GVariant* reply = api->CallSync(
        bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
        api->VariantNew("(s)", "org.freedesktop.secrets"), reinterpret_cast<const GVariantType*>("(b)"), G_DBUS_CALL_FLAGS_NO_AUTO_START,
        kTimeoutMs, nullptr, &error);
    bool owned = false;
    if (reply) {
        // g_variant_get writes a gboolean, which is an int; the address of a C++ bool would be too
        // small for it.
        gboolean b = FALSE;
        api->VariantGet(reply, "(b)", &b);
        owned = b;
        api->VariantUnref(reply);
    }
    // A time-out or an error reply ends here with owned still false, which counts as no service.
    if (error) api->ErrorFree(error);
    api->ObjectUnref(bus);
    return owned;
#else
    (void)ForcedToFile;
    return false;
#endif
}

std::optional<std::string> SecretServiceCredentialStore::Get(const std::string& key) {
#ifdef VORPANE_HAVE_LIBSECRET
    const SecretServiceFunctions* api = SecretServiceLibrary::Get();
    if (!api) return std::nullopt;
    GError* error = nullptr;
    // The attributes are name and value pairs ended by a null pointer, and must match the ones Set
    // stored.
    gchar* value = api->LookupSync(Schema(), nullptr, &error, "key", key.c_str(), "scope", scope_.c_str(), nullptr);
    // Null without an error means there is no such entry.
    if (Failed(*api, error, "reading " + key) || !value) return std::nullopt;
    // Copied out, because the libsecret buffer is wiped and freed next.
    std::string out(value);
    api->FreePassword(value);
    return out;
#else
    (void)key;
    return std::nullopt;
#endif
}

bool SecretServiceCredentialStore::Set(const std::string& key, const std::string& value) {
#ifdef VORPANE_HAVE_LIBSECRET
    const SecretServiceFunctions* api = SecretServiceLibrary::Get();
    if (!api) return false;
    GError* error = nullptr;
    std::string label = "Vorpane " + key;
    // An entry with the same key and scope is updated rather than doubled; the label is only what
    // keyring tools display.
    gboolean ok = api->StoreSync(Schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), value.c_str(),
                                             nullptr, &error, "key", key.c_str(), "scope", scope_.c_str(), nullptr);
    // Failed comes first, so that an error is logged and freed whatever ok says.
    return !Failed(*api, error, "storing " + key) && ok;
#else
    (void)key;
    (void)value;
    return false;
#endif
}

bool SecretServiceCredentialStore::Remove(const std::string& key) {
#ifdef VORPANE_HAVE_LIBSECRET
    const SecretServiceFunctions* api = SecretServiceLibrary::Get();
    if (!api) return false;
    GError* error = nullptr;
    // False with no error only means there was nothing to remove.
    api->ClearSync(Schema(), nullptr, &error, "key", key.c_str(), "scope", scope_.c_str(), nullptr);
    return !Failed(*api, error, "removing " + key);
#else
    (void)key;
    return false;
#endif
}

void SecretServiceCredentialStore::UseLibrary(const std::string& file) {
#ifdef VORPANE_HAVE_LIBSECRET
    SecretServiceLibrary::UseFile(file.empty() ? SecretServiceLibrary::kDefaultFile : file);
#else
    (void)file;
#endif
}

}  // namespace engine
