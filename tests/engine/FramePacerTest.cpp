// The windowed loop's pacing, on a clock the test moves itself.
#include "engine/app/FramePacer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct FakeTime {
    double now = 100.0;
    std::vector<double> sleeps;
    engine::FramePacer Pacer() {
        return engine::FramePacer([this] { return now; },
                                  [this](double s) {
                                      sleeps.push_back(s);
                                      now += s;
                                  });
    }
};

TEST(FramePacer, QuickFramesWaitForTheNextFrameAtTheSetRate) {
    struct Case {
        double hz, work, interval;
    };
    for (Case c : {Case{60, 0.002, 1 / 60.0}, Case{144, 0.001, 1 / 144.0}, Case{0, 0.002, 1 / 60.0}}) {
        SCOPED_TRACE(c.hz);
        FakeTime t;
        auto pacer = t.Pacer();
        pacer.SetRate(c.hz);
        EXPECT_DOUBLE_EQ(pacer.interval(), c.interval);
        pacer.Wait();  // the first frame sets the beat
        double start = t.now;
        for (int i = 0; i < 10; ++i) {
            t.now += c.work;
            pacer.Wait();
        }
        ASSERT_EQ(t.sleeps.size(), 10u);
        EXPECT_NEAR(t.sleeps.front(), c.interval - c.work, 1e-9);
        // Ten frames take ten intervals: the loop runs at the rate, not faster.
        EXPECT_NEAR(t.now - start, 10 * c.interval, 1e-9);
    }
}

TEST(FramePacer, ASlowFrameIsNotMadeUpForByHurrying) {
    FakeTime t;
    auto pacer = t.Pacer();
    pacer.SetRate(60);
    pacer.Wait();
    t.now += 0.2;  // a long frame: twelve intervals late
    pacer.Wait();
    EXPECT_TRUE(t.sleeps.empty());
    t.now += 0.002;  // the next quick frame still waits a whole interval from the slow one
    pacer.Wait();
    ASSERT_EQ(t.sleeps.size(), 1u);
    EXPECT_NEAR(t.sleeps[0], 1 / 60.0 - 0.002, 1e-9);
}

TEST(FramePacer, AFrameSlightlyLateKeepsTheBeat) {
    FakeTime t;
    auto pacer = t.Pacer();
    pacer.SetRate(50);
    pacer.Wait();
    double start = t.now;
    t.now += 0.025;  // 5 ms over its 20 ms
    pacer.Wait();
    EXPECT_TRUE(t.sleeps.empty());
    t.now += 0.001;
    pacer.Wait();  // due at 40 ms after the start
    EXPECT_NEAR(t.now - start, 0.040, 1e-9);
}

}  // namespace
