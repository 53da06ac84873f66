// Every fuzz target's oracle over its seeds and past findings: an input the
// fuzzer once tripped over stays fixed.
#include "cross/fuzz/CatalogueOracle.h"
#include "cross/fuzz/GifOracle.h"
#include "levelformat/fuzz/LayoutOracle.h"
#include "online/fuzz/ServerRepliesOracle.h"
#include "progression/fuzz/TablesOracle.h"
#include "services/fuzz/AnalyticsValuesOracle.h"
#include "services/fuzz/RemoteValuesOracle.h"
#include "startup/fuzz/ScriptOracle.h"
#include "support/FuzzInputs.h"

#include <gtest/gtest.h>

namespace {

// Runs a table of targets, pairing each area and name with the oracle that judges one input.
// FuzzInputs turns the pair into file names and texts, and every text goes to the oracle, whose
// empty answer means the input holds. A target is covered only when it has a row here.
TEST(FuzzFindings, EveryTargetsSeedsAndFindingsHold) {
    struct Target {
        const char* area;
        const char* name;
        std::string (*oracle)(std::string_view);
    };
    for (auto t : {Target{"progression", "tables", CheckTableText}, Target{"levelformat", "layout", CheckLayoutText},
                   Target{"startup", "script", CheckScriptText},
                   Target{"services", "remote-values", CheckRemoteValuesText},
                   Target{"services", "analytics-values", CheckAnalyticsValues},
                   Target{"cross", "gif", CheckGifBytes}, Target{"cross", "catalogue", CheckCatalogueText},
                   Target{"online", "server-replies", CheckServerReplyText}}) {
        auto inputs = FuzzInputs(t.area, t.name);
        // With no inputs the loop below would pass without testing anything, so a target with
        // fewer than three fails.
        EXPECT_GE(inputs.size(), 3u) << t.name;
        for (const auto& [file, text] : inputs) EXPECT_EQ(t.oracle(text), "") << file;
    }
}

}  // namespace
