// The game binary as players and tools run it: scripts, exit codes, bad data.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

// What one run of the game left behind: its exit code and everything it printed. The tests below
// rely on four codes: 0 for a clean run, 1 for a failed script step or bad configuration at
// start-up, 2 for a command line or script refused before the run, 3 for a run that finished
// despite a broken asset.
struct Outcome {
    int code = -1;
    std::string output;
};

// Gives each test its own scratch directory and runs the real binary against it through a shell.
// The data directory inside it lives as long as the test, so several runs in one test share the
// saved profile and settings.
class CommandLineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name together keep tests apart when several test processes
        // run at once.
        dir = fs::temp_directory_path() / ("vorpane-cli-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A process that died before TearDown may have left a directory whose id has come round
        // again.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Replaces a file that already exists, which lets the loops below reuse one script path for
    // every case.
    void Write(const fs::path& p, const std::string& text) {
        fs::create_directories(p.parent_path());
        std::ofstream(p) << text;
    }
    // `env` is put before the binary as a shell assignment, such as VORPANE_ASSETS=/some/dir, so
    // it holds for this one command and does not leak into later runs. The shell splits `args` at
    // spaces, so a path passed in it must not contain any.
    Outcome Vorpane(const std::string& args, const std::string& env = "") {
        // Standard error is merged into standard output because popen reads only the latter, and
        // the tests search for messages from both.
        std::string cmd = env + " " + VORPANE_BINARY + std::string(" --headless --data-dir ") + (dir / "data").string() +
                          " " + args + " 2>&1";
        Outcome r;
        FILE* p = popen(cmd.c_str(), "r");
        // A line longer than the buffer arrives in pieces, which the appending joins again. The
        // loop reads up to end of file so that the child can't block on a full pipe while pclose
        // waits for it.
        std::array<char, 4096> buf{};
        while (fgets(buf.data(), buf.size(), p)) r.output += buf.data();
        int status = pclose(p);
        // The exit status is only meaningful after a normal exit. A crash fails the code checks
        // either way: it shows as -1 here, or as 128 plus the signal number when the shell
        // outlives the game.
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return r;
    }
    // The script is named s.txt, and the expected messages below count its lines from 1, as in
    // "s.txt:3".
    Outcome Script(const std::string& text) {
        Write(dir / "s.txt", text);
        return Vorpane("--script " + (dir / "s.txt").string());
    }
    fs::path dir;
};

TEST_F(CommandLineTest, LevelSevenLoadsItsLayoutAndShowsItsCounter) {
    fs::path shot = dir / "out.png";
    Outcome r = Script("play-level 7\nwait 0.5\nscreenshot " + shot.string() +
                   "\nexpect-label lblSliceCount Left Lines: 1\nexpect-scene GameScene\nquit\n");
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("InitLevelConfig:Vorpane/Prefabs/Levels/Level 07"), std::string::npos);
    // Only a floor on the file size: it catches a missing or nearly empty picture without tying
    // the test to exact pixels.
    EXPECT_GT(fs::file_size(shot), 10000u);
}

TEST_F(CommandLineTest, FailedExpectationsMakeTheExitCodeOne) {
    Outcome r = Script("play-level 2\nwait 0.2\nexpect-label lblSliceCount Left Lines: 9\nexpect-scene StartScene\n"
                   "expect-log no such line\ntap btnNowhere\nquit\n");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.output.find("s.txt:3"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("s.txt:6: tap: no active control named btnNowhere"), std::string::npos);
}

TEST_F(CommandLineTest, AScriptWithAnUnknownCommandDoesNotRun) {
    Outcome r = Script("wait 0.1\njump 3\n");
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.output.find("s.txt:2: unknown command \"jump\""), std::string::npos) << r.output;
    r = Script("draw-line 1 2 three 4\n");
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.output.find("is not a number"), std::string::npos);
}

// Each case breaks a table in a different way: syntax, the type of a field, the outermost value,
// and a rule on the content (a line with a single point). In the first, column 11 is the second
// comma of the pair.
TEST_F(CommandLineTest, BadTablesStopStartUpNamingTheFile) {
    struct Case {
        const char* file;
        const char* text;
        const char* says;
    };
    for (auto c : {Case{"SkinConfigs.json", "[{\"id\": 1,,}]", "SkinConfigs.json:1:11: invalid JSON"},
                   Case{"DailyBonusConfigs.json", "[{\"id\": \"one\"}]", "DailyBonusConfigs.json: record 1: \"id\" must be an integer"},
                   Case{"StoreConfigs.json", "{\"id\": 1}", "StoreConfigs.json: must be a JSON array"},
                   Case{"LevelConfigs.json", "[{\"id\":1,\"lineHints\":[{\"points\":[{\"x\":1,\"y\":1}]}]}]",
                        "a line needs a start and an end point"}}) {
        fs::path overlay = dir / "overlay";
        // Without this, the bad table of the case before would still be there and could be
        // reported in place of this one.
        fs::remove_all(overlay);
        Write(overlay / "Vorpane/Config" / c.file, c.text);
        Outcome r = Vorpane("", "VORPANE_ASSETS=" + overlay.string());
        EXPECT_EQ(r.code, 1) << c.file << "\n" << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
        // The log line of the first frame serves as the sign that the game got past start-up.
        EXPECT_EQ(r.output.find("first frame"), std::string::npos) << "the game must not start";
    }
    // A malformed settings file is named too.
    fs::path overlay = dir / "overlay2";
    Write(overlay / "Vorpane/Config/AppSettings.json", "{\"sdkKey\": 5}");
    Outcome r = Vorpane("", "VORPANE_ASSETS=" + overlay.string());
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.output.find("AppSettings.json: \"sdkKey\" must be a string"), std::string::npos) << r.output;
}

// Broken outside text: start-up stops naming the file and the place, and the
// message never carries what the file holds (an SDK key or a server secret).
TEST_F(CommandLineTest, BrokenSettingsAndTablesAreNamedWithoutTheirContent) {
    struct Case {
        const char* file;
        // A std::string and not a char pointer: one case holds a zero byte, at which a C string
        // would end, and another is built at run time.
        std::string text;
        const char* says;
    };
    // The rest of a complete settings file, so that in the cases using it the key's value is the
    // only thing wrong.
    const std::string appTail = ", \"adUnits\": {\"interstitial\": \"i\", \"rewarded\": \"r\", \"banner\": \"b\"}, "
                                "\"crossHost\": \"h\", \"feedbackEmail\": \"e\"}";
    // Positions are line and column, both from 1. A stray key is reported at its last character:
    // the closing quote of "adUnits" is column 44. A number out of range is reported at its first:
    // 1e400 starts at column 52. Of 100000 brackets the 65th is refused, the first beyond 64
    // levels. 1e39 parses as JSON but exceeds a float, and 99999999999 exceeds a 32-bit integer,
    // so both fail later, as a record's field. The zero byte after an 11-character array is an
    // error at column 12.
    const Case cases[] = {
        {"AppSettings.json", "{\"sdkKey\": \"SECRET-sdk-0123456789", "AppSettings.json:1:"},
        {"AppSettings.json", "{\"sdkKey\": \"SECRET-sdk-0123456789\" \"adUnits\": {}}", "AppSettings.json:1:44: invalid JSON (syntax error)"},
        {"AppSettings.json", "{\"sdkKey\": \"SECRET-sdk\t0123456789\"" + appTail, "invalid JSON (syntax error at sdkKey)"},
        {"AppSettings.json", "{\"sdkKey\": SECRET-sdk-0123456789" + appTail, "AppSettings.json:1:12: invalid JSON"},
        {"ServerConfigs.json", "{\"debug\": {\"url\": \"u\",\n \"secret\": \"SECRET-server-42\"\n \"port\": 1}}",
         "ServerConfigs.json:3:7: invalid JSON (syntax error at debug)"},
        {"ServerConfigs.json", "{\"release\": {\"secret\": \"SECRET-server-42\", \"port\": 1e400}}",
         "ServerConfigs.json:1:52: invalid JSON (a number out of range at release.port)"},
        {"LevelConfigs.json", "[{\"id\": 1},\n {\"id\": 1e400}]", "LevelConfigs.json:2:9: invalid JSON (a number out of range at [1].id)"},
        {"StoreConfigs.json", "[{\"id\": 1, \"price\": 1e39}]", "StoreConfigs.json: record 1: \"price\" must be a number"},
        {"SkinConfigs.json", "[{\"id\": 99999999999}]", "SkinConfigs.json: record 1: \"id\" must be an integer"},
        {"StoreConfigs.json", std::string(100000, '[') + std::string(100000, ']'),
         "StoreConfigs.json:1:65: invalid JSON (nested deeper than 64 levels"},
        {"ElementConfigs.json", "[{\"id\": 1}]\0{\"x\": \"SECRET\"}"s, "ElementConfigs.json:1:12: invalid JSON (syntax error)"},
    };
    int n = 0;
    for (const Case& c : cases) {
        // A fresh directory for each case, so that no earlier broken file is in the way.
        fs::path overlay = dir / ("overlay" + std::to_string(n++));
        Write(overlay / "Vorpane/Config" / c.file, c.text);
        Outcome r = Vorpane("", "VORPANE_ASSETS=" + overlay.string());
        EXPECT_EQ(r.code, 1) << c.file << "\n" << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
        // The planted values carry this word, so a message that quotes any part of the file
        // containing it fails here.
        EXPECT_EQ(r.output.find("SECRET"), std::string::npos) << r.output;
        EXPECT_EQ(r.output.find("first frame"), std::string::npos) << "the game must not start";
    }
}

// Nesting that once overflowed the stack: a layout is refused and the game
// plays on; remote values are ignored and the game starts, every time.
TEST_F(CommandLineTest, DeeplyNestedFilesAreRefusedNotFollowed) {
    fs::path overlay = dir / "overlay";
    std::string deepLayout;
    // Every level opens an object and an array, and the second loop closes as many. The text is
    // therefore well-formed JSON, and its depth is the only reason to refuse it.
    for (int i = 0; i < 200000; ++i) deepLayout += "{\"name\": \"n\", \"children\": [";
    deepLayout += "{}";
    for (int i = 0; i < 200000; ++i) deepLayout += "]}";
    Write(overlay / "Vorpane/Prefabs/Levels/Level 07.json", deepLayout);
    Write(dir / "s.txt", "play-level 7\nwait 0.2\nquit\n");
    Outcome r = Vorpane("--script " + (dir / "s.txt").string(), "VORPANE_ASSETS=" + overlay.string());
    EXPECT_EQ(r.code, 3) << r.output;  // it played on, and says a shipped asset is broken
    EXPECT_NE(r.output.find("Level 07.json:1:"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("nested deeper than"), std::string::npos) << r.output;

    Write(dir / "data/remote_config.json", "{\"a\": " + std::string(60000, '[') + std::string(60000, ']') + "}");
    Write(dir / "s.txt", "wait 0.5\nquit\n");
    // The second run starts from whatever the first left in the data directory, so the refusal
    // must not depend on a first start. The code is 0 here, unlike the 3 above, because the bad
    // file is not one of the game's assets.
    for (int run = 0; run < 2; ++run) {
        r = Vorpane("--script " + (dir / "s.txt").string());
        EXPECT_EQ(r.code, 0) << r.output;
        EXPECT_NE(r.output.find("remote_config.json:1:"), std::string::npos) << r.output;
        EXPECT_NE(r.output.find("first frame"), std::string::npos) << r.output;
    }

    // Too large to read at all: refused by size, whatever it holds.
    Write(dir / "data/remote_config.json", "{\"lv\": \"" + std::string(17u << 20, 'x') + "\"}");
    // The value alone is 17 * 1048576 = 17825792 bytes, above the limit of 16777216. Failure
    // messages are cut to 2000 characters in case the output does contain it.
    r = Vorpane("--script " + (dir / "s.txt").string());
    EXPECT_EQ(r.code, 0) << r.output.substr(0, 2000);
    EXPECT_NE(r.output.find("remote_config.json: larger than 16777216 bytes"), std::string::npos) << r.output.substr(0, 2000);
    EXPECT_EQ(r.output.find("xxxx"), std::string::npos);
}

// Counts overlapping matches too, since the search resumes one character on: "aa" is found twice
// in "aaa".
int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// Reads bytes unchanged, so two results can be compared exactly. A file that can't be opened gives
// an empty string, which is why callers assert that what they read is not empty before relying on
// it.
std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs twice on one data directory: first with the normal assets to create a profile, then with
// the fixture's broken prefab. The second run must report the fault, reach the normal quit and
// still write its picture.
TEST_F(CommandLineTest, ABrokenPrefabIsReportedOnceAndTheSessionGoesOnToItsEnd) {
    const std::string fixture = std::string(VORPANE_SOURCE_DIR) + "/tests/fixtures/broken-prefab";
    ASSERT_EQ(Script("play-level 3\nwait 0.2\nquit\n").code, 0);  // a player with a saved profile
    const std::string profile = Slurp(dir / "data/prefs.db");
    ASSERT_FALSE(profile.empty());
    fs::path shot = dir / "shot.png";
    Outcome r = Vorpane("--script " + fixture + "/session.txt --screenshot " + shot.string(), "VORPANE_ASSETS=" + fixture);
    EXPECT_EQ(r.code, 3) << r.output;  // 1 would mean an expectation of the session failed
    // Exactly one, so a fault logged again at each use of the prefab would fail the test.
    EXPECT_EQ(Count(r.output, "[error]"), 1) << r.output;
    EXPECT_NE(r.output.find("Prefabs/Game/SliceLine.json:10:7: invalid JSON"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("OnApplicationQuit"), std::string::npos);
    ASSERT_TRUE(fs::exists(shot));
    EXPECT_GT(fs::file_size(shot), 10000u);
    // The whole file is compared, so a session with a broken asset must leave the saved profile
    // byte for byte as it was.
    EXPECT_EQ(Slurp(dir / "data/prefs.db"), profile);
}

// Each script contains expectations of its own about how the game recovers. Code 3 therefore
// proves two things: the fault was noticed, and none of those expectations failed, which would
// have given 1.
TEST_F(CommandLineTest, EveryBrokenScreenPartEndsTheRunWithTheAssetErrorCode) {
    struct Case {
        const char* asset;  // cut to half its length
        const char* script;
        const char* says;
    };
    const Case cases[] = {
        // A tile of the level list: the list screen stays, with a notice.
        {"Prefabs/UI/LevelItem.json", "load-scene LevelScene\nwait 0.1\nexpect-scene LevelScene\n"
                                      "expect-dialog NoticeComponent\nquit\n",
         "VorpaneLevelScene.Start on"},
        // A whole screen: back to the one before.
        {"Scenes/LevelScene.json", "load-scene StartScene\nwait 0.1\nload-scene LevelScene\nwait 0.1\n"
                                   "expect-scene StartScene\nquit\n",
         "scene LevelScene not loaded: "},
        // The notice that tells of a fault is broken too: still no crash.
        {"Prefabs/NoticeView.json", "play-level 3\nwait 0.2\nshow-notice yes hello\nwait 0.1\nexpect-scene GameScene\nquit\n",
         "NoticeView.json"},
        // The win dialog: the win still pays and goes on to the next level.
        {"Prefabs/SuccessView.json", "reach-level 7\nplay-level 7\nwait 0.3\ndraw-line 0.44 -4.37 -1.51 4.36 0.3\n"
                                     "wait 2.5\nexpect-label lblLevel Level 8\nquit\n",
         "win dialog not shown"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asset);
        fs::path overlay = dir / "overlay";
        fs::remove_all(overlay);
        // Starts from the shipped asset, so the case keeps up with changes to it; the assertion
        // catches an asset that was moved or renamed.
        std::string text = Slurp(fs::path(VORPANE_SOURCE_DIR) / "assets/Vorpane" / c.asset);
        ASSERT_FALSE(text.empty());
        // The first half of a JSON object lacks its closing brace, so parsing is sure to fail
        // wherever the cut falls.
        Write(overlay / "Vorpane" / c.asset, text.substr(0, text.size() / 2));
        Write(dir / "s.txt", c.script);
        Outcome r = Vorpane("--script " + (dir / "s.txt").string(), "VORPANE_ASSETS=" + overlay.string());
        EXPECT_EQ(r.code, 3) << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
        EXPECT_NE(r.output.find(std::string(c.asset) + ":"), std::string::npos) << "the line names the file";
        EXPECT_NE(r.output.find("OnApplicationQuit"), std::string::npos);
    }
}

// Separates what is checked while the script is read (code 2) from what is known only once the
// command runs (code 1). Level 10000 is refused at once, level 121 only when the loaded list turns
// out to end at 120.
TEST_F(CommandLineTest, ScriptArgumentsAreCheckedBeforeTheRun) {
    struct Case {
        const char* script;
        int code;
        const char* says;  // in the output; "" for none
    };
    // The C library's strtod would accept "0x10", "nan" and "inf"; these cases hold the script
    // reader to plain finite decimals. The bounds themselves are allowed, as the last case shows
    // with a wait of 3600 and level 120.
    const Case cases[] = {
        {"wait 40000000\n", 2, "s.txt:1: wait: 40000000 is out of range (0 to 3600 seconds)"},
        {"wait 0.1\nwait -1\n", 2, "s.txt:2: wait: -1 is out of range"},
        {"wait 5x\n", 2, "s.txt:1: wait: \"5x\" is not a number"},
        {"wait 0x10\n", 2, "\"0x10\" is not a number"},
        {"wait nan\n", 2, "\"nan\" is not a number"},
        {"wait 1e400\n", 2, "\"1e400\" is not a number"},
        {"touch-down 1 inf\n", 2, "\"inf\" is not a number"},
        {"draw-line 0 0 1 1 99999\n", 2, "s.txt:1: draw-line: 99999 is out of range"},
        {"advance-clock 1e300\n", 2, "advance-clock: 1e300 is out of range"},
        {"play-level 5x\n", 2, "s.txt:1: play-level: needs one level number from 1 to 9999"},
        {"play-level 5.0\n", 2, "play-level: needs one level number"},
        {"play-level 0\n", 2, "play-level: needs one level number"},
        {"play-level 10000\n", 2, "play-level: needs one level number"},
        // A level the list may yet hold passes the check; when it runs, the list decides.
        {"play-level 121\n", 1, "s.txt:1: play-level: needs one level number from 1 to 120"},
        {"play-level 99999999999999999999\n", 2, "play-level: needs one level number"},
        {"reach-level 3 4\n", 2, "reach-level: needs one level number"},
        // What is in range runs; a wait too short for a frame still lasts one.
        {"wait 1e-45\nwait 3600\nplay-level 120\nwait 0.1\nexpect-scene GameScene\nquit\n", 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        Outcome r = Script(c.script);
        EXPECT_EQ(r.code, c.code) << r.output;
        // An empty `says` is found in any output, so for those cases the exit code is the whole
        // check.
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
        // Limited to code 2, because a level missing from the list is discovered after the game
        // has started.
        if (c.code == 2) EXPECT_EQ(r.output.find("first frame"), std::string::npos) << "the game must not start";
    }
    // A folder is no script.
    Outcome r = Vorpane("--script " + dir.string());
    // The path exists but can't be read as a script, so it gets the code of a bad command line and
    // not that of a failed run.
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.output.find("not a script file"), std::string::npos) << r.output;
}

TEST_F(CommandLineTest, AnOutputSizeIsTwoWholeNumbersOfPixels) {
    // Trailing text, a missing side, zero, a negative number and an oversized one. All must give
    // the same hint, so a parser that stops at the first odd character and keeps what it has would
    // fail.
    for (const char* bad : {"720x1280x", "720x1280junk", "720", "0x100", "-5x10", "99999x10", "720x", "x1280"}) {
        Outcome r = Vorpane(std::string("--size ") + bad);
        EXPECT_EQ(r.code, 2) << bad << "\n" << r.output;
        EXPECT_NE(r.output.find("--size must look like 720x1280"), std::string::npos) << bad;
    }
    fs::path shot = dir / "small.png";
    // No script is given, so the run has to end by itself once the picture is taken; otherwise
    // reading its output would never finish.
    Outcome r = Vorpane("--size 90x160 --screenshot " + shot.string());
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_TRUE(fs::exists(shot));
}

TEST_F(CommandLineTest, VersionAndHelp) {
    Outcome r = Vorpane("--version");
    EXPECT_EQ(r.code, 0);
    // Only the name and the space after it are matched, so a new version number doesn't break the
    // test.
    EXPECT_NE(r.output.find("vorpane "), std::string::npos);
    r = Vorpane("--help");
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.output.find("--script"), std::string::npos);
}

// Covers the advert options on the command line and the script commands that drive a simulated
// advert. Malformed input gives code 2 before the run, while a command that is well formed but
// impossible at that moment gives 1.
TEST_F(CommandLineTest, AdvertSettingsAndCommands) {
    struct Case {
        const char* ads;
        const char* script;
        int code;
        const char* says;
    };
    const Case cases[] = {
        {"--ads rewardedFill=2", "quit\n", 2, "--ads rewardedFill=2: rewardedFill must be a number from 0 to 1"},
        {"--ads loadSeconds", "quit\n", 2, "looks like KEY=VALUE"},
        {"--ads nope=1", "quit\n", 2, "unknown advert network setting \"nope\""},
        {"", "expect-ad video\n", 2, "s.txt:1: expect-ad: expect-ad interstitial|rewarded|banner|none"},
        {"", "ad-close now\n", 2, "s.txt:1: ad-close: takes no arguments"},
        {"", "wait 0.1\nad-close\nquit\n", 1, "s.txt:2: ad-close: no full-screen advert is on screen"},
        {"--ads interstitialCloseSeconds=5", "ad-show interstitial\nwait 1\nad-close\nexpect-ad interstitial\nquit\n", 1,
         "s.txt:3: ad-close: the advert cannot be closed yet"},
        {"--ads interstitialCloseSeconds=5", "ad-show interstitial\nad-close-when-allowed\nexpect-ad none\nquit\n", 0,
         "ad network: closed interstitial"},
        {"--ads showRaises=interstitial",
         "ad-show interstitial\nwait 0.1\nexpect-ad none\nexpect-log analytics design:Error:UserQuitBeforeEndingAd\nquit\n", 0,
         ""},
        {"--ads rewardedSeconds=2 --ads displayFailureRate=1", "ad-show rewarded\nwait 0.1\nexpect-ad none\nquit\n", 0,
         "ad-show: rewarded false"},
        {"--ads rewardedSeconds=2", "ad-show rewarded\nad-watch\nexpect-ad none\nquit\n", 0, "ad-show: rewarded true"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.ads) + " / " + c.script);
        Write(dir / "s.txt", c.script);
        Outcome r = Vorpane(std::string(c.ads) + " --script " + (dir / "s.txt").string());
        EXPECT_EQ(r.code, c.code) << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
    }
}

}  // namespace

namespace {

// Counts occurrences, not lines, so the result equals the number of records only while `part`
// appears at most once in each.
int LinesWith(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST_F(CommandLineTest, TheDebugBuildIsASettingOrAnOptionAndOffByDefault) {
    std::ifstream shippedFile(std::string(VORPANE_SOURCE_DIR) + "/assets/Vorpane/Config/AppSettings.json");
    const std::string shipped{std::istreambuf_iterator<char>(shippedFile), {}};
    // Guards the replacement below: if the text were not found, replace would get an invalid
    // position and throw.
    ASSERT_NE(shipped.find("\"IsDebug\": false"), std::string::npos);
    auto settingsWith = [&](const std::string& value) {
        std::string text = shipped;
        // 16 is the length of the text replaced, "IsDebug": false with its quotes and space, so
        // only this setting changes and the rest of the file stays valid.
        text.replace(text.find("\"IsDebug\": false"), 16, "\"IsDebug\": " + value);
        return text;
    };
    struct Case {
        const char* name;
        const char* args;
        std::string settings;  // empty: the shipped file
        int code;
        bool adapterLines;
    };
    // The option can only switch debugging on: it wins over a file that says false. The last case
    // has a string where a boolean belongs, and start-up refuses it.
    const Case cases[] = {
        {"shipped", "", "", 0, false},
        {"--debug", "--debug", "", 0, true},
        {"set in the file", "", settingsWith("true"), 0, true},
        {"the file says no, the option yes", "--debug", settingsWith("false"), 0, true},
        {"not a switch", "", settingsWith("\"yes\""), 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The data directory outlives each case, so a settings file left there would override the
        // shipped one in the next.
        fs::remove(dir / "data" / "AppSettings.json");
        if (!c.settings.empty()) Write(dir / "data" / "AppSettings.json", c.settings);
        Write(dir / "s.txt", "wait 1.5\nquit\n");
        Outcome r = Vorpane(std::string(c.args) + " --script " + (dir / "s.txt").string());
        EXPECT_EQ(r.code, c.code) << r.output;
        // Compares two booleans, so the adapter's line must be present in a debug run and absent
        // otherwise. The script waits 1.5 seconds to give the advert time to load.
        EXPECT_EQ(r.output.find("MaxAdsManager:OnInterstitialLoadedEvent") != std::string::npos, c.adapterLines) << r.output;
        if (c.code == 1) EXPECT_NE(r.output.find("AppSettings.json: \"IsDebug\" must be true or false"), std::string::npos);
    }
}

// The option wins over the settings file, and the file over the shipped default. A bad name gives
// code 2 on the command line but 1 in the file, and names are case-sensitive: "local" is refused
// where "Local" works.
TEST_F(CommandLineTest, TheGameServerIsASettingOrAnOptionAndReleaseByDefault) {
    std::ifstream shippedFile(std::string(VORPANE_SOURCE_DIR) + "/assets/Vorpane/Config/AppSettings.json");
    const std::string shipped{std::istreambuf_iterator<char>(shippedFile), {}};
    ASSERT_NE(shipped.find("\"server\": \"Release\""), std::string::npos);
    auto settingsWith = [&](const std::string& value) {
        std::string text = shipped;
        // 19 characters cover the shipped key and value; the assertion above makes sure they are
        // there to be found.
        text.replace(text.find("\"server\": \"Release\""), 19, "\"server\": " + value);
        return text;
    };
    struct Case {
        const char* args;
        std::string settings;  // empty: the shipped file
        int code;
        const char* line;
    };
    const Case cases[] = {
        {"", "", 0, "game server: https://api.vorpane.example:443"},
        {"--server Local", "", 0, "game server: https://127.0.0.1:8443"},
        {"", settingsWith("\"Local\""), 0, "game server: https://127.0.0.1:8443"},
        {"--server Release", settingsWith("\"Local\""), 0, "game server: https://api.vorpane.example:443"},
        {"--server local", "", 2, "--server must be Release, Debug, Local or LocalProd"},
        {"", settingsWith("\"Mars\""), 1, "AppSettings.json: \"server\" must be Release, Debug, Local or LocalProd"},
        {"", settingsWith("3"), 1, "AppSettings.json: \"server\" must be a string"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.args) + " " + c.settings.substr(0, 0));
        fs::remove(dir / "data" / "AppSettings.json");
        if (!c.settings.empty()) Write(dir / "data" / "AppSettings.json", c.settings);
        Write(dir / "s.txt", "wait 0.1\nquit\n");
        Outcome r = Vorpane(std::string(c.args) + " --script " + (dir / "s.txt").string());
        EXPECT_EQ(r.code, c.code) << r.output;
        EXPECT_NE(r.output.find(c.line), std::string::npos) << r.output;
    }
}

// The app shell's analytics in a real run: the login at start-up, the game
// entered once, and the play count flushed by the first pause only.
TEST_F(CommandLineTest, StartUpAndPausesReachTheAnalyticsFile) {
    // Two pauses with one resume between them, so that the second pause would show up as a further
    // play count record if the counter weren't emptied by the first.
    Outcome r = Script("wait 2\npause\nwait 0.1\nresume\npause\nexpect-log RequestServerCfg\nquit\n");
    ASSERT_EQ(r.code, 0) << r.output;
    std::ifstream in(dir / "data" / "analytics.jsonl");
    const std::string records{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(LinesWith(records, "\"type\":\"login\""), 1) << records;
    EXPECT_EQ(LinesWith(records, R"("name":"Common_EnterGame","values":{"name":"Vorpane"})"), 1) << records;
    EXPECT_EQ(LinesWith(records, R"("name":"Common_PlayCount","values":{"count":"1"})"), 1) << records;
    // The check above matches only a count of "1"; this one matches the name alone, so a second
    // record with another count, such as "0", fails too.
    EXPECT_EQ(LinesWith(records, "Common_PlayCount"), 1) << "nothing entered since the first flush";
    // Compares positions in the file, so the login has to be recorded ahead of entering the game.
    EXPECT_LT(records.find("\"type\":\"login\""), records.find("Common_EnterGame"));
}

}  // namespace
