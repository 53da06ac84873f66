#pragma once
#include <string>

namespace engine {

// Font files by family name: the game's own faces at their Debian paths, any
// other or any elsewhere asked of fontconfig, so the faces the game draws with
// are wherever the system installed them. Answers are kept for the run.
class FontFinder {
public:
    // The file of a face of `family`, bold or regular; "" when the system has
    // no face of that family (fontconfig's nearest other family is not taken).
    static std::string File(const std::string& family, bool bold);
    // The system's own choice for sans-serif text, whatever its family.
    static std::string AnySans(bool bold);
};

}  // namespace engine
