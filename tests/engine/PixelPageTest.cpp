/*
 * Writes pictures and indexes into a scratch folder and reads them back, for pixel pages, atlas
 * indexes and PNG files. Pattern supplies pixels whose values follow from their position, and
 * Bytes makes an image comparable as a whole. Good input must return what went in. Bad input must
 * throw AssetError with the file's path in its text, so those tests catch the exception themselves
 * and count a normal return as a failure.
 */
#include "engine/json/Json.h"
#include "engine/resources/AtlasIndex.h"
#include "engine/resources/PixelPage.h"
#include "engine/resources/PngFile.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using engine::AssetError;
using engine::PixelImage;
using engine::PixelPage;

namespace {

// Every pixel different, so a swapped row, band or channel shows.
PixelImage Pattern(int w, int h) {
    PixelImage img;
    img.width = w;
    img.height = h;
    img.pixels.reset(new uint8_t[img.Bytes()]);
    // The bytes run 0, 7, 14, 21, 28, then 36: i / 5 adds an extra step every fifth byte, and the
    // cast keeps the low eight bits.
    for (size_t i = 0; i < img.Bytes(); ++i) img.pixels[i] = static_cast<uint8_t>(i * 7 + i / 5);
    return img;
}

// The length comes from the image itself, so two images of different sizes compare unequal instead
// of being read past their end.
std::vector<uint8_t> Bytes(const PixelImage& img) { return {img.pixels.get(), img.pixels.get() + img.Bytes()}; }

}  // namespace

TEST(PixelPageTest, PixelsComeBackAsWrittenWholeAndInBands) {
    TempDataFolder scratch;
    PixelImage img = Pattern(37, 29);
    std::string file = scratch.Write("p.pix", PixelPage::Encode(img));

    PixelImage back = PixelPage::Read(file);
    EXPECT_EQ(back.width, 37);
    EXPECT_EQ(back.height, 29);
    EXPECT_EQ(Bytes(back), Bytes(img));

    // One row at a time, bands that leave a remainder (29 = 7 * 4 + 1), the exact height, and a
    // band larger than the picture.
    for (int band : {1, 4, 29, 100}) {
        std::vector<uint8_t> joined;
        int nextRow = 0;
        PixelPage(file).ReadRows(band, [&](const uint8_t* rows, int first, int count) {
            // Bands must arrive in order with no gap or overlap, each starting where the last one
            // ended.
            EXPECT_EQ(first, nextRow) << "band " << band;
            EXPECT_LE(count, band);
            // Rows within a band are taken as packed, 148 bytes each, and are copied here because
            // the pointer is not used after the callback.
            joined.insert(joined.end(), rows, rows + static_cast<size_t>(count) * 37 * 4);
            nextRow = first + count;
        });
        EXPECT_EQ(nextRow, 29) << "band " << band;
        EXPECT_EQ(joined, Bytes(img)) << "band " << band;
    }

    // Into a target whose rows are further apart: the gaps are left alone.
    const int pitch = 37 * 4 + 12;
    // Each target row is 160 bytes: 148 of pixels, then 12 that must still hold the 0xAB filler
    // afterwards.
    std::vector<uint8_t> target(static_cast<size_t>(pitch) * 29, 0xAB);
    PixelPage(file).ReadInto(target.data(), pitch);
    for (int y = 0; y < 29; ++y) {
        const uint8_t* row = target.data() + static_cast<size_t>(y) * pitch;
        EXPECT_TRUE(std::equal(row, row + 37 * 4, img.pixels.get() + static_cast<size_t>(y) * 37 * 4)) << "row " << y;
        EXPECT_TRUE(std::all_of(row + 37 * 4, row + pitch, [](uint8_t b) { return b == 0xAB; })) << "row " << y;
    }
    // A pitch of 144 bytes is one pixel short of a row, so each row would run into the next.
    EXPECT_THROW(PixelPage(file).ReadInto(target.data(), 37 * 4 - 4), AssetError);
}

TEST(PixelPageTest, BrokenPagesAreRefusedWithTheFileAndTheFault) {
    const std::string good = PixelPage::Encode(Pattern(8, 6));
    // Works on a fresh copy of the good page each time, so one case's change never reaches
    // another.
    auto with = [&](size_t at, char byte) {
        std::string s = good;
        s[at] = byte;
        return s;
    };
    struct Case {
        const char* label;
        std::string bytes;
        const char* message;
    };
    // The offsets follow the page's 16-byte header: width at byte 8 and height at byte 12, low
    // byte first. Setting byte 12 to 5 or 7 therefore changes the height from 6 to that number,
    // and the unchanged pixel data no longer fits it. The XOR with 0x55 makes sure the pixel byte
    // really differs, whatever it held.
    const Case cases[] = {
        {"empty file", "", "not a pixel page"},
        {"a PNG", std::string("\x89PNG\r\n\x1a\n", 8) + std::string(20, '\0'), "not a pixel page"},
        {"newer version", with(4, 2), "unknown version or layout"},
        {"other layout", with(5, 7), "unknown version or layout"},
        {"no width", with(8, 0), "out of range"},
        {"too tall", with(14, 1), "out of range"},  // 6 + 65536 rows
        {"header only", good.substr(0, 16), "does not hold exactly 8 x 6 pixels"},
        {"cut short", good.substr(0, good.size() - 30), "8 x 6"},
        {"header says fewer rows", with(12, 5), "8 x 5"},
        {"header says more rows", with(12, 7), "8 x 7"},
        {"pixels changed", with(good.size() - 12, good[good.size() - 12] ^ 0x55), "damaged pixel data"},
        {"bytes after the pixels", good + "extra", "does not hold exactly"},
    };
    TempDataFolder scratch;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::string file = scratch.Write("bad.pix", c.bytes);
        try {
            PixelPage::Read(file);
            ADD_FAILURE() << "read without complaint";
        } catch (const AssetError& e) {
            EXPECT_NE(std::string(e.what()).find(file), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(PixelPage::Read(scratch.Write("missing/none.pix", "")), AssetError);
}

TEST(AtlasIndexTest, BadIndexesNameTheFileAndTheFault) {
    // A sound frame shared by the page-name cases, so the name is the only thing wrong there; the
    // good index at the end uses it too.
    const std::string frame = R"("f": {"page": 0, "x": 2, "y": 2, "w": 4, "h": 4})";
    struct Case {
        const char* label;
        std::string json;
        const char* message;
    };
    const Case cases[] = {
        {"page outside the folder", R"({"pages": ["../x.pix"], "frames": {)" + frame + "}}", "is not a file name"},
        {"page in a subfolder", R"({"pages": ["a/x.pix"], "frames": {)" + frame + "}}", "is not a file name"},
        {"frame on a missing page", R"({"pages": ["x.pix"], "frames": {"f": {"page": 1, "x": 0, "y": 0, "w": 4, "h": 4}}})",
         "frame f has no page"},
        {"empty frame", R"({"pages": ["x.pix"], "frames": {"f": {"page": 0, "x": 0, "y": 0, "w": 0, "h": 4}}})",
         "frame f has an empty"},
        {"no pages", R"({"frames": {}})", "pages"},
        {"not JSON", "{", "invalid JSON"},
    };
    TempDataFolder scratch;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::string file = scratch.Write("Atlas.json", c.json);
        try {
            engine::AtlasIndex::Read(file);
            ADD_FAILURE() << "read without complaint";
        } catch (const AssetError& e) {
            EXPECT_NE(std::string(e.what()).find(file), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    std::string file = scratch.Write("Atlas.json", R"({"pixelsPerUnit": 128, "pages": ["Atlas.pix"], "frames": {)" + frame + "}}");
    engine::AtlasIndex index = engine::AtlasIndex::Read(file);
    // Stops the test here on a wrong count, since the next line indexes the first page.
    ASSERT_EQ(index.pageFiles.size(), 1u);
    // Page names are resolved against the index file's own folder, not the working directory.
    EXPECT_EQ(fs::path(index.pageFiles[0]), fs::path(file).parent_path() / "Atlas.pix");
    EXPECT_EQ(index.pixelsPerUnit, 128.f);
    EXPECT_EQ(index.frames.at("f").w, 4);
}

TEST(PngFileTest, WrittenPixelsReadBackAndBadFilesAreNamed) {
    TempDataFolder scratch;
    PixelImage img = Pattern(13, 7);
    std::string file = scratch.Write("shot.png", "");
    std::string error;
    ASSERT_TRUE(engine::PngFile::Write(file, img.pixels.get(), 13, 7, 13 * 4, error)) << error;
    PixelImage back = engine::PngFile::Read(file);
    EXPECT_EQ(back.width, 13);
    EXPECT_EQ(back.height, 7);
    EXPECT_EQ(Bytes(back), Bytes(img));

    // The last one is a well-formed file of another format, so being a valid asset of some kind is
    // not enough.
    for (const std::string& bytes : {std::string(), std::string("not a picture"), PixelPage::Encode(img)}) {
        std::string bad = scratch.Write("bad.png", bytes);
        try {
            engine::PngFile::Read(bad);
            ADD_FAILURE() << "read without complaint";
        } catch (const AssetError& e) {
            EXPECT_NE(std::string(e.what()).find(bad), std::string::npos) << e.what();
        }
    }
    // The path runs through "x", which is a regular file, so nothing can be created beneath it.
    // Unlike Read, Write reports failure by returning false and filling in the error text.
    EXPECT_FALSE(engine::PngFile::Write(scratch.Write("x", "") + "/no/such/dir/shot.png", img.pixels.get(), 13, 7,
                                        13 * 4, error));
    EXPECT_FALSE(error.empty());
}
