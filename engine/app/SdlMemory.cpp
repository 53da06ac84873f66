#include "engine/app/SdlMemory.h"

#include <SDL.h>
#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace engine {
namespace {

constexpr size_t kHugePage = SdlMemory::kHugePage;

// In front of every block: its size, and for a large block the mapping that holds it.
struct alignas(alignof(std::max_align_t)) Header {
    size_t size;
    void* mapping;  // null: the block came from malloc
    size_t mappingSize;
};

Header* HeaderOf(void* block) { return reinterpret_cast<Header*>(static_cast<char*>(block) - sizeof(Header)); }

void* MapLarge(size_t size) {
    // Over-map by a huge page and start the block on a 2 MiB boundary; the
    // block is rounded up to whole huge pages, so none of it is left to 4 KiB
    // faults (each costs about what clearing 1 MiB does). The slack is given back.
    const size_t need = (size + sizeof(Header) + kHugePage - 1) / kHugePage * kHugePage;
    const size_t span = need + kHugePage;
    void* raw = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) return nullptr;
    auto start = reinterpret_cast<uintptr_t>(raw);
    uintptr_t aligned = (start + kHugePage - 1) & ~(uintptr_t{kHugePage} - 1);
    if (aligned > start) munmap(raw, aligned - start);
    if (aligned + need < start + span) munmap(reinterpret_cast<void*>(aligned + need), start + span - aligned - need);
    void* mapping = reinterpret_cast<void*>(aligned);
    madvise(mapping, need, MADV_HUGEPAGE);  // advice only: without it the block still works
    auto* h = static_cast<Header*>(mapping);
    *h = {size, mapping, need};
    return h + 1;
}

}  // namespace

void* SdlMemory::Malloc(size_t size) {
    if (size > SIZE_MAX - sizeof(Header) - 2 * kHugePage) return nullptr;  // the mapping's span must not wrap
    if (size >= kLargeBlock) return MapLarge(size);
    auto* h = static_cast<Header*>(std::malloc(sizeof(Header) + size));
    if (!h) return nullptr;
    *h = {size, nullptr, 0};
    return h + 1;
}

void* SdlMemory::Calloc(size_t count, size_t size) {
    if (size != 0 && count > SIZE_MAX / size) return nullptr;
    size_t total = count * size;
    void* block = Malloc(total);
    // Fresh mappings are already zero.
    if (block && !HeaderOf(block)->mapping) std::memset(block, 0, total);
    return block;
}

void* SdlMemory::Realloc(void* block, size_t size) {
    if (!block) return Malloc(size);
    Header* h = HeaderOf(block);
    if (!h->mapping && size < kLargeBlock) {
        auto* moved = static_cast<Header*>(std::realloc(h, sizeof(Header) + size));
        if (!moved) return nullptr;
        moved->size = size;
        return moved + 1;
    }
    void* fresh = Malloc(size);
    if (!fresh) return nullptr;
    std::memcpy(fresh, block, h->size < size ? h->size : size);
    Free(block);
    return fresh;
}

void SdlMemory::Free(void* block) {
    if (!block) return;
    Header* h = HeaderOf(block);
    if (h->mapping) munmap(h->mapping, h->mappingSize);
    else std::free(h);
}

bool SdlMemory::Install() { return SDL_SetMemoryFunctions(Malloc, Calloc, Realloc, Free) == 0; }

}  // namespace engine
