/*
 * Tests the allocator from two sides: the bytes a caller sees through Malloc, Calloc, Realloc and
 * Free, and the mappings the kernel reports behind them. MappingOf supplies the second view from
 * /proc/self/smaps, so those tests depend on Linux. Sizes are chosen around kLargeBlock, where
 * blocks start to ask for huge pages.
 */
#include "engine/app/SdlMemory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

using engine::SdlMemory;

namespace {

// The size of the mapping holding `p` and whether the kernel may back it with huge pages.
struct MappingInfo {
    size_t bytes = 0;
    bool hugePages = false;
};

// Each mapping in smaps is a header line with its address range followed by detail lines. The
// inside flag carries the match from the header down to that mapping's VmFlags line; an address
// found in no mapping gives zero bytes and false.
MappingInfo MappingOf(const void* p) {
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    auto at = reinterpret_cast<uintptr_t>(p);
    bool inside = false;
    MappingInfo info;
    while (std::getline(smaps, line)) {
        unsigned long lo = 0, hi = 0;
        // In a header the first colon belongs to the device number, after the range's dash, which
        // tells it from a "Name: value" line.
        if (std::sscanf(line.c_str(), "%lx-%lx ", &lo, &hi) == 2 && line.find(':') > line.find('-')) {
            inside = at >= lo && at < hi;
            if (inside) info.bytes = hi - lo;
        } else if (inside && line.rfind("VmFlags:", 0) == 0) {
            // The kernel lists hg for memory advised to use huge pages; this shows the advice, not
            // that such pages are in use.
            info.hugePages = line.find(" hg") != std::string::npos;
            return info;
        }
    }
    return {};
}

bool HugePagesAdvised(const void* p) { return MappingOf(p).hugePages; }

}  // namespace

TEST(SdlMemoryTest, BlocksKeepTheirBytesAcrossEverySizeAndMove) {
    const size_t large = SdlMemory::kLargeBlock;
    // Every pair is tried, so blocks grow and shrink across the threshold as well as on either
    // side of it.
    const size_t sizes[] = {0, 1, 4095, large - 1, large, large + 4096 * 3 + 5, 5 * large + 17};
    for (size_t from : sizes) {
        for (size_t to : sizes) {
            SCOPED_TRACE(std::to_string(from) + " -> " + std::to_string(to));
            auto* p = static_cast<uint8_t*>(SdlMemory::Malloc(from));
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % alignof(std::max_align_t), 0u);
            for (size_t i = 0; i < from; ++i) p[i] = static_cast<uint8_t>(i * 31 + 7);
            // Realloc takes over p, so only q is freed. Unlike C's realloc, a new size of 0 must
            // still give a block.
            auto* q = static_cast<uint8_t*>(SdlMemory::Realloc(p, to));
            ASSERT_NE(q, nullptr);
            size_t kept = from < to ? from : to;
            size_t wrong = 0;
            for (size_t i = 0; i < kept; ++i) wrong += q[i] != static_cast<uint8_t>(i * 31 + 7);
            EXPECT_EQ(wrong, 0u);
            if (to) q[to - 1] = 1;  // the whole new size is usable
            SdlMemory::Free(q);
        }
    }
    SdlMemory::Free(nullptr);
    void* empty = SdlMemory::Realloc(nullptr, 0);
    EXPECT_NE(empty, nullptr);
    SdlMemory::Free(empty);
}

TEST(SdlMemoryTest, CallocZeroesAndRefusesOverflow) {
    for (size_t n : {size_t{24}, SdlMemory::kLargeBlock * 3}) {
        // Dirty the heap first so a missing memset shows.
        void* dirt = SdlMemory::Malloc(n);
        std::memset(dirt, 0xEE, n);
        SdlMemory::Free(dirt);
        auto* p = static_cast<uint8_t*>(SdlMemory::Calloc(n / 8, 8));
        ASSERT_NE(p, nullptr);
        size_t nonzero = 0;
        for (size_t i = 0; i < n; ++i) nonzero += p[i] != 0;
        EXPECT_EQ(nonzero, 0u) << n;
        SdlMemory::Free(p);
    }
    // The product exceeds size_t, and the request below it leaves just 8 bytes to the limit, so a
    // larger header added unchecked would wrap round to a tiny size.
    EXPECT_EQ(SdlMemory::Calloc(SIZE_MAX / 4, 8), nullptr);
    EXPECT_EQ(SdlMemory::Malloc(SIZE_MAX - 8), nullptr);
}

TEST(SdlMemoryTest, OnlyLargeBlocksAskForHugePages) {
    void* large = SdlMemory::Malloc(SdlMemory::kLargeBlock * 6);
    void* small = SdlMemory::Malloc(64 * 1024);
    EXPECT_LT(reinterpret_cast<uintptr_t>(large) & (SdlMemory::kLargeBlock - 1), 64u)
        << "a large block starts just past its header on a 2 MiB boundary";
    EXPECT_TRUE(HugePagesAdvised(large));
    EXPECT_FALSE(HugePagesAdvised(small));
    SdlMemory::Free(large);
    SdlMemory::Free(small);
}

TEST(SdlMemoryTest, LargeBlocksFillWholeHugePages) {
    // From a skin page's size (under one huge page) to a UI page's (a tail past
    // whole huge pages): no part of the block is left to small pages.
    for (size_t size : {SdlMemory::kLargeBlock, size_t{1216552}, SdlMemory::kHugePage, size_t{13271080}}) {
        SCOPED_TRACE(size);
        void* block = SdlMemory::Malloc(size);
        ASSERT_NE(block, nullptr);
        MappingInfo info = MappingOf(block);
        EXPECT_TRUE(info.hugePages);
        EXPECT_EQ(info.bytes % SdlMemory::kHugePage, 0u) << info.bytes;
        EXPECT_GE(info.bytes, size);
        // A block of exactly one huge page plus its header needs two, which is within this bound
        // of three.
        EXPECT_LT(info.bytes, size + 2 * SdlMemory::kHugePage);
        SdlMemory::Free(block);
    }
}
