#include "support/TestProcess.h"

#include <gtest/gtest.h>

namespace {

// The test binary's process folder exists before the first test, and the
// process ends in order after the last one.
class TestProcessEnvironment : public ::testing::Environment {
public:
    void SetUp() override { TestProcess::UseProcessFolder(); }
    void TearDown() override { TestProcess::End(); }
};

// Registered before main runs.
[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new TestProcessEnvironment);

}  // namespace
