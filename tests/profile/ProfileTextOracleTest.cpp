/*
 * Runs each saved input through CheckStoredProfileText, where an empty answer means it holds, and
 * demands at least three inputs.
 */
#include "profile/fuzz/ProfileTextOracle.h"
#include "support/FuzzInputs.h"

#include <gtest/gtest.h>

namespace {

TEST(ProfileTextOracle, SeedsAndPastFindingsStillHold) {
    auto inputs = FuzzInputs("profile", "profile");
    for (const auto& [file, text] : inputs) EXPECT_EQ(CheckStoredProfileText(text), "") << file;
    EXPECT_GE(inputs.size(), 3u);
}

}  // namespace
