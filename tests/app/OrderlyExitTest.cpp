// How a run ends: signals, a killed process, and the log file it leaves.
#include "support/ChildProcess.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Far longer than any test waits: the run ends only when it is stopped.
std::string LongScript(const std::string& first = "") {
    // The lines in `first` run ahead of the waits, so a test can bring the game into a level and
    // then hold it there.
    std::string s = first;
    for (int i = 0; i < 400; ++i) s += "wait 3600\n";
    return s;
}

int CountLines(const std::string& text, const std::string& containing) {
    int n = 0;
    // The search restarts one character past each hit, or it would find the same place for ever.
    // Occurrences are counted: a line holding the text twice adds two.
    size_t at = 0;
    while ((at = text.find(containing, at)) != std::string::npos) ++n, ++at;
    return n;
}

// Gives each test a folder of its own holding the script, the console output and the game's data
// folder. The child process writes there and the tests read the files back. Runs started within
// one test share the data folder, so a later run finds the log of the one before.
class OrderlyExitTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep tests running at the same time out of each
        // other's folders.
        dir = fs::temp_directory_path() / ("vorpane-exit-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so a run that ended early may have left a folder of this name.
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
    }
    void TearDown() override { fs::remove_all(dir); }

    std::unique_ptr<ChildProcess> Start(const std::string& script, const std::string& output = "out.txt") {
        // The temporary stream closes at the end of this statement, so the script is whole on disk
        // before the child starts.
        std::ofstream(dir / "s.txt") << script;
        return std::make_unique<ChildProcess>(
            std::vector<std::string>{VORPANE_BINARY, "--headless", "--data-dir", (dir / "data").string(), "--script",
                                     (dir / "s.txt").string()},
            (dir / output).string());
    }
    std::string Output(const std::string& name = "out.txt") { return ChildProcess::ReadAll((dir / name).string()); }
    std::string LogFile(const std::string& name = "vorpane.log") {
        return ChildProcess::ReadAll((dir / "data" / name).string());
    }
    fs::path dir;
};

TEST_F(OrderlyExitTest, SigintAndSigtermEndAHeadlessScriptInOrder) {
    for (int signo : {SIGINT, SIGTERM}) {
        SCOPED_TRACE("signal " + std::to_string(signo));
        auto run = Start(LongScript());
        ASSERT_TRUE(run->started());
        // The signal goes out only after the first frame is reported, so it meets a running script
        // and not a program still starting.
        ASSERT_TRUE(ChildProcess::WaitForText((dir / "out.txt").string(), "first frame", 30)) << Output();
        run->Signal(signo);
        // Generous: the point is that it ends, not how fast.
        auto code = run->WaitForExit(30);
        ASSERT_TRUE(code.has_value()) << "still running after the signal";
        // The shell's convention for a run ended by a signal: 130 for SIGINT (2), 143 for SIGTERM
        // (15).
        EXPECT_EQ(*code, 128 + signo);
        EXPECT_NE(Output().find("OnApplicationQuit"), std::string::npos) << Output();
        EXPECT_NE(LogFile().find("OnApplicationQuit"), std::string::npos);
    }
}

TEST_F(OrderlyExitTest, AKilledRunHasWrittenItsLinesToTheLogFile) {
    auto run = Start(LongScript("play-level 3\n"));
    ASSERT_TRUE(run->started());
    ASSERT_TRUE(ChildProcess::WaitForText((dir / "out.txt").string(), "InitLevelConfig", 30)) << Output();
    // At most a second of lines may be missing from the file.
    EXPECT_TRUE(ChildProcess::WaitForText((dir / "data/vorpane.log").string(), "InitLevelConfig", 2)) << LogFile();
    // SIGKILL can't be caught, so the run gets no chance to flush on its way out: the file holds
    // only what was written before.
    run->Signal(SIGKILL);
    ASSERT_EQ(run->WaitForExit(30), 128 + SIGKILL);
    // Read after the process has ended, so neither text grows while the counts are compared.
    std::string console = Output(), file = LogFile();
    // The console gets each line first: the kill may fall between the two writes of one.
    EXPECT_GE(CountLines(file, "[info]"), CountLines(console, "[info]") - 1) << file;
}

TEST_F(OrderlyExitTest, TheLogFileIsPrivateAndKeepsThePreviousRun) {
    // A failed expectation writes its text to the log: each run leaves its mark.
    ASSERT_EQ(Start("expect-log first-run-mark\n")->WaitForExit(60), 1);
    // The same data folder again: this start has to move the first run's log to vorpane.log.1 and
    // begin an empty one.
    ASSERT_EQ(Start("expect-log second-run-mark\n")->WaitForExit(60), 1);
    EXPECT_NE(LogFile("vorpane.log.1").find("first-run-mark"), std::string::npos);
    EXPECT_EQ(LogFile().find("first-run-mark"), std::string::npos);
    EXPECT_NE(LogFile().find("second-run-mark"), std::string::npos);
    for (const char* name : {"vorpane.log", "vorpane.log.1"}) {
        struct stat st {};
        ASSERT_EQ(::stat((dir / "data" / name).c_str(), &st), 0) << name;
        // The mask drops the file type bits; what is left must be reading and writing for the
        // owner alone.
        EXPECT_EQ(st.st_mode & 0777, 0600u) << name;
    }
}

TEST_F(OrderlyExitTest, ALinkInPlaceOfTheLogFileIsNotFollowed) {
    fs::path target = dir / "someone-elses-file";
    std::ofstream(target) << "keep me";
    fs::create_symlink(target, dir / "data/vorpane.log");
    // A log that can't be opened doesn't fail the run: it still ends with 0 and says why on the
    // console.
    ASSERT_EQ(Start("quit\n")->WaitForExit(60), 0) << Output();
    EXPECT_EQ(ChildProcess::ReadAll(target.string()), "keep me");
    EXPECT_NE(Output().find("log file not opened"), std::string::npos) << Output();
    EXPECT_NE(Output().find("symbolic link"), std::string::npos);
    // The link itself must stay too, neither replaced by a new file nor moved aside as a previous
    // log.
    EXPECT_TRUE(fs::is_symlink(dir / "data/vorpane.log"));
}

}  // namespace
