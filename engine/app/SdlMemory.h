#pragma once
#include <cstddef>

namespace engine {

// SDL's allocator, with large blocks (textures, surfaces) in their own
// mappings of whole 2 MiB pages that the kernel may back with huge pages:
// filling a fresh 13 MiB texture then takes a few page faults instead of
// thousands, which is most of what making a texture costs. Small blocks go to
// malloc. A block from a quarter of a huge page up is worth the rounding: a skin page
// of 1.2 MiB fills faster in one cleared 2 MiB page than in 300 small ones.
class SdlMemory {
public:
    static constexpr size_t kHugePage = size_t{2} << 20;
    static constexpr size_t kLargeBlock = kHugePage / 4;
    // Must come before any other SDL call of the process; false when SDL refuses.
    static bool Install();

    // The functions SDL is given (public for tests).
    static void* Malloc(size_t size);
    static void* Calloc(size_t count, size_t size);
    static void* Realloc(void* block, size_t size);
    static void Free(void* block);
};

}  // namespace engine
