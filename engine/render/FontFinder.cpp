#include "engine/render/FontFinder.h"

#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <map>
#include <mutex>
#include <strings.h>
#include <unistd.h>

namespace engine {
namespace {

std::mutex mutex;
std::map<std::pair<std::string, bool>, std::string> answers;

// Where Debian's packages put the game's own faces. Found there, they need no
// fontconfig at all: loading its configuration and caches is most of what
// the fonts add to start-up.
struct KnownFace {
    const char* family;
    bool bold;
    const char* file;
};
constexpr KnownFace kKnownFaces[] = {
    {"DejaVu Sans", false, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"},
    {"DejaVu Sans", true, "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"},
    {"WenQuanYi Micro Hei", false, "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"},
};

std::string KnownFile(const std::string& name, bool bold) {
    for (const auto& face : kKnownFaces)
        if (face.bold == bold && strcasecmp(face.family, name.c_str()) == 0 && access(face.file, R_OK) == 0)
            return face.file;
    return "";
}

// The best face fontconfig has for `name`; with `exact`, only one whose
// family is `name` itself.
std::string Match(const std::string& name, bool bold, bool exact) {
    // fontconfig keeps its configuration and caches for the process; they go
    // at exit, so a leak check sees only what the game itself kept.
    static const bool finiAtExit = std::atexit(FcFini) == 0;
    (void)finiAtExit;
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
    auto key = std::make_pair((exact ? "=" : "~") + name, bold);
    auto it = answers.find(key);
    if (it == answers.end()) {
        std::string file = exact ? KnownFile(name, bold) : "";
        it = answers.emplace(key, file.empty() ? Match(name, bold, exact) : file).first;
    }
    return it->second;
}

}  // namespace

std::string FontFinder::File(const std::string& family, bool bold) { return Cached(family, bold, true); }

std::string FontFinder::AnySans(bool bold) { return Cached("sans-serif", bold, false); }

}  // namespace engine
