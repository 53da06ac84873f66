#pragma once
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <map>
#include <string>
#include <vector>

namespace engine {

// An atlas's frame index (docs/art.md): which page each named frame is on and
// where. Reading it touches no pixels; pages are loaded when a frame of theirs
// is first drawn.
struct AtlasFrame {
    int page = 0;
    int x = 0, y = 0, w = 0, h = 0;
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec4 border{0.f};  // left, bottom, right, top in pixels
};

struct AtlasIndex {
    float pixelsPerUnit = 100.f;
    std::vector<std::string> pageFiles;  // full paths, beside the index
    std::map<std::string, AtlasFrame> frames;

    // Throws AssetError naming the file and what is wrong with it.
    static AtlasIndex Read(const std::string& file);
};

}  // namespace engine
