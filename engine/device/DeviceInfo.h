#pragma once
#include <string>

namespace engine {

// Facts about this machine, from the locale and the system.
class DeviceInfo {
public:
    // The first of LC_ALL, LC_MESSAGES and LANG that is set ("zh_CN.UTF-8", "C"); empty when none is.
    static std::string Locale();
    static std::string LanguageName();  // "English", ...; "Unknown" when not known
    static std::string RegionName();    // "US", ...; empty when not known
    static std::string Model();         // the machine's product name, else the OS
    static int SystemMemoryMB();
    // An interface other than loopback is up with an address.
    static bool HasNetwork();
};

}  // namespace engine
