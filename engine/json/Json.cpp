#include "engine/json/Json.h"

namespace engine {

Json ParseJson(const std::string& text, const std::string& sourceName) {
    try {
        return Json::parse(text);
    } catch (const Json::parse_error& e) {
        // Byte offset to line and column (1-based) for a message a designer can use.
        size_t offset = e.byte > 0 ? e.byte - 1 : 0;
        if (offset > text.size()) offset = text.size();
        int line = 1, col = 1;
        for (size_t i = 0; i < offset; ++i) {
            if (text[i] == '\n') {
                ++line;
                col = 1;
            } else {
                ++col;
            }
        }
        std::string what = e.what();
        auto pos = what.find("parse error");
        std::string detail = pos == std::string::npos ? what : what.substr(pos);
        throw AssetError(sourceName + ":" + std::to_string(line) + ":" + std::to_string(col) +
                         ": invalid JSON (" + detail + ")");
    }
}

}  // namespace engine
