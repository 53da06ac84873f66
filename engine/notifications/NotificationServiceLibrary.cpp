/*
 * Loads GIO at run time and hands out its functions as a table of pointers, built through one
 * shared LazyLibrary. Without VORPANE_HAVE_GIO nothing here is compiled, so callers need the same
 * condition.
 */
#ifdef VORPANE_HAVE_GIO
#include "engine/notifications/NotificationServiceLibrary.h"

#include "engine/device/SharedLibrary.h"

namespace engine {
namespace {

// The chain stops at the first symbol not found, so false can leave the table partly filled and
// true means that all the names listed here were bound. A function added to the struct needs its
// own Bind here, or its pointer stays null.
bool BindAll(SharedLibrary& lib, NotificationServiceFunctions& f) {
    return lib.Bind(f.AddressForBus, "g_dbus_address_get_for_bus_sync") &&
           lib.Bind(f.ConnectionNew, "g_dbus_connection_new_for_address") &&
           lib.Bind(f.ConnectionNewFinish, "g_dbus_connection_new_for_address_finish") &&
           lib.Bind(f.Call, "g_dbus_connection_call") && lib.Bind(f.CallFinish, "g_dbus_connection_call_finish") &&
           lib.Bind(f.VariantNew, "g_variant_new") && lib.Bind(f.VariantGet, "g_variant_get") &&
           lib.Bind(f.VariantUnref, "g_variant_unref") && lib.Bind(f.BuilderInit, "g_variant_builder_init") &&
           lib.Bind(f.BuilderAdd, "g_variant_builder_add") &&
           lib.Bind(f.ContextIteration, "g_main_context_iteration") && lib.Bind(f.ErrorFree, "g_error_free") &&
           lib.Bind(f.Free, "g_free") && lib.Bind(f.MakeValidUtf8, "g_utf8_make_valid") &&
           lib.Bind(f.ObjectUnref, "g_object_unref");
}

// Never destroyed: what it loaded may still be called while statics go.
LazyLibrary<NotificationServiceFunctions>& Library() {
    static auto* library = new LazyLibrary<NotificationServiceFunctions>(
        NotificationServiceLibrary::kDefaultFile, BindAll, "reminders are not shown on the desktop");
    return *library;
}

}  // namespace

const NotificationServiceFunctions* NotificationServiceLibrary::Get() { return Library().Get(); }

}  // namespace engine
#endif
