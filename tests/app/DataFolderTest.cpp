// The game program finds its data from where it is: moved away from the
// build tree without data it stops with a clear message, and --assets is
// read before the shipped data.
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>

namespace fs = std::filesystem;

namespace {

struct Outcome {
    int code = -1;
    std::string output;
};

Outcome Start(const fs::path& program, const fs::path& dataDir, const std::string& args) {
    std::string cmd = "env -u VORPANE_ASSETS " + program.string() + " --headless --data-dir " + dataDir.string() +
                      " " + args + " 2>&1";
    Outcome r;
    FILE* p = popen(cmd.c_str(), "r");
    std::array<char, 4096> buf{};
    while (fgets(buf.data(), buf.size(), p)) r.output += buf.data();
    int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// The game's program placed at `to`: a hard link where the file system allows, else a copy.
void PlaceProgram(const fs::path& to) {
    fs::create_directories(to.parent_path());
    std::error_code ec;
    fs::create_hard_link(VORPANE_BINARY, to, ec);
    if (ec) fs::copy_file(VORPANE_BINARY, to);
}

TEST(DataFolderTest, AProgramWithoutDataBesideItStopsNamingWhereItLooked) {
    TempDataFolder tmp;
    fs::path program = tmp.dir() / "prefix/bin/vorpane";
    PlaceProgram(program);
    Outcome r = Start(program, tmp.dir() / "data", "");
    EXPECT_EQ(r.code, 1) << r.output;
    EXPECT_NE(r.output.find("no game data in " + (tmp.dir() / "prefix/share/vorpane").string()), std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("--assets DIR"), std::string::npos) << r.output;
}

TEST(DataFolderTest, TheAssetsOptionIsReadBeforeTheShippedData) {
    TempDataFolder tmp;
    struct Case {
        std::string args;
        int code;
        std::string says;
    } cases[] = {
        {"--assets " + (tmp.dir() / "nowhere").string(), 2, "nowhere: no such folder"},
        // A broken table in the folder given wins over the shipped one.
        {"--assets " + (tmp.dir() / "overlay").string(), 1, "SkinConfigs.json:1:11: invalid JSON"},
        // A folder with nothing in it changes nothing.
        {"--assets " + (tmp.dir() / "empty").string(), 0, "first frame"},
    };
    fs::create_directories(tmp.dir() / "overlay/Vorpane/Config");
    fs::create_directories(tmp.dir() / "empty");
    std::ofstream(tmp.dir() / "overlay/Vorpane/Config/SkinConfigs.json") << "[{\"id\": 1,,}]";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        Outcome r = Start(VORPANE_BINARY, tmp.dir() / "data", c.args);
        EXPECT_EQ(r.code, c.code) << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
    }
}

}  // namespace
