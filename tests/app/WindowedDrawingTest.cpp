// A window drawn on the CPU: an idling level sends the screen only what
// changed. SDL's dummy video driver gives a window with pixels of its own and
// no OpenGL, the same path a CPU-rasterising OpenGL is steered onto.
#include "support/ChildProcess.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>

namespace fs = std::filesystem;

namespace {

struct Counts {
    long long drawn = 0, leftOut = 0, pixelsSent = 0;
};

// The counts of the run's last log line about frames; all zero when it has none.
Counts FrameCounts(const std::string& log) {
    static const std::regex line(R"(frames drawn (\d+), left out unchanged (\d+), pixels sent (\d+))");
    Counts c;
    for (auto it = std::sregex_iterator(log.begin(), log.end(), line); it != std::sregex_iterator(); ++it)
        c = {std::stoll((*it)[1]), std::stoll((*it)[2]), std::stoll((*it)[3])};
    return c;
}

TEST(WindowedDrawing, AnIdlingLevelSendsTheScreenOnlyWhatChanged) {
    fs::path dir = fs::temp_directory_path() / ("vorpane-windowed-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    std::ofstream(dir / "s.txt") << "play-level 7\nwait 4\nquit\n";
    constexpr int kWidth = 540, kHeight = 960;
    std::optional<int> code;
    {
        ChildProcess run({VORPANE_BINARY, "--size", std::to_string(kWidth) + "x" + std::to_string(kHeight),
                          "--data-dir", (dir / "data").string(), "--script", (dir / "s.txt").string()},
                         (dir / "out.txt").string(), {"SDL_VIDEODRIVER=dummy"});
        ASSERT_TRUE(run.started());
        code = run.WaitForExit(120);
    }
    std::string out = ChildProcess::ReadAll((dir / "out.txt").string());
    fs::remove_all(dir);
    ASSERT_EQ(code, 0) << out;
    Counts c = FrameCounts(out);
    // The animals' breathing is drawn; most frames of an idle level are not.
    ASSERT_GT(c.drawn, 10) << out;
    EXPECT_GT(c.leftOut, c.drawn) << out;
    // Past the first whole frames only the animals' rectangles are sent: on
    // average a drawn frame sends well under a third of the window.
    EXPECT_LT(c.pixelsSent * 3, c.drawn * kWidth * kHeight) << out;
}

}  // namespace
