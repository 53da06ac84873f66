/*
 * Registers script commands that drive the community screens as taps would: opening them,
 * switching tabs, counting rows and pressing a row's buttons. Each command is a pair of lambdas,
 * one that acts and one that only judges the arguments and needs no screen. The acting one of a
 * row command goes through RowArgument, Screen and RowAt in turn, and the first to fail writes the
 * error text and ends the command with false.
 */
#include "community/ChallengeLobbyScene.h"
#include "community/ChallengeRowComponent.h"
#include "community/CommunityComponents.h"
#include "community/CommunityMan.h"
#include "community/MyLevelRowComponent.h"
#include "community/MyLevelScene.h"
#include "engine/app/ScriptRunner.h"
#include "engine/app/StrictNumber.h"
#include "engine/scene/Scene.h"

#include <optional>
#include <string>
#include <vector>

namespace {

// Small enough that the cast to int in RowArgument cannot lose anything.
constexpr long long kMaxRow = 999;

// Accepts exactly one whole number from 0 to kMaxRow. "3" gives 3, while no argument, two
// arguments or "1000" give nullopt and an error that starts with `usage`.
std::optional<int> RowArgument(const std::vector<std::string>& args, const char* usage, std::string& error) {
    auto n = args.size() == 1 ? engine::StrictNumber::Whole(args[0], 0, kMaxRow) : std::nullopt;
    if (!n) {
        error = std::string(usage) + " (a row from 0)";
        return std::nullopt;
    }
    return static_cast<int>(*n);
}

// Finds the live component of type T. `scene` is only the wording for the error, not a scene name
// to look up.
template <class T>
T* Screen(const char* scene, std::string& error) {
    T* found = engine::SceneManager::Get().FindObjectOfType<T>();
    if (!found) error = std::string("the ") + scene + " is not on screen";
    return found;
}

template <class Row>
Row* RowAt(const std::vector<Row*>& rows, int index, std::string& error) {
    // Only the upper end is tested, since RowArgument has already refused negative numbers. With 3
    // rows, index 2 is the last that passes and 3 gives "there is no row 3 (3 shown)".
    if (index < static_cast<int>(rows.size())) return rows[static_cast<size_t>(index)];
    error = "there is no row " + std::to_string(index) + " (" + std::to_string(rows.size()) + " shown)";
    return nullptr;
}

bool NoArguments(const std::vector<std::string>& args, const char* usage, std::string& error) {
    if (args.empty()) return true;
    error = std::string(usage) + " takes no arguments";
    return false;
}

void AddOpen(const char* name, const char* scene) {
    engine::ScriptRunner::AddCommand(
        name,
        [scene](const std::vector<std::string>&, const std::string&, std::string&) {
            // True means the opening was asked for. When a login has to run first the scene loads
            // later, so a script cannot count on the screen being there right after this command.
            CommunityMan::Instance()->OpenScreen(scene);
            return true;
        },
        [name](const std::vector<std::string>& args, std::string& error) { return NoArguments(args, name, error); });
}

// A command taking a row of the screen T: `act` does what it is for.
template <class T, class Act>
void AddRowCommand(const char* name, const char* usage, const char* scene, Act act) {
    // The lambdas outlive this call and keep `usage` and `scene` as bare pointers, so callers must
    // pass string literals or other text that lasts for the whole run.
    engine::ScriptRunner::AddCommand(
        name,
        [usage, scene, act](const std::vector<std::string>& args, const std::string&, std::string& error) {
            auto index = RowArgument(args, usage, error);
            if (!index) return false;
            T* screen = Screen<T>(scene, error);
            if (!screen) return false;
            auto* row = RowAt(screen->rows(), *index, error);
            // A null row ends the test with RowAt's error in place; `act` is reached only with a
            // real row and decides the result itself.
            return row && act(*row, error);
        },
        [usage](const std::vector<std::string>& args, std::string& error) {
            return RowArgument(args, usage, error).has_value();
        });
}

// Compares the number of rows on screen with the one argument, read by the same 0 to 999 rule as a
// row index, so 0 expects an empty list. Rows that are broken count too, as they are in rows()
// like the others.
template <class T>
void AddExpectRows(const char* name, const char* scene) {
    engine::ScriptRunner::AddCommand(
        name,
        [name, scene](const std::vector<std::string>& args, const std::string&, std::string& error) {
            auto want = RowArgument(args, name, error);
            if (!want) return false;
            T* screen = Screen<T>(scene, error);
            if (!screen) return false;
            int have = static_cast<int>(screen->rows().size());
            if (have == *want) return true;
            error = std::string("the ") + scene + " shows " + std::to_string(have) + " rows, not " +
                    std::to_string(*want);
            return false;
        },
        [name](const std::vector<std::string>& args, std::string& error) {
            return RowArgument(args, name, error).has_value();
        });
}

}  // namespace

void RegisterCommunityScriptCommands() {
    AddOpen("open-lobby", CommunityMan::kLobbyScene);
    AddOpen("open-my-levels", CommunityMan::kMyLevelsScene);
    engine::ScriptRunner::AddCommand(
        "lobby-tab",
        [](const std::vector<std::string>& args, const std::string&, std::string& error) {
            const auto* tab = args.size() == 1 ? ChallengeLobbyScene::FindTab(args[0]) : nullptr;
            // Screen is asked only when the word named a tab, so `tab` is known to be set wherever
            // `lobby` is.
            auto* lobby = tab ? Screen<ChallengeLobbyScene>("lobby", error) : nullptr;
            if (!lobby) return false;
            // Goes the same way as a tap on the tab but without the click sound, and returns
            // before the fetch has ended.
            lobby->OpenTab(tab->type);
            return true;
        },
        [](const std::vector<std::string>& args, std::string& error) {
            if (args.size() == 1 && ChallengeLobbyScene::FindTab(args[0])) return true;
            error = "lobby-tab";
            // The first word follows a space and the rest a bar, which gives "lobby-tab
            // recommend|newest|liked" and so on. Taken from Tabs(), the hint follows the table
            // when a tab is added.
            const char* gap = " ";
            for (const auto& t : ChallengeLobbyScene::Tabs()) {
                error += std::string(gap) + t.word;
                gap = "|";
            }
            return false;
        });
    AddExpectRows<ChallengeLobbyScene>("expect-lobby-rows", "lobby");
    AddExpectRows<MyLevelScene>("expect-my-level-rows", "list of the player's levels");
    AddRowCommand<ChallengeLobbyScene>("play-challenge", "play-challenge ROW", "lobby",
                                       [](ChallengeRowComponent& row, std::string& error) {
                                           // PlayClicked returns without a word on a broken row,
                                           // so the command tests for it first; otherwise the
                                           // script would be told that a level had started.
                                           if (row.IsBroken()) {
                                               error = "that row's level cannot be played";
                                               return false;
                                           }
                                           row.PlayClicked();
                                           return true;
                                       });
    AddRowCommand<ChallengeLobbyScene>("like-challenge", "like-challenge ROW", "lobby",
                                       [](ChallengeRowComponent& row, std::string&) {
                                           // LikeClicked reports nothing back, so true says the
                                           // button was pressed, not that a like was sent or
                                           // accepted.
                                           row.LikeClicked();
                                           return true;
                                       });
    AddRowCommand<MyLevelScene>("edit-my-level", "edit-my-level ROW", "list of the player's levels",
                                [](MyLevelRowComponent& row, std::string&) {
                                    // Takes the path of a real tap, so a list that is being
                                    // dragged ignores it.
                                    row.EditClicked();
                                    return true;
                                });
    AddRowCommand<MyLevelScene>("remove-my-level", "remove-my-level ROW", "list of the player's levels",
                                [](MyLevelRowComponent& row, std::string&) {
                                    row.RemoveClicked();
                                    return true;
                                });
}
