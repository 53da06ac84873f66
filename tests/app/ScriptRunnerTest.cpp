// The script runner's timing in frames of the fixed step.
#include "engine/app/ScriptRunner.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ScriptRunner, AWaitLastsWholeFramesAndAPositiveOneAtLeastOne) {
    struct Case {
        const char* seconds;
        int frames;
    };
    for (auto c : {Case{"0", 0}, Case{"1e-45", 1}, Case{"0.001", 1}, Case{"0.03", 2}, Case{"1", 60}}) {
        engine::ScriptRunner runner;
        std::string error;
        ASSERT_TRUE(runner.Load(std::string("wait ") + c.seconds + "\n", "t.txt", error)) << error;
        runner.Tick();
        int frames = 0;
        // The cap turns a wait that never ends into a wrong count.
        while (!runner.finished() && frames < 1000) {
            ++frames;
            runner.Tick();
        }
        EXPECT_EQ(frames, c.frames) << "wait " << c.seconds;
    }
}

}  // namespace
