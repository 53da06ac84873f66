#pragma once
// Only for builds with libsecret's headers (VORPANE_HAVE_LIBSECRET).
#include <libsecret/secret.h>

#include <string>

namespace engine {

// The libsecret, GIO and GLib functions the secret-service store calls,
// typed by their own declarations. GIO and GLib come with libsecret.
struct SecretServiceFunctions {
    decltype(&secret_password_lookup_sync) LookupSync = nullptr;
    decltype(&secret_password_store_sync) StoreSync = nullptr;
    decltype(&secret_password_clear_sync) ClearSync = nullptr;
    decltype(&secret_password_free) FreePassword = nullptr;
    decltype(&g_bus_get_sync) BusGetSync = nullptr;
    decltype(&g_dbus_connection_call_sync) CallSync = nullptr;
    decltype(&g_variant_new) VariantNew = nullptr;
    decltype(&g_variant_get) VariantGet = nullptr;
    decltype(&g_variant_unref) VariantUnref = nullptr;
    decltype(&g_error_free) ErrorFree = nullptr;
    decltype(&g_object_unref) ObjectUnref = nullptr;
};

// libsecret (and GIO with it) is loaded when a session bus is there to ask,
// not at start: a headless run without a bus never maps it. Stays loaded for
// the rest of the process once it is.
class SecretServiceLibrary {
public:
    static constexpr const char* kDefaultFile = "libsecret-1.so.0";

    // The functions, loading the library on the first call; null when it
    // cannot be loaded or lacks one of them (logged once; not tried again).
    static const SecretServiceFunctions* Get();
    // The file to load instead of kDefaultFile; whatever was loaded is
    // forgotten (only while no secret-service store is in use).
    static void UseFile(const std::string& file);
};

}  // namespace engine
