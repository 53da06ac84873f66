/*
 * Answers questions about the user's language and region, the machine and its network from
 * environment variables, system files and system calls. Nothing is cached apart from the language
 * table, so each call looks again. LanguageName and RegionName both cut their answer out of the
 * text Locale returns.
 */
#include "engine/device/DeviceInfo.h"

#include <SDL.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/utsname.h>

#include <cstdlib>
#include <fstream>
#include <map>

namespace engine {

// The C library's order: LC_ALL overrides LC_MESSAGES, which overrides LANG.
std::string DeviceInfo::Locale() {
    // A variable set to an empty string counts as unset, and the next one is tried.
    for (const char* v : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* s = std::getenv(v); s && *s) return s;
    return "";
}

std::string DeviceInfo::LanguageName() {
    static const std::map<std::string, std::string> names = {
        {"en", "English"}, {"de", "German"},   {"fr", "French"},  {"es", "Spanish"}, {"it", "Italian"},
        {"pt", "Portuguese"}, {"ru", "Russian"}, {"zh", "Chinese"}, {"ja", "Japanese"}, {"ko", "Korean"},
        {"nl", "Dutch"},   {"pl", "Polish"},   {"tr", "Turkish"}, {"ar", "Arabic"}, {"sv", "Swedish"}};
    std::string loc = Locale();
    // The "C." prefix also catches forms such as "C.UTF-8".
    if (loc.empty() || loc == "C" || loc.rfind("C.", 0) == 0 || loc == "POSIX") return "English";
    // "zh_CN.UTF-8" is looked up as "zh".
    auto it = names.find(loc.substr(0, 2));
    return it == names.end() ? "Unknown" : it->second;
}

std::string DeviceInfo::RegionName() {
    std::string loc = Locale();
    if (loc == "C" || loc.rfind("C.", 0) == 0 || loc == "POSIX") return "";
    auto us = loc.find('_');
    if (us == std::string::npos) return "";
    // Two characters only, which leaves the encoding off: "zh_CN.UTF-8" gives "CN".
    return loc.substr(us + 1, 2);
}

std::string DeviceInfo::Model() {
    std::ifstream in("/sys/devices/virtual/dmi/id/product_name");
    std::string name;
    if (in && std::getline(in, name) && !name.empty()) return name;
    utsname u{};
    if (uname(&u) == 0) return std::string(u.sysname) + " " + u.machine;
    return "Desktop";
}

int DeviceInfo::SystemMemoryMB() { return SDL_GetSystemRAM(); }

bool DeviceInfo::HasNetwork() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool up = false;
    // Walks with its own pointer because freeifaddrs needs the head of the list. ifa_addr can be
    // null for an interface without an address.
    for (ifaddrs* i = list; i && !up; i = i->ifa_next)
        up = i->ifa_addr && (i->ifa_flags & IFF_UP) && !(i->ifa_flags & IFF_LOOPBACK);
    freeifaddrs(list);
    return up;
}

}  // namespace engine
