// What a headless run loads: the mixer, the secret service and OpenSSL's
// crypto library are loaded when first needed, so a run without a sound
// device, a session bus or a digest to take never maps them (nor the
// decoders, synthesizer and GIO they bring). Going to the background only
// schedules the reminders: GIO waits until one is to be shown.
#include "support/ChildProcess.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

TEST(OptionalLibraries, AHeadlessLevelMapsNeitherTheMixerNorLibsecret) {
    fs::path dir = fs::temp_directory_path() / ("vorpane-libs-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    std::ofstream(dir / "s.txt") << "play-level 7\nwait 1\npause\nwait 0.1\nresume\ndraw\nquit\n";
    ChildProcess run({VORPANE_BINARY, "--headless", "--data-dir", (dir / "data").string(), "--script",
                      (dir / "s.txt").string()},
                     (dir / "out.txt").string(),
                     {"LD_DEBUG=files", "LD_DEBUG_OUTPUT=" + (dir / "ld").string(), "DBUS_SESSION_BUS_ADDRESS=disabled:"});
    ASSERT_TRUE(run.started());
    auto code = run.WaitForExit(60);
    std::string loaded;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().rfind("ld.", 0) == 0) loaded += ChildProcess::ReadAll(entry.path().string());
    std::string output = ChildProcess::ReadAll((dir / "out.txt").string());
    fs::remove_all(dir);

    ASSERT_EQ(code, 0) << output;
    ASSERT_NE(loaded.find("libSDL2-2.0.so"), std::string::npos) << "the loader's trace is missing";
    for (const char* lib : {"libSDL2_mixer", "libsecret", "libgio", "libfluidsynth", "libcrypto"})
        EXPECT_EQ(loaded.find(lib), std::string::npos) << lib << " was loaded";
}

}  // namespace
