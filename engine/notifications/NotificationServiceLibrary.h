#pragma once
// Only for builds with GIO's headers (VORPANE_HAVE_GIO).
#include <gio/gio.h>

namespace engine {

// The GIO and GLib functions the desktop notification client calls, typed by
// their own declarations. GLib's come with GIO.
struct NotificationServiceFunctions {
    decltype(&g_dbus_address_get_for_bus_sync) AddressForBus = nullptr;
    decltype(&g_dbus_connection_new_for_address) ConnectionNew = nullptr;
    decltype(&g_dbus_connection_new_for_address_finish) ConnectionNewFinish = nullptr;
    decltype(&g_dbus_connection_call) Call = nullptr;
    decltype(&g_dbus_connection_call_finish) CallFinish = nullptr;
    decltype(&g_variant_new) VariantNew = nullptr;
    decltype(&g_variant_get) VariantGet = nullptr;
    decltype(&g_variant_unref) VariantUnref = nullptr;
    decltype(&g_variant_builder_init) BuilderInit = nullptr;
    decltype(&g_variant_builder_add) BuilderAdd = nullptr;
    decltype(&g_main_context_iteration) ContextIteration = nullptr;
    decltype(&g_error_free) ErrorFree = nullptr;
    decltype(&g_free) Free = nullptr;
    decltype(&g_utf8_make_valid) MakeValidUtf8 = nullptr;
    decltype(&g_object_unref) ObjectUnref = nullptr;
};

// GIO is loaded when the first notification is to be shown, not at start: a
// run that never goes to the background never maps it.
class NotificationServiceLibrary {
public:
    static constexpr const char* kDefaultFile = "libgio-2.0.so.0";
    // The functions, loading the library on the first call; null when it
    // cannot be loaded or lacks one of them (logged once; not tried again).
    static const NotificationServiceFunctions* Get();
};

}  // namespace engine
