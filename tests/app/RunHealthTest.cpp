// The exit code of a run that met faults and went on to its end.
#include "engine/app/RunHealth.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::RunFault;
using engine::RunHealth;

TEST(RunHealth, ExitCodeFollowsTheWorstNotedFault) {
    struct Case {
        int base;
        std::vector<RunFault> noted;
        int code;
    };
    const Case cases[] = {
        {0, {}, 0},
        {0, {RunFault::AssetError}, 3},
        {0, {RunFault::LostWrite}, 4},
        {0, {RunFault::LostWrite, RunFault::AssetError}, 3},
        {1, {RunFault::AssetError}, 1},  // a failed expectation says more
        {2, {RunFault::LostWrite}, 2},
    };
    for (const auto& c : cases) {
        RunHealth::Reset();
        for (RunFault f : c.noted) RunHealth::Note(f);
        EXPECT_EQ(RunHealth::ExitCode(c.base), c.code) << "base " << c.base << ", " << c.noted.size() << " faults";
    }
    RunHealth::Reset();
    EXPECT_FALSE(RunHealth::Has(RunFault::AssetError));
    EXPECT_FALSE(RunHealth::Has(RunFault::LostWrite));
}

}  // namespace
