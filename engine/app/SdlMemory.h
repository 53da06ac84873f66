#pragma once
#include <cstddef>

namespace engine {

// SDL's allocator, with large blocks (textures, surfaces) in their own
// mappings that the kernel may back with 2 MiB pages: filling a fresh 13 MiB
// texture then takes a few dozen page faults instead of thousands, which is
// most of what making a texture costs. Small blocks go to malloc.
class SdlMemory {
public:
    static constexpr size_t kLargeBlock = size_t{2} << 20;
    // Must come before any other SDL call of the process; false when SDL refuses.
    static bool Install();

    // The functions SDL is given (public for tests).
    static void* Malloc(size_t size);
    static void* Calloc(size_t count, size_t size);
    static void* Realloc(void* block, size_t size);
    static void Free(void* block);
};

}  // namespace engine
