/*
 * Adds two script commands, one that seeds the game's random draws and one that checks which skin
 * is worn. Each is registered with an action and a separate argument check; both use the same
 * helper, so a line is judged alike in either place.
 */
#include "skins/SkinScriptCommands.h"

#include "engine/app/ScriptRunner.h"
#include "engine/app/StrictNumber.h"
#include "profile/PlayerMan.h"
#include "progression/GameMan.h"

#include <limits>
#include <optional>
#include <string>

namespace {

using Args = std::vector<std::string>;

// None, with the usage text in `error`, unless there is exactly one whole number in range; a bad
// seed reads "seed-random N (0 to 4294967295)".
std::optional<long long> One(const Args& args, long long max, std::string& error, const char* usage) {
    auto n = args.size() == 1 ? engine::StrictNumber::Whole(args[0], 0, max) : std::nullopt;
    if (!n) error = std::string(usage) + " (0 to " + std::to_string(max) + ")";
    return n;
}

std::optional<ItemType> Kind(const std::string& word) {
    if (word == "wolf") return ItemType::SKIN;
    if (word == "pig") return ItemType::EGG_SKIN;
    return std::nullopt;
}

bool CheckExpectSkin(const Args& args, std::string& error) {
    if (args.size() == 2 && Kind(args[0]) && engine::StrictNumber::Whole(args[1], 0, 1000000)) return true;
    error = "expect-skin wolf|pig ID";
    return false;
}

}  // namespace

void RegisterSkinScriptCommands() {
    // constexpr lets the lambdas below read it without a capture; the limit keeps the cast to
    // uint32_t from cutting a seed.
    constexpr long long kMaxSeed = std::numeric_limits<uint32_t>::max();
    // Makes the game's draws (skins, rewards) repeat from run to run.
    engine::ScriptRunner::AddCommand(
        "seed-random",
        [](const Args& args, const std::string&, std::string& error) {
            auto n = One(args, kMaxSeed, error, "seed-random N");
            if (n) GameMan::Instance()->SeedRandom(static_cast<uint32_t>(*n));
            return n.has_value();
        },
        [](const Args& args, std::string& error) { return One(args, kMaxSeed, error, "seed-random N").has_value(); });
    // Fails unless the wolf's (or the pig's) current skin is ID.
    engine::ScriptRunner::AddCommand(
        "expect-skin",
        [](const Args& args, const std::string&, std::string& error) {
            if (!CheckExpectSkin(args, error)) return false;
            // The check above has already held ID to 0..1000000 and the word to wolf or pig, so
            // the number fits an int and Kind has a value.
            int want = std::stoi(args[1]);
            int now = PlayerMan::Instance()->GetCurrentSkinId(*Kind(args[0]));
            if (now == want) return true;
            error = "the " + args[0] + " wears skin " + std::to_string(now) + ", not " + args[1];
            return false;
        },
        CheckExpectSkin);
}
