/*
 * Loads libsecret on demand and serves its functions, with the GIO and GLib ones, as one table.
 * Get and UseFile share a single LazyLibrary, created at first use. Builds without libsecret
 * compile none of this.
 */
#ifdef VORPANE_HAVE_LIBSECRET
#include "engine/credentials/SecretServiceLibrary.h"

#include "engine/device/SharedLibrary.h"

namespace engine {
namespace {

bool BindAll(SharedLibrary& lib, SecretServiceFunctions& f) {
    // True only if every name binds, since the chain stops at the first failure. A function added
    // to SecretServiceFunctions needs its own Bind here, or its pointer stays null.
    return lib.Bind(f.LookupSync, "secret_password_lookup_sync") &&
           lib.Bind(f.StoreSync, "secret_password_store_sync") &&
           lib.Bind(f.ClearSync, "secret_password_clear_sync") &&
           lib.Bind(f.FreePassword, "secret_password_free") && lib.Bind(f.BusGetSync, "g_bus_get_sync") &&
           lib.Bind(f.CallSync, "g_dbus_connection_call_sync") && lib.Bind(f.VariantNew, "g_variant_new") &&
           lib.Bind(f.VariantGet, "g_variant_get") && lib.Bind(f.VariantUnref, "g_variant_unref") &&
           lib.Bind(f.ErrorFree, "g_error_free") && lib.Bind(f.ObjectUnref, "g_object_unref");
}

// Never destroyed: what it loaded may still be called while statics go.
LazyLibrary<SecretServiceFunctions>& Library() {
    static auto* library = new LazyLibrary<SecretServiceFunctions>(SecretServiceLibrary::kDefaultFile, BindAll, "credentials go to the file store");
    return *library;
}

}  // namespace

const SecretServiceFunctions* SecretServiceLibrary::Get() { return Library().Get(); }

void SecretServiceLibrary::UseFile(const std::string& file) { Library().UseFile(file); }

}  // namespace engine
#endif
