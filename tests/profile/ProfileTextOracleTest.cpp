#include "profile/fuzz/ProfileTextOracle.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

std::string Slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The fuzzer's seeds and every input it ever tripped over (fuzz/findings).
TEST(ProfileTextOracle, SeedsAndPastFindingsStillHold) {
    int files = 0;
    for (const char* sub : {"seeds", "findings"}) {
        auto dir = std::filesystem::path(GameHarness::SourceDir()) / "tests/profile/fuzz" / sub;
        if (!std::filesystem::is_directory(dir)) continue;
        for (auto& e : std::filesystem::directory_iterator(dir)) {
            ++files;
            EXPECT_EQ(CheckStoredProfileText(Slurp(e.path())), "") << e.path();
        }
    }
    EXPECT_GE(files, 3);
}

}  // namespace
