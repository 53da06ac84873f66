/*
 * Adds three script commands that open the shop, set the diamond balance and compare what the
 * player holds with an expected number. The helpers above the registration turn words into values
 * and put a message in `error` when they cannot. Each command is registered with one function that
 * does the work and one that only judges the arguments, and both use the same helpers, so they
 * accept the same input.
 */
#include "engine/app/ScriptRunner.h"
#include "engine/app/StrictNumber.h"
#include "profile/PlayerMan.h"
#include "store/ShopComponents.h"
#include "store/VorpaneShopComponent.h"

#include <optional>
#include <string>
#include <vector>

namespace {

// Small enough for an int, so the cast in CountArgument loses nothing.
constexpr long long kMaxBalance = 1000000000;

// Exactly one word is accepted; with none, two or an unknown one the usage line becomes the error.
std::optional<ShopType> TabArgument(const std::vector<std::string>& args, std::string& error) {
    if (args.size() == 1 && args[0] == "diamonds") return ShopType::Diamonds;
    if (args.size() == 1 && args[0] == "item") return ShopType::Item;
    error = "open-shop diamonds|item";
    return std::nullopt;
}

std::optional<int> CountArgument(const std::string& word, std::string& error) {
    // Both ends are accepted: 0 and 1000000000 pass, while -1 gives the message below.
    auto n = engine::StrictNumber::Whole(word, 0, kMaxBalance);
    if (!n) {
        error = "needs a whole number from 0 to " + std::to_string(kMaxBalance);
        return std::nullopt;
    }
    return static_cast<int>(*n);
}

// What the player holds of "diamonds", "hint" or "remember"; nothing for another word.
std::optional<int> Owned(const std::string& what) {
    auto* player = PlayerMan::Instance();
    if (what == "diamonds") return player->GetDiamonds();
    if (what == "hint") return player->GetItemCount(ItemType::HINT);
    if (what == "remember") return player->GetItemCount(ItemType::REMEMBER);
    return std::nullopt;
}

// The words accepted here must stay the same as those Owned knows, because expect-owned reads
// Owned's result without testing it.
bool CheckOwnedArguments(const std::vector<std::string>& args, std::string& error) {
    if (args.size() != 2 || (args[0] != "diamonds" && args[0] != "hint" && args[0] != "remember")) {
        error = "expect-owned diamonds|hint|remember N";
        return false;
    }
    return CountArgument(args[1], error).has_value();
}

}  // namespace

void RegisterShopScriptCommands() {
    engine::ScriptRunner::AddCommand(
        "open-shop",
        [](const std::vector<std::string>& args, const std::string&, std::string& error) {
            auto tab = TabArgument(args, error);
            if (!tab) return false;
            // A null dialog makes the command fail, so a script does not carry on as if the shop
            // were open.
            if (VorpaneShopComponent::CreateAndPop(*tab)) return true;
            error = "the shop could not be opened";
            return false;
        },
        [](const std::vector<std::string>& args, std::string& error) { return TabArgument(args, error).has_value(); });
    // Sets the balance as a purchase would change it: the counters hear of it.
    engine::ScriptRunner::AddCommand(
        "set-diamonds",
        [](const std::vector<std::string>& args, const std::string&, std::string& error) {
            auto n = args.size() == 1 ? CountArgument(args[0], error) : std::nullopt;
            if (!n) return false;
            auto* player = PlayerMan::Instance();
            // AddDiamonds takes a change, not a balance: to reach 500 from 120 it is given 380,
            // and from 800 it is given -300.
            player->AddDiamonds(*n - player->GetDiamonds(), "script", "none", 0, false);
            return true;
        },
        [](const std::vector<std::string>& args, std::string& error) {
            if (args.size() != 1) {
                error = "set-diamonds N";
                return false;
            }
            return CountArgument(args[0], error).has_value();
        });
    engine::ScriptRunner::AddCommand(
        "expect-owned",
        [](const std::vector<std::string>& args, const std::string&, std::string& error) {
            // Checked again before the work, since the two values below are unwrapped directly: a
            // pass means the number parses and the word is known.
            if (!CheckOwnedArguments(args, error)) return false;
            int want = *CountArgument(args[1], error);
            int have = *Owned(args[0]);
            // The match must be exact; holding more than the expected number fails too, and the
            // message gives both.
            if (have == want) return true;
            error = "the player holds " + std::to_string(have) + " " + args[0] + ", not " + std::to_string(want);
            return false;
        },
        CheckOwnedArguments);
}
