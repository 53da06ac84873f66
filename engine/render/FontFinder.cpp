#include "engine/render/FontFinder.h"

#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <map>
#include <mutex>
#include <strings.h>

namespace engine {
namespace {

std::mutex mutex;
std::map<std::pair<std::string, bool>, std::string> answers;

// The best face fontconfig has for `name`; with `exact`, only one whose
// family is `name` itself.
std::string Match(const std::string& name, bool bold, bool exact) {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(name.c_str()));
    if (!pattern) return "";
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return "";
    std::string file;
    bool familyMatches = !exact;
    FcChar8* family = nullptr;
    for (int i = 0; !familyMatches && FcPatternGetString(match, FC_FAMILY, i, &family) == FcResultMatch; ++i)
        familyMatches = strcasecmp(reinterpret_cast<const char*>(family), name.c_str()) == 0;
    FcChar8* path = nullptr;
    if (familyMatches && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch)
        file = reinterpret_cast<const char*>(path);
    FcPatternDestroy(match);
    return file;
}

std::string Cached(const std::string& name, bool bold, bool exact) {
    std::lock_guard lock(mutex);
    // fontconfig keeps its configuration and caches for the process; they go
    // at exit, so a leak check sees only what the game itself kept.
    static const bool finiAtExit = std::atexit(FcFini) == 0;
    (void)finiAtExit;
    auto key = std::make_pair((exact ? "=" : "~") + name, bold);
    auto it = answers.find(key);
    if (it == answers.end()) it = answers.emplace(key, Match(name, bold, exact)).first;
    return it->second;
}

}  // namespace

std::string FontFinder::File(const std::string& family, bool bold) { return Cached(family, bold, true); }

std::string FontFinder::AnySans(bool bold) { return Cached("sans-serif", bold, false); }

}  // namespace engine
