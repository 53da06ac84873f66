// A player-made level's content: a shipped board travels and reads back
// equal; content that is not a playable board is refused with the reason.
#include "levelformat/ChallengeContent.h"
#include "levelformat/LevelFormat.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

namespace {

// Builds the board that both tests start from. The layout comes from the shipped level 8, while
// the two solution lines are made up here, each as a start and an end point.
ChallengeLevel Level8() {
    GameHarness harness;  // the shipped assets
    ChallengeLevel level;
    level.layout = LevelFormat::Load(LevelFormat::ReadLayoutText(8), "level 8");
    level.lines = {{{-3.f, 0.5f}, {3.f, -0.5f}}, {{0.2f, 4.f}, {-0.2f, -4.f}}};
    return level;
}

TEST(ChallengeContent, AShippedBoardReadsBackEqual) {
    ChallengeLevel level = Level8();
    std::string text = ChallengeContent::Write(level);
    EXPECT_EQ(text.find(' '), std::string::npos) << "compact";
    // A search backwards from position 0 can match at the start alone, so this is a prefix test.
    // It pins the empty grid fields and their place ahead of the layout.
    EXPECT_EQ(text.rfind(R"({"width":0,"height":0,"bricks":[],"hints":[],"layout":)", 0), 0u);
    EXPECT_EQ(ChallengeContent::Read(text, "upload"), level);
}

TEST(ChallengeContent, RefusesContentThatIsNotAPlayableBoard) {
    std::string good = ChallengeContent::Write(Level8());
    // Spoils one spot of a good text by replacing the first match. A needle that is not found
    // fails the test, since otherwise the case would quietly read the unspoilt text.
    auto with = [&](const std::string& from, const std::string& to) {
        std::string t = good;
        size_t at = t.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? t : t.replace(at, from.size(), to);
    };
    // The reason is a fragment of the expected message. The "one point" case closes the points
    // array after the first point and moves the second under another key. The "too large" case
    // appends blanks, which are legal after JSON, so size is its one fault.
    struct Case {
        const char* name;
        std::string text;
        const char* reason;
    } cases[] = {
        {"not json", "{\"layout\":", "invalid JSON"},
        {"not an object", "[1,2]", "not a JSON object"},
        {"grid only", R"({"width":3,"height":3,"bricks":[],"hints":[]})", "no layout"},
        {"no lines", with("\"lineHints\":[", "\"lineHintz\":["), "no lines"},
        {"empty lines", good.substr(0, good.find("\"lineHints\":")) + "\"lineHints\":[]}", "no lines"},
        {"one point", with("},{\"x\":3.0", "}],\"q\":[{\"x\":3.0"), "two points"},
        {"unknown layout component", with("\"Sliceable2D\"", "\"NoSuchThing\""), "NoSuchThing"},
        {"too large", good + std::string(ChallengeContent::kMaxBytes, ' '), "larger than"},
    };
    for (const Case& c : cases) {
        try {
            ChallengeContent::Read(c.text, "upload");
            // Records the failure without leaving the loop, so the later cases still run.
            ADD_FAILURE() << c.name << ": read";
        } catch (const LevelFormatError& e) {
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << c.name << ": " << e.what();
        }
    }
}

}  // namespace
