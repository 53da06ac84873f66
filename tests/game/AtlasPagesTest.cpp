/*
 * Checks that atlas pages are loaded lazily and one by one: drawing a level brings in just the
 * wolf and pig pages of the skins in use, and a damaged page costs only its own frames. The first
 * test plays a level and renders a frame before it looks at the loaded pages. The second writes a
 * small atlas of its own to a temporary folder and asks for its sprites directly. Both rely on the
 * shared Graphics object being reset before each test, since its list of pages outlives a level.
 */
#include "engine/log/Log.h"
#include "engine/render/Graphics.h"
#include "engine/render/Renderers.h"
#include "engine/resources/PixelPage.h"
#include "engine/resources/Resources.h"
#include "game/Actors.h"
#include "profile/PlayerMan.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Pages are made when a frame of theirs is first drawn; a fresh renderer
// starts with none.
class AtlasPagesTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Graphics::Get().ResizeOffscreen(720, 1280); }
    void TearDown() override { SetActorSkinLookup(nullptr); }
    // Sorted, so that the order in which pages happened to load cannot decide a comparison.
    static std::vector<std::string> Loaded() {
        auto pages = engine::Graphics::Get().LoadedPages();
        std::sort(pages.begin(), pages.end());
        return pages;
    }
    static std::vector<std::string> LoadedStartingWith(const std::string& prefix) {
        std::vector<std::string> out;
        for (auto& p : Loaded())
            if (p.rfind(prefix, 0) == 0) out.push_back(p);
        return out;
    }
    GameHarness h;
};

}  // namespace

TEST_F(AtlasPagesTest, ALevelLoadsThePagesOfTheSkinsInUseOnly) {
    struct Case {
        int wolf, pig;
    };
    for (Case c : {Case{1, 1}, Case{3, 7}, Case{18, 2}}) {
        SCOPED_TRACE("wolf " + std::to_string(c.wolf) + ", pig " + std::to_string(c.pig));
        // Resets the renderer again for each pair of skins; otherwise the pages of the round
        // before would still be listed.
        engine::Graphics::Get().ResizeOffscreen(720, 1280);
        SetActorSkinLookup([c](ItemType t) { return t == ItemType::EGG_SKIN ? c.pig : c.wolf; });
        h.PlayLevel(7);
        PlayerMan::Instance()->SetCurrentSkinId(c.pig, ItemType::EGG_SKIN, false);  // the house's
        h.RunFrames(1);  // the layout's actors start on the frame after it is built
        EXPECT_TRUE(Loaded().empty()) << "nothing is drawn headless until a frame is asked for";
        engine::RenderSystem::RenderFrame(false);
        // Compares the whole list, so a second wolf page would fail the test as surely as a
        // missing one.
        EXPECT_EQ(LoadedStartingWith("SquareUI_wolf_"),
                  std::vector<std::string>{"SquareUI_wolf_" + std::to_string(c.wolf) + ".pix"});
        EXPECT_EQ(LoadedStartingWith("SquareUI_pig_"),
                  std::vector<std::string>{"SquareUI_pig_" + std::to_string(c.pig) + ".pix"});
        EXPECT_EQ(LoadedStartingWith("SquareUI_editor"), std::vector<std::string>{});
        EXPECT_EQ(LoadedStartingWith("SkinsUI"), std::vector<std::string>{});
    }
}

TEST_F(AtlasPagesTest, ABrokenPageLosesItsOwnFramesOnly) {
    fs::path dir = fs::temp_directory_path() / ("vorpane-atlas-" + std::to_string(::getpid()));
    fs::create_directories(dir / "Probe");
    auto saved = engine::Resources::SearchDirs();
    // Puts the search folders back and deletes the temporary one when the test ends, even if an
    // ASSERT returns early.
    struct Restore {
        fs::path dir;
        std::vector<std::string> dirs;
        ~Restore() {
            engine::Resources::SetSearchDirs(dirs);
            fs::remove_all(dir);
        }
    } restore{dir, saved};
    engine::PixelImage img;
    img.width = img.height = 8;
    // The trailing brackets zero the pixels, so the encoded page does not depend on leftover
    // memory.
    img.pixels.reset(new uint8_t[img.Bytes()]());
    std::string good = engine::PixelPage::Encode(img);
    std::ofstream(dir / "Probe" / "Atlas.json") << R"({"pixelsPerUnit": 1, "pages": ["Atlas_a.pix", "Atlas_b.pix", "Atlas_c.pix"],
        "frames": {"a": {"page": 0, "x": 2, "y": 2, "w": 4, "h": 4},
                   "b": {"page": 1, "x": 2, "y": 2, "w": 4, "h": 4},
                   "c": {"page": 2, "x": 6, "y": 2, "w": 4, "h": 4}}})";
    std::ofstream(dir / "Probe" / "Atlas_a.pix", std::ios::binary) << good;
    // Frame b fits its page on paper, but the file is nine bytes short, so it is the page that
    // fails to load.
    std::ofstream(dir / "Probe" / "Atlas_b.pix", std::ios::binary) << good.substr(0, good.size() - 9);
    std::ofstream(dir / "Probe" / "Atlas_c.pix", std::ios::binary) << good;  // frame c reaches past its 8 columns
    engine::Resources::SetSearchDirs({dir.string()});
    engine::Log::ClearHistory();

    auto& g = engine::Graphics::Get();
    // The answer comes from the atlas description alone, which is why even a frame of a damaged
    // page counts as existing.
    EXPECT_TRUE(g.HasSprite("Probe/Atlas", "b"));
    EXPECT_TRUE(Loaded().empty()) << "asking whether a frame exists loads no page";
    EXPECT_EQ(g.GetSprite("Probe/Atlas", "b"), nullptr);
    EXPECT_TRUE(engine::Log::HasLineContaining("Atlas_b.pix"));
    EXPECT_EQ(g.GetSprite("Probe/Atlas", "c"), nullptr);
    EXPECT_TRUE(engine::Log::HasLineContaining("frame c lies outside it"));
    const engine::Sprite* a = g.GetSprite("Probe/Atlas", "a");
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a->texture, nullptr);
    // Page c is a full copy of page a's bytes, yet it is not listed, because its frame spans
    // columns 6 to 10 of 8.
    EXPECT_EQ(Loaded(), std::vector<std::string>{"Atlas_a.pix"});
}
