// Challenges played in the real game scene: a content that is no board is
// refused before play, a win counts on the server and leaves the normal
// progress alone, and "next" walks the list to its end.
#include "core/DialogManager.h"
#include "core/NoticeComponent.h"
#include "engine/i18n/Localization.h"
#include "engine/json/Json.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/DottedLine.h"
#include "game/VorpaneGameScene.h"
#include "levelformat/ChallengeContent.h"
#include "levelformat/LevelFormat.h"
#include "online/HttpMan.h"
#include "online/HttpManager.h"
#include "online/LevelMan.h"
#include "profile/PlayerMan.h"
#include "progression/ConfigMan.h"
#include "progression/GameMan.h"
#include "progression/VorpaneSuccessComponent.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Shipped level `n`'s board and solution as a challenge's content.
std::string ContentOfLevel(int n) {
    ChallengeLevel level;
    level.layout = LevelFormat::Load(LevelFormat::ReadLayoutText(n), "level " + std::to_string(n));
    // The solution lines are not part of the layout text. They come from the normal level's config
    // and keep just the x and y of each hint's two end points.
    auto config = ConfigMan::Instance()->GetLevelConfig(n, LevelListType::Normal, "a");
    for (const auto& hint : config->lineHints)
        level.lines.push_back({{hint.points[0].x, hint.points[0].y}, {hint.points[1].x, hint.points[1].y}});
    return ChallengeContent::Write(level);
}

// Runs challenges against a fake server that answers inside the call. A test first calls Choose,
// then Play, and then acts on the running scene.
class ChallengePlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        gm->tryLevel = false;
        gm->showedNetwork = true;
        gm->failCount = 0;
        // Records the request first and then answers at once, so no frames have to pass before a
        // reply arrives. A list request gets the prepared listReply and any other a plain success.
        // Some requests carry no callback, hence the check on the second branch.
        HttpManager::seam = [this](const HttpManager::Request& r, HttpManager::TextAction a) {
            sent.push_back(r);
            if (r.url.find("/level/list") != std::string::npos) a(true, listReply);
            else if (a) a(true, "{\"errno\":0}");
        };
    }
    // The seam is static and its lambda holds this fixture, so it has to go before the fixture
    // does.
    void TearDown() override { HttpManager::seam = nullptr; }

    // The newest list holds these (id, content) pairs; the challenge at `index` is chosen.
    void Choose(const std::vector<std::pair<int, std::string>>& levels, int index) {
        engine::Json data = engine::Json::array();
        for (const auto& [id, content] : levels) data.push_back({{"_id", id}, {"content", content}});
        listReply = engine::Json{{"errno", 0}, {"data", data}}.dump();
        // The fake server replies within this call, which is why the list can be checked on the
        // next line without running frames.
        lm->FetchLevels(LevelType::Newest, nullptr);
        ASSERT_NE(lm->GetLevelConfigs(LevelType::Newest), nullptr);
        // The choice is a position in the list and not a challenge id.
        lm->ChooseLevelType(LevelType::Newest, index);
    }
    void Play() {
        // Counts made after a Play therefore cover that play alone, without the list request or
        // earlier rounds.
        sent.clear();
        game.LoadScene("GameScene");
        game.RunFrames(3);
    }
    // Counts recorded requests by path and level. The comma after the number keeps level 1 from
    // matching 10 or 12, and it means that levelId must not be the last field of the body.
    int Count(const std::string& path, int levelId) const {
        int n = 0;
        for (const auto& r : sent)
            if (r.url.find(path) != std::string::npos &&
                r.body.find("\"levelId\":" + std::to_string(levelId) + ",") != std::string::npos)
                ++n;
        return n;
    }
    // Draws the lines that the loaded config gives as its solution, in order, so it needs a scene
    // that is ready for drawing.
    void DrawSolution() {
        auto* scene = game.scene();
        for (const auto& line : scene->config->lineHints)
            game.DrawLine({line.points[0].x, line.points[0].y}, {line.points[1].x, line.points[1].y});
        game.RunSeconds(2.2f);  // judgement, the advert's turn and the dialog's delay
    }
    // Gives null both when no dialog is open and when the top one is not the success dialog.
    static VorpaneSuccessComponent* WinDialog() {
        engine::GameObject* top = DialogManager::Instance()->Top();
        return top ? top->GetComponent<VorpaneSuccessComponent>() : nullptr;
    }
    static std::string CurrentScene() { return engine::SceneManager::Get().CurrentSceneName(); }

    // Declared first because members are initialised in this order, so the harness is up before
    // the singletons below are fetched.
    GameHarness game;
    GameMan* gm = GameMan::Instance();
    LevelMan* lm = LevelMan::Instance();
    PlayerMan* pm = PlayerMan::Instance();
    std::vector<HttpManager::Request> sent;
    std::string listReply;
};

TEST_F(ChallengePlayTest, ContentThatIsNoBoardIsRefusedBeforePlay) {
    std::string good = ContentOfLevel(7);
    // The spoilt contents are made from the good one by removing a single thing, so the refusal
    // can have no other cause.
    auto layoutless = engine::Json::parse(good);
    layoutless.erase("layout");
    auto lineless = engine::Json::parse(good);
    lineless["lineHints"] = engine::Json::array();
    struct Case {
        const char* what;
        std::string content;
        bool plays;
    };
    const Case cases[] = {
        {"a shipped board", good, true},
        {"not JSON", "{\"width\":", false},
        {"the grid record only", "{\"width\":0,\"height\":0,\"bricks\":[],\"hints\":[]}", false},
        {"no layout", layoutless.dump(), false},
        {"no solution lines", lineless.dump(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The id stays 901 in every case, so the list has to be fetched anew to bring in the next
        // content.
        Choose({{901, c.content}}, 0);
        Play();
        auto* scene = game.scene();
        ASSERT_NE(scene, nullptr);
        // The scene object exists even for refused content. What tells the two apart is whether it
        // reached the drawing step.
        EXPECT_EQ(scene->gameStep == GameStep::Draw, c.plays);
        // A refused challenge must not be reported to the server as played.
        EXPECT_EQ(Count("/level/challenge_count", 901), c.plays ? 1 : 0);
        auto* top = DialogManager::Instance()->Top();
        NoticeComponent* notice = top ? top->GetComponent<NoticeComponent>() : nullptr;
        EXPECT_EQ(notice != nullptr, !c.plays);
        if (notice) {
            EXPECT_EQ(game.LabelText("lbInfo"), engine::Localization::Get("challenge_unplayable"));
            // Confirming the notice leaves the game scene, so the scene pointer taken above is not
            // used after this.
            notice->OkClicked();
            game.RunFrames(3);
            EXPECT_EQ(CurrentScene(), "EditorLevelScene");
        } else {
            EXPECT_EQ(scene->config->id, 901);
            // The board has to be solvable with as many cuts as its author's solution has lines.
            EXPECT_EQ(scene->targetSliceCount, static_cast<int>(scene->config->lineHints.size()));
        }
    }
}

TEST_F(ChallengePlayTest, AWinLeavesNormalProgressAndDiamondsAlone) {
    // Level 9 lies beyond both challenge ids, so a win wrongly booked as a normal level's would
    // show in the level, the stars or the diamonds compared below.
    pm->ForceSetLevel(9);
    const int diamonds = pm->GetPlayer().diamonds;
    const int stars = pm->GetPlayer().starCount;
    // Id 1 is a tutorial's and the player's first level's number among normal levels.
    Choose({{1, ContentOfLevel(1)}, {2, ContentOfLevel(7)}}, 0);
    Play();
    auto* scene = game.scene();
    ASSERT_NE(scene, nullptr);
    EXPECT_FALSE(scene->handGuide->activeSelf()) << "a normal level's hand";
    scene->currentDiamonds = 2;  // as if picked up on the field
    DrawSolution();
    ASSERT_EQ(scene->gameStep, GameStep::Win);
    auto* dialog = WinDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isChallenge);
    EXPECT_FALSE(dialog->hasReward);
    // The win is reported as soon as the dialog is up, before "next" is pressed.
    EXPECT_EQ(Count("/level/win_count", 1), 1);
    EXPECT_TRUE(pm->IsWonChallenge(1));

    dialog->OnNextClicked();
    game.RunSeconds(0.5f);
    EXPECT_EQ(pm->GetPlayer().level, 9);
    // The two diamonds set on the scene above are dropped and do not reach the profile.
    EXPECT_EQ(pm->GetPlayer().diamonds, diamonds);
    EXPECT_EQ(pm->GetPlayer().starCount, stars);
    // Challenge 1 was won, but normal level 1 shares its number and must not gain stars from it.
    EXPECT_EQ(pm->GetLevelStarCount(1), 0);
    // "next" played the list's second challenge.
    EXPECT_EQ(CurrentScene(), "GameScene");
    // Going on loaded a new scene, so it is fetched again and the earlier pointer is left alone.
    ASSERT_NE(game.scene(), nullptr);
    EXPECT_EQ(game.scene()->config->id, 2);
    // Play was not called for this round, so the record still holds the first challenge's
    // requests. Counting by id 2 picks out the second one's report.
    EXPECT_EQ(Count("/level/challenge_count", 2), 1);
    DrawSolution();
    ASSERT_NE(WinDialog(), nullptr);
    WinDialog()->OnNextClicked();
    game.RunSeconds(0.5f);
    EXPECT_EQ(CurrentScene(), "EditorLevelScene") << "past the list's end: back to the lobby";
    EXPECT_FALSE(lm->HasNextChallenge());
}

TEST_F(ChallengePlayTest, OnlyTheFirstWinOfAChallengeIsCounted) {
    Choose({{31, ContentOfLevel(7)}}, 0);
    // Play empties the record each time, so the second round would show a repeated report as 1.
    // The win dialog still has to appear in both rounds; just the report to the server is left
    // out.
    for (int round = 0; round < 2; ++round) {
        Play();
        DrawSolution();
        ASSERT_NE(WinDialog(), nullptr);
        EXPECT_EQ(Count("/level/win_count", 31), round == 0 ? 1 : 0) << "round " << round;
    }
}

TEST_F(ChallengePlayTest, ALineRememberedOnANormalLevelAndAChallengeOfTheSameIdStayApart) {
    gm->SetLastDrawPos({-2.f, 3.f}, {2.f, -3.f}, 7);  // normal level 7's last line
    Choose({{7, ContentOfLevel(7)}}, 0);
    Play();
    ASSERT_NE(game.scene(), nullptr);
    // A line is remembered for level 7, yet the item stays unusable, because the remembered line
    // belongs to the normal level of that number.
    EXPECT_FALSE(game.scene()->CanUseItem(ItemType::REMEMBER));
    // Called directly, past the item check above, to show that the drawing itself also refuses a
    // line from another board.
    game.scene()->DrawLastLine();
    EXPECT_TRUE(game.scene()->lastPlayLine->positions.empty()) << "the normal level's line is not this board's";
    DrawSolution();
    // The second argument tells a challenge from a normal level. Solving the board has replaced
    // the remembered line, so it now matches as challenge 7 and no longer as level 7.
    EXPECT_TRUE(gm->lastDrawConfig.IsFor(7, true));
    EXPECT_FALSE(gm->lastDrawConfig.IsFor(7, false)) << "nor is the challenge's line the normal level's";
}

TEST_F(ChallengePlayTest, AChallengesHintMarkIsNotANormalLevels) {
    Choose({{7, ContentOfLevel(7)}}, 0);
    Play();
    ASSERT_NE(game.scene(), nullptr);
    game.scene()->OnHintClicked();  // a hint the player holds is spent
    // The mark for a used hint is kept in two places, LevelMan for challenges and PlayerMan for
    // normal levels, so the same id in one must not show in the other.
    EXPECT_TRUE(lm->IsChallengeItemUse(ItemType::HINT, 7));
    EXPECT_FALSE(pm->IsItemUse(ItemType::HINT, LevelListType::Normal, 7));
}

}  // namespace
