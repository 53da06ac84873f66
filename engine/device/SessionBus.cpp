/*
 * Judges from the environment whether a session bus exists, without connecting to it. A non-empty
 * bus address decides alone; the socket is looked for only when there is none.
 */
#include "engine/device/SessionBus.h"

#include <cstdlib>
#include <filesystem>

namespace engine {

bool SessionBus::Likely() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address && *address) {
        std::string a(address);
        return a.rfind("autolaunch:", 0) != 0 && a.rfind("disabled:", 0) != 0;
    }
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime) return false;
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::path(runtime) / "bus", ec);
}

}  // namespace engine
