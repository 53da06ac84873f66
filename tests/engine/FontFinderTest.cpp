// The game's faces are found by family through fontconfig, wherever the
// system keeps them, and a family the system lacks is not stood in for.
#include "engine/render/FontFinder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(FontFinderTest, FamiliesAreFoundByNameAndOnlyByName) {
    struct Case {
        const char* family;
        bool bold;
        const char* fileName;  // "" when the family must not be found
    } cases[] = {
        {"DejaVu Sans", false, "DejaVuSans.ttf"},
        {"DejaVu Sans", true, "DejaVuSans-Bold.ttf"},
        {"dejavu sans", false, "DejaVuSans.ttf"},
        {"WenQuanYi Micro Hei", false, "wqy-microhei.ttc"},
        {"No Such Family At All", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.family);
        std::string file = engine::FontFinder::File(c.family, c.bold);
        EXPECT_EQ(std::filesystem::path(file).filename().string(), c.fileName);
        if (!file.empty()) EXPECT_TRUE(std::filesystem::is_regular_file(file));
    }
    EXPECT_FALSE(engine::FontFinder::AnySans(false).empty());
}

}  // namespace
