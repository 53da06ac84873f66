/*
 * Gives scripts commands that open the star boards, switch tabs, wait for the server and check
 * what is shown. The argument checkers are handed over with the commands and called again by the
 * handlers, which rely on them before converting a word. Handlers look the screen up afresh
 * through Screen, so no pointer to it is kept between commands. Rows stay hidden until the answer
 * is in, so a script waits before it counts them.
 */
#include "online/leaderboard/LeaderboardScriptCommands.h"

#include "engine/app/ScriptRunner.h"
#include "engine/app/StrictNumber.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "online/HttpMan.h"
#include "online/debug/VorpaneDebugComponent.h"
#include "online/leaderboard/LeaderboardRowComponent.h"
#include "online/leaderboard/VorpaneLeaderboardScene.h"

#include <chrono>
#include <optional>
#include <thread>

namespace {

using Args = std::vector<std::string>;

VorpaneLeaderboardScene* Screen() {
    VorpaneLeaderboardScene* found = nullptr;
    engine::SceneManager::Get().ForEachLoadedObject([&](engine::GameObject& g) {
        // An object already asked to be destroyed is skipped, so a screen on its way out is not
        // taken for the current one.
        if (auto* s = g.GetComponent<VorpaneLeaderboardScene>(); s && !g.IsDestroyRequested()) found = s;
    });
    return found;
}

VorpaneLeaderboardScene* ScreenOrError(std::string& error) {
    VorpaneLeaderboardScene* s = Screen();
    if (!s) error = "the leaderboard is not on screen";
    return s;
}

std::optional<LeaderboardType> Tab(const std::string& word) {
    if (word == "world") return LeaderboardType::World;
    // The words differ from the enum: "country" is the board inside the player's country,
    // "countries" the one that ranks countries.
    if (word == "country") return LeaderboardType::InnerCountry;
    if (word == "countries") return LeaderboardType::Country;
    return std::nullopt;
}

bool CheckTab(const Args& args, std::string& error) {
    if (args.size() == 1 && Tab(args[0])) return true;
    error = "leaderboard-tab world|country|countries";
    return false;
}

bool CheckRows(const Args& args, std::string& error) {
    // The upper limit is the size of a page, since no more rows than that can show at once; with 8
    // rows a page, 9 is refused.
    if (args.size() == 1 && engine::StrictNumber::Whole(args[0], 0, VorpaneLeaderboardScene::kPageRows)) return true;
    error = "expect-leaderboard-rows N (0 to " + std::to_string(VorpaneLeaderboardScene::kPageRows) + ")";
    return false;
}

bool NoArguments(const Args& args, std::string& error) {
    if (args.empty()) return true;
    error = "takes no arguments";
    return false;
}

// Whether the shown board and, with a session, the player's own row have answered.
bool Settled() {
    VorpaneLeaderboardScene* s = Screen();
    // With no screen there is nothing to wait for, so this counts as settled.
    if (!s) return true;
    const VorpaneLeaderboardScene::Board* b = s->GetBoard(s->current);
    if (!b) return true;
    // Without a session FetchMine sends no request, so mineLoaded would stay false and the wait
    // would run to its limit.
    bool mine = !HttpMan::Instance()->IsLogined() || b->mineLoaded;
    return b->state != VorpaneLeaderboardScene::State::Loading && mine;
}

}  // namespace

void RegisterLeaderboardScriptCommands() {
    engine::ScriptRunner::AddCommand(
        "open-leaderboard",
        [](const Args& args, const std::string&, std::string& error) {
            if (!NoArguments(args, error)) return false;
            engine::SceneManager::Get().LoadScene("LeaderboardScene");
            return true;
        },
        NoArguments);
    // What a tab's press does.
    engine::ScriptRunner::AddCommand(
        "leaderboard-tab",
        [](const Args& args, const std::string&, std::string& error) {
            if (!CheckTab(args, error)) return false;
            VorpaneLeaderboardScene* s = ScreenOrError(error);
            if (s) s->ShowBoard(*Tab(args[0]));
            return s != nullptr;
        },
        CheckTab);
    // Server answers come in wall-clock time, headless frames take none: holds
    // until the board shown (and the own row) answered, at most 20 s.
    engine::ScriptRunner::AddCommand(
        "wait-leaderboard",
        [](const Args& args, const std::string&, std::string& error) {
            if (!NoArguments(args, error)) return false;
            // The deadline is fixed once and copied into the lambda, so repeated polling does not
            // push it back and no local of this handler is referred to.
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            engine::ScriptRunner::HoldUntil([giveUp] {
                if (Settled()) return true;
                // Giving up ends the hold with a warning and not an error, so the script goes on
                // to its next command.
                if (std::chrono::steady_clock::now() > giveUp) {
                    engine::Log::Warning("wait-leaderboard: gave up after 20 s");
                    return true;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                return false;
            });
            return true;
        },
        NoArguments);
    engine::ScriptRunner::AddCommand(
        "expect-leaderboard-rows",
        [](const Args& args, const std::string&, std::string& error) {
            if (!CheckRows(args, error)) return false;
            VorpaneLeaderboardScene* s = ScreenOrError(error);
            if (!s) return false;
            int shown = 0;
            // Counts the page's rows; the pinned row of the player is not in this list. The last
            // page of a board with 50 rows shows 2.
            for (auto* r : s->rows) shown += r->gameObject()->activeInHierarchy();
            if (shown == std::stoi(args[0])) return true;
            error = "the page shows " + std::to_string(shown) + " rows, not " + args[0];
            return false;
        },
        CheckRows);
    // What a debug build's settings button opens.
    engine::ScriptRunner::AddCommand(
        "open-debug-panel",
        [](const Args& args, const std::string&, std::string& error) {
            if (!NoArguments(args, error)) return false;
            if (VorpaneDebugComponent::CreateAndPop()) return true;
            error = "the level panel could not be opened";
            return false;
        },
        NoArguments);
}
