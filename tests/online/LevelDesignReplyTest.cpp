/*
 * Runs LevelDesignReply::Failure over pairs of transport result and reply text, where nullopt
 * means the save was kept and a string is the reason to show.
 */
#include "online/LevelDesignReply.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

TEST(LevelDesignReply, TellsAKeptSaveFromARefusalAndGivesTheServersReason) {
    struct Case {
        bool ok;
        const char* text;
        std::optional<std::string> failure;
    };
    // The server's errmsg comes first, whatever the transport says. Without one, a failed request
    // gives back its raw text, while errno 7 in a successful one becomes "errno 7".
    for (const Case& c : std::vector<Case>{
             {true, "{\"errno\":0,\"errmsg\":\"\"}", std::nullopt},
             {true, "", std::nullopt},  // a server that answers 200 with nothing kept it
             {false, "{\"errno\":2,\"errmsg\":\"level [3].lineHints[0].points must hold a start and an end point\"}",
              "level [3].lineHints[0].points must hold a start and an end point"},
             {false, "{\"errno\":1}", "{\"errno\":1}"},
             {true, "{\"errno\":3,\"errmsg\":\"the disk is full\"}", "the disk is full"},  // an error in a 200
             {true, "{\"errno\":7}", "errno 7"},
             {false, "Couldn't connect to server", "Couldn't connect to server"},
             {false, "HTTP/1.1 404 Not Found", "HTTP/1.1 404 Not Found"},
         }) {
        EXPECT_EQ(LevelDesignReply::Failure(c.ok, c.text), c.failure) << c.text;
    }
}

}  // namespace
