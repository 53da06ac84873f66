// Where the game finds its data: the option and VORPANE_ASSETS first, then the
// installed layout beside the program, then a build tree's folder file.
#include "engine/resources/AssetLocator.h"

#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace fs = std::filesystem;
using engine::AssetLocator;

namespace {

class AssetLocatorTest : public ::testing::Test {
protected:
    TempDataFolder tmp;
    fs::path root = tmp.dir();

    void Dir(const std::string& rel) { fs::create_directories(root / rel); }
    void File(const std::string& rel, const std::string& text = "") {
        fs::create_directories((root / rel).parent_path());
        std::ofstream(root / rel) << text;
    }
    std::string At(const std::string& rel) { return (root / rel).lexically_normal().string(); }
};

TEST_F(AssetLocatorTest, FindsTheDataFromWhereTheProgramIs) {
    // An installed game.
    File("usr/bin/vorpane");
    Dir("usr/share/vorpane/Vorpane/Config");
    // A build tree: its file names the generated folder (relative) and the sources (absolute).
    Dir("src/assets/Vorpane");
    Dir("build/generated/Vorpane");
    File("build/vorpane-assets.txt", "generated\n# the sources\n" + At("src/assets") + "\n");
    // A build tree whose generated folder was never made.
    File("half/vorpane-assets.txt", "generated\n" + At("src/assets") + "\n");
    // A prefix that has the program but no data.
    File("opt/bin/vorpane");
    Dir("opt/share/vorpane");  // present but empty: not the game's data
    // Both layouts at once: the installed one wins.
    Dir("both/share/vorpane/Vorpane");
    File("both/bin/vorpane-assets.txt", "generated\n");
    Dir("both/bin/generated");

    const std::vector<std::string> buildTree = {At("build/generated"), At("src/assets")};
    struct Case {
        const char* name;
        std::string option, environment, executable;
        std::vector<std::string> dirs;
        bool shipped;
    } cases[] = {
        {"installed", "", "", "usr/bin/vorpane", {At("usr/share/vorpane")}, true},
        {"installed, option and variable first", At("mine"), At("env"), "usr/bin/vorpane",
         {At("mine"), At("env"), At("usr/share/vorpane")}, true},
        {"the game in the build tree", "", "", "build/apps/vorpane/vorpane", buildTree, true},
        {"the level checker in the build tree", "", "", "build/tools/vorpane-levelcheck", buildTree, true},
        {"a fuzz target two folders down", "", "", "build/tests/fuzz/fuzz-layout", buildTree, true},
        {"the build folder itself", "", "", "build/vorpane", buildTree, true},
        {"too deep below the build folder", "", "", "build/a/b/c/vorpane", {}, false},
        {"the variable over the build tree", "", At("env"), "build/apps/vorpane/vorpane",
         {At("env"), buildTree[0], buildTree[1]}, true},
        {"a half-made build tree", "", "", "half/apps/vorpane/vorpane", {}, false},
        {"no data beside the program", "", "", "opt/bin/vorpane", {}, false},
        {"no data, but an option", At("mine"), "", "opt/bin/vorpane", {At("mine")}, false},
        {"installed beats a build tree's file", "", "", "both/bin/vorpane", {At("both/share/vorpane")}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto found = AssetLocator::Find({c.option, c.environment, root / c.executable});
        EXPECT_EQ(found.dirs, c.dirs);
        EXPECT_EQ(found.shipped, c.shipped);
    }
    auto missing = AssetLocator::Find({"", "", root / "opt/bin/vorpane"});
    EXPECT_EQ(missing.lookedFor, At("opt/share/vorpane"));
}

TEST_F(AssetLocatorTest, TheRunningProgramIsKnown) {
    fs::path exe = AssetLocator::RunningExecutable();
    ASSERT_FALSE(exe.empty());
    EXPECT_TRUE(exe.is_absolute());
    EXPECT_TRUE(fs::is_regular_file(exe));
    // The tests themselves run from the build tree and find its data that way.
    auto found = AssetLocator::Find({"", "", exe});
    EXPECT_TRUE(found.shipped);
}

}  // namespace
