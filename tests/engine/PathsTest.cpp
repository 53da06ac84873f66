/*
 * Checks where the game keeps its files by changing environment variables, asking Paths for the
 * folders and, in the last test, starting the real program. The fixture saves the variables and
 * the single-folder setting, gives each test an empty scratch folder and restores everything
 * afterwards. Paths has to follow the variables as they stand at each call, since tests change
 * them between calls. Environment and setting belong to the whole process, so these tests cannot
 * share it with others running at the same time.
 */
#include "engine/device/Paths.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using engine::Paths;

namespace {

// Sets the variables the folders depend on for one test and puts everything back after.
class PathsTest : public ::testing::Test {
protected:
    // saved_ is filled in this order and read back by index, so the two must stay in step.
    static constexpr const char* kVars[] = {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME"};

    void SetUp() override {
        for (const char* v : kVars) {
            const char* value = std::getenv(v);
            // Unset and empty are kept apart, as they are different states to restore. The text is
            // copied because a later setenv may invalidate getenv's pointer.
            saved_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
        }
        savedFolder_ = Paths::SingleFolder();
        // A single folder would override the variables under test, as the end of the first test
        // shows.
        Paths::UseSingleFolder("");
        // The process number keeps test programs running side by side apart; the removal that
        // follows clears leftovers from an earlier process with the same number.
        dir_ = fs::temp_directory_path() / ("vorpane-paths-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        for (size_t i = 0; i < saved_.size(); ++i) Set(kVars[i], saved_[i]);
        Paths::UseSingleFolder(savedFolder_);
        fs::remove_all(dir_);
    }
    static void Set(const char* var, const std::optional<std::string>& value) {
        // The 1 lets setenv replace a value that is already there.
        if (value) ::setenv(var, value->c_str(), 1);
        else ::unsetenv(var);
    }
    fs::path dir_;

private:
    std::vector<std::optional<std::string>> saved_;
    std::string savedFolder_;
};

TEST_F(PathsTest, FoldersFollowTheXdgRulesAndNeverAPlaceOthersShare) {
    const std::string home = (dir_ / "home").string();
    const std::string xdg = (dir_ / "xdg").string();
    struct Case {
        const char* name;
        std::optional<std::string> home, dataHome, stateHome;
        std::string data, state;  // "" when the game must refuse to start
    };
    // With HOME usable, a relative "rel/data" is passed over and the data goes to
    // .local/share/vorpane under it. In the last row an absolute state folder does not help,
    // because the data still has no place to go.
    const std::vector<Case> cases = {
        {"home only", home, std::nullopt, std::nullopt, home + "/.local/share/vorpane", home + "/.local/state/vorpane"},
        {"absolute XDG values", home, xdg + "/d", xdg + "/s", xdg + "/d/vorpane", xdg + "/s/vorpane"},
        {"relative XDG values are ignored", home, "rel/data", "./state", home + "/.local/share/vorpane",
         home + "/.local/state/vorpane"},
        {"empty XDG values are ignored", home, "", "", home + "/.local/share/vorpane", home + "/.local/state/vorpane"},
        {"no HOME", std::nullopt, std::nullopt, std::nullopt, "", ""},
        {"an empty HOME", "", std::nullopt, std::nullopt, "", ""},
        {"a relative HOME", "somewhere", std::nullopt, std::nullopt, "", ""},
        {"no HOME and a relative XDG value", std::nullopt, "rel", xdg + "/s", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Set("HOME", c.home);
        Set("XDG_DATA_HOME", c.dataHome);
        Set("XDG_STATE_HOME", c.stateHome);
        // The configuration variable is set to an absolute path whenever the row gives a state
        // value, even a relative one.
        Set("XDG_CONFIG_HOME", c.stateHome ? std::optional<std::string>(xdg + "/c") : std::nullopt);
        std::string error;
        bool usable = Paths::Usable(error);
        if (c.data.empty()) {
            EXPECT_FALSE(usable);
            // The refusal has to name the option that gets the user past it.
            EXPECT_NE(error.find("--data-dir"), std::string::npos) << error;
            // Asking for the folder anyway must throw, not return a path relative to wherever the
            // game was started.
            EXPECT_THROW(Paths::DataDir(), std::runtime_error);
            continue;
        }
        EXPECT_TRUE(usable) << error;
        EXPECT_EQ(Paths::DataDir(), c.data);
        EXPECT_EQ(Paths::StateDir(), c.state);
    }
    // The command line's folder needs no home at all.
    Set("HOME", std::nullopt);
    // The given folder is used as it is, with no "vorpane" added, and serves data and
    // configuration alike.
    Paths::UseSingleFolder((dir_ / "one").string());
    std::string error;
    EXPECT_TRUE(Paths::Usable(error)) << error;
    EXPECT_EQ(Paths::DataDir(), (dir_ / "one").string());
    EXPECT_EQ(Paths::ConfigDir(), (dir_ / "one").string());
}

TEST_F(PathsTest, FoldersTheGameMakesAreItsUsersAlone) {
    ::setenv("HOME", (dir_ / "home").c_str(), 1);
    ::unsetenv("XDG_DATA_HOME");
    fs::create_directories(dir_ / "home");
    // Asking for the path also creates it. The test itself made only "home", so each folder
    // checked below was made by this call.
    std::string data = Paths::DataDir();
    for (const fs::path& made : {dir_ / "home/.local", dir_ / "home/.local/share", fs::path(data)}) {
        struct stat st {};
        ASSERT_EQ(::stat(made.c_str(), &st), 0) << made;
        // The mask drops the file type bits and leaves the permissions: everything for the owner,
        // nothing for group or others.
        EXPECT_EQ(st.st_mode & 0777, 0700u) << made;
    }
}

TEST_F(PathsTest, WithoutAUsableHomeTheGameRefusesToStartAndWritesNothing) {
    // Each string is placed among env's arguments: the first removes HOME, the second sets a
    // relative one.
    for (const char* home : {"-u HOME", "HOME=relative/home"}) {
        SCOPED_TRACE(home);
        // Both the working folder and TMPDIR are the scratch folder, so a stray file in either
        // would show in the emptiness check at the end. Errors are joined to the output because
        // popen reads only that.
        std::string cmd = "cd " + dir_.string() + " && env -u XDG_DATA_HOME -u XDG_CONFIG_HOME -u XDG_STATE_HOME " +
                          home + " TMPDIR=" + dir_.string() + " " + VORPANE_BINARY + " --headless 2>&1";
        std::string output;
        FILE* p = ::popen(cmd.c_str(), "r");
        ASSERT_NE(p, nullptr);
        char buf[512];
        while (std::fgets(buf, sizeof buf, p)) output += buf;
        int status = ::pclose(p);
        // Exit code 1 is the refusal. An end that is not a normal exit becomes -1, so it cannot
        // pass for one.
        EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 1) << output;
        EXPECT_NE(output.find("no usable home folder"), std::string::npos) << output;
        EXPECT_NE(output.find("--data-dir"), std::string::npos) << output;
        EXPECT_TRUE(fs::is_empty(dir_)) << "nothing made in the shared or the working folder";
    }
}

}  // namespace
