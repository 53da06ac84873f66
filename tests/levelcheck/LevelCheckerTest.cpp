// The level checker: why a level fails, that its simulated play matches the
// real game scene, and the command's verdict on the shipped set and a broken level.
#include "game/VorpaneGameScene.h"
#include "levelcheck/BoardSimulation.h"
#include "levelcheck/LevelChecker.h"
#include "levelcheck/RandomPlayer.h"
#include "profile/PlayerMan.h"
#include "progression/ConfigMan.h"
#include "progression/GameMan.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>

namespace {

using Outline = std::vector<glm::vec2>;

// A square field, a wolf on the left, a pig on the right: won by a line down the middle.
LevelLayout Field() {
    // The corners run anticlockwise, as the checker demands; the clockwise case below fails for
    // that alone. The field is 4 by 4 around the origin, so its edges lie at 2 and -2.
    LevelLayout b;
    b.pieces.push_back({{-2, -2}, {2, -2}, {2, 2}, {-2, 2}});
    b.actors.push_back({"Wolf1", PlayerType::Wolf, {-1, 0}});
    b.actors.push_back({"Pig1", PlayerType::Pig, {1, 0}});
    return b;
}

// Turns rows of x, y, x, y into a level's hints, in drawing order. An empty list gives a level
// without lines, which one case needs.
LevelConfig Lines(std::vector<std::array<float, 4>> lines) {
    LevelConfig c;
    c.id = 1;
    for (auto& l : lines) {
        LineHint h;
        h.points = {PointPos::Stored(l[0], l[1]), PointPos::Stored(l[2], l[3])};
        c.lineHints.push_back(h);
    }
    return c;
}

// spoil is a plain function pointer, so the lambdas in the table cannot capture anything; they
// change just the layout passed to them. The reason is searched for inside the message, so it may
// be a part of it.
struct BrokenCase {
    const char* name;
    void (*spoil)(LevelLayout&);
    std::vector<std::array<float, 4>> lines;
    const char* reason;  // empty: the level passes
};

// Starts and ends 1 beyond the field's edges, so it cuts right through, and passes 1 from the wolf
// and 1 from the pig.
const std::array<float, 4> kMiddle{0, 3, 0, -3};

TEST(LevelChecker, NamesTheReasonALevelFails) {
    // Some of the numbers: a wolf at x -1.8 is 0.20 from the edge at -2. For the solved board, the
    // right edge starts at 3.35 and two cuts push it 0.15 each, to 3.65. A line at x -1.1 passes
    // 0.1 from the wolf's centre, inside the 0.32 that an actor takes up.
    const std::vector<BrokenCase> cases = {
        {"sound level", [](LevelLayout&) {}, {kMiddle}, ""},
        {"lines do not win", [](LevelLayout&) {}, {{-3, 1.2f, 3, 1.2f}}, "the solution lines do not win: 1 piece(s) lose (Wolf1, Pig1)"},
        {"line touches an actor", [](LevelLayout&) {}, {{-1.1f, 3, -1.1f, -3}}, "solution line 1 touches Wolf1 (wolf), so it is refused"},
        {"line ends on the ground", [](LevelLayout&) {}, {{0, 1, 0, -3}}, "solution line 1 cuts no ground piece"},
        {"second line misses", [](LevelLayout&) {}, {kMiddle, {-3, 3, 3, 3.5f}}, "solution line 2 cuts no ground piece"},
        {"no lines", [](LevelLayout&) {}, {}, "the level has no solution lines"},
        {"uncut board wins", [](LevelLayout& b) { b.actors[1].type = PlayerType::Grass; }, {kMiddle}, "the uncut board already wins"},
        {"actor off the ground", [](LevelLayout& b) { b.actors[0].position = {-2.5f, 0}; }, {kMiddle}, "Wolf1 (wolf) at (-2.50, 0.00) stands on no ground piece"},
        {"actor on the edge", [](LevelLayout& b) { b.actors[0].position = {-1.8f, 0}; }, {kMiddle}, "Wolf1 (wolf) stands 0.20 from the edge of its piece"},
        {"picture past the edge", [](LevelLayout& b) { b.actors[0].position = {-1, 1.5f}; }, {kMiddle},
         "the picture of Wolf1 (wolf) reaches past the edge of its piece"},
        {"pictures overlap", [](LevelLayout& b) { b.actors[1].position = {-1, -0.7f}; }, {{-3, -0.35f, 3, -0.35f}},
         "the pictures of Wolf1 and Pig1 overlap"},
        {"actors overlap", [](LevelLayout& b) { b.actors[1].position = {-0.6f, 0}; }, {kMiddle}, "Wolf1 and Pig1 overlap"},
        {"piece crosses itself", [](LevelLayout& b) { b.pieces[0] = {{-2, -2}, {2, 2}, {2, -2}, {-2, 2}}; }, {kMiddle}, "ground piece 1 crosses itself"},
        {"piece runs clockwise", [](LevelLayout& b) { b.pieces[0] = {{-2, -2}, {-2, 2}, {2, 2}, {2, -2}}; }, {kMiddle}, "ground piece 1 runs clockwise"},
        {"piece off the board", [](LevelLayout& b) { b.pieces[0][1].x = 3.6f; }, {kMiddle}, "ground piece 1 reaches (3.60, -2.00), off the board"},
        {"solved board off the screen", [](LevelLayout& b) { b.pieces[0][1].x = b.pieces[0][2].x = 3.35f; },
         {kMiddle, {2.2f, 3, 2.2f, -3}}, "after the solution a piece reaches (3.65, 2.00), off the screen"},
        {"pieces overlap", [](LevelLayout& b) { b.pieces.push_back({{1, 1}, {3, 1}, {3, 3}, {1, 3}}); }, {kMiddle}, "ground pieces 1 and 2 overlap"},
    };
    LevelChecker::Options options;
    options.attempts = 200;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh field for each case keeps one case's damage out of the next.
        LevelLayout layout = Field();
        c.spoil(layout);
        LevelReport r = LevelChecker::Check(Lines(c.lines), layout, options);
        if (std::string(c.reason).empty()) {
            EXPECT_TRUE(r.ok()) << (r.failures.empty() ? "" : r.failures[0]);
            EXPECT_GT(r.winShare, 0.0);
            // The middle line passes 1 from both actors' centres; less the 0.32 an actor takes up,
            // that leaves 0.68.
            EXPECT_NEAR(r.hintClearance, 1.f - 0.32f, 1e-4f);
            continue;
        }
        ASSERT_FALSE(r.ok());
        // Only the first failure is compared, so where a layout breaks several rules the case also
        // fixes which one is reported first.
        EXPECT_NE(r.failures[0].find(c.reason), std::string::npos) << r.failures[0];
    }
}

// Random lines played both ways end the same: same lines counted, same verdict.
TEST(LevelChecker, SimulatedPlayMatchesTheGameScene) {
    GameHarness game;
    GameMan::Instance()->showedRate = true;  // no rating dialog over a first play
    RandomPlayer player(20261223);
    int compared = 0, wins = 0;
    for (int id : {8, 14, 30, 46, 51, 75, 101, 118}) {
        SCOPED_TRACE("level " + std::to_string(id));
        LevelLayout layout = LevelChecker::LoadLayout(id);
        BoardSimulation board(layout);
        // The list counts from 0 and the ids from 1, so level 8 is at index 7. Using at() throws
        // on an id beyond the list instead of reading past its end.
        int lines = static_cast<int>(ConfigMan::Instance()->levelConfigs.at(id - 1)->lineHints.size());
        for (int attempt = 0; attempt < 6; ++attempt) {
            std::vector<std::pair<glm::vec2, glm::vec2>> drawn;
            bool won = player.Attempt(board, lines, &drawn);
            // An attempt can end with fewer lines than the level allows. It is skipped, since the
            // comparison below expects the full count in the scene.
            if (static_cast<int>(drawn.size()) != lines) continue;
            PlayerMan::Instance()->GetPlayer().level = id;
            game.PlayLevel(id);
            // The scene replays the very strokes the simulation drew, in the same order, with a
            // pause for the pieces to settle as the simulated board has them.
            for (auto& [a, b] : drawn) {
                game.DrawLine(a, b);
                game.RunSeconds(0.15f);
            }
            game.RunSeconds(0.5f);
            EXPECT_EQ(game.scene()->currentSliceCount, lines);
            // Losing attempts are compared as well, so the two must agree on both outcomes.
            EXPECT_EQ(game.scene()->gameStep == GameStep::Win, won);
            ++compared;
            wins += won ? 1 : 0;
        }
    }
    // Eight levels with six attempts make 48, so at most 18 may be skipped. Without this floor the
    // test could pass having compared almost nothing.
    EXPECT_GE(compared, 30);
}

// Runs the checker as a real command and returns its exit code and its text. Error output is
// merged into the same pipe, so a message is found whichever stream it was written to.
std::pair<int, std::string> RunChecker(const std::string& args) {
    std::string cmd = std::string(VORPANE_LEVELCHECK) + " " + args + " 2>&1";
    // The pointer closes the pipe if building the text throws.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(cmd.c_str(), "r"), pclose);
    std::string out;
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, pipe.get())) out.append(buf, n);
    // release() gives up ownership first, so the pipe is closed once, here, where the status can
    // be read. WEXITSTATUS then takes the exit code out of that status.
    int status = pclose(pipe.release());
    return {WEXITSTATUS(status), out};
}

TEST(LevelChecker, CommandFailsOnABrokenLevelAndNamesIt) {
    // The two exit codes differ on purpose: 1 means a level was checked and failed, 2 that the
    // requested level does not exist.
    auto [code, out] = RunChecker("--attempts 100 --assets " + GameHarness::SourceDir() + "/tests/fixtures/levelcheck-broken");
    EXPECT_EQ(code, 1) << out;
    EXPECT_NE(out.find("level   1  FAILED: the solution lines do not win"), std::string::npos) << out;
    EXPECT_NE(out.find("1 level checked, 1 failed"), std::string::npos) << out;
    auto [badCode, badOut] = RunChecker("--level 9999");
    EXPECT_EQ(badCode, 2);
    EXPECT_NE(badOut.find("level 9999 is not in the level list"), std::string::npos) << badOut;
}

}  // namespace
