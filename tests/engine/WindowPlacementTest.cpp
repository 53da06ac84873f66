// The window's remembered place: kept whole, a spoilt file ignored, and a
// place from another monitor set-up moved onto a display that exists now.
#include "engine/app/WindowPlacement.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <fstream>

using engine::WindowPlacement;

TEST(WindowPlacement, KeptWholeAndASpoiltFileIsIgnored) {
    TempDataFolder folder;
    std::string file = folder.File("window.json").string();
    EXPECT_FALSE(WindowPlacement::Read(file)) << "no file yet";
    // All five fields must come back as written; an absent file gives no placement rather than a
    // default one.
    WindowPlacement p{40, 30, 600, 1000, true};
    ASSERT_TRUE(p.Write(file));
    auto back = WindowPlacement::Read(file);
    ASSERT_TRUE(back);
    EXPECT_EQ(std::tie(back->x, back->y, back->width, back->height, back->fullscreen),
              std::tie(p.x, p.y, p.width, p.height, p.fullscreen));
    // Three texts are not a JSON object at all; the other three are, but hold a width that is
    // zero, a string, or 99999999999, which is too big for a 32-bit int.
    for (const char* text : {"", "{", "[1,2]", R"({"x":1,"y":2,"width":0,"height":5})",
                             R"({"x":1,"y":2,"width":"wide","height":5})", R"({"x":1,"y":2,"width":99999999999,"height":5})"}) {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // Read opens the file.
        std::ofstream(file, std::ios::trunc) << text;
        EXPECT_FALSE(WindowPlacement::Read(file)) << text;
    }
}

TEST(WindowPlacement, FitsTheDisplaysAttachedNow) {
    std::vector<WindowPlacement::Area> two = {{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
    struct Case {
        const char* name;
        WindowPlacement saved, fitted;
    } cases[] = {
        {"inside the first", {100, 50, 540, 960}, {100, 50, 540, 960}},
        {"on the second", {2000, 10, 540, 960}, {2000, 10, 540, 960}},
        {"hanging off the bottom", {100, 500, 540, 960}, {100, 120, 540, 960}},
        {"taller than its display", {2000, 0, 540, 1400}, {2000, 0, 540, 1024}},
        {"on a display now gone", {5000, 3000, 540, 960}, {1380, 120, 540, 960}},
    };
    // Worked cases: a bottom edge at 500 + 960 = 1460 passes 1080, so y becomes 1080 - 960 = 120.
    // The place at 5000, 3000 ends in the first display's far corner, x 1920 - 540 = 1380, not
    // centred.
    for (const Case& c : cases) {
        WindowPlacement got = c.saved.FittedTo(two);
        EXPECT_EQ(std::tie(got.x, got.y, got.width, got.height),
                  std::tie(c.fitted.x, c.fitted.y, c.fitted.width, c.fitted.height))
            << c.name;
    }
}
