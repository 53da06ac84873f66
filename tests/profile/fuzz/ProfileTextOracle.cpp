/*
 * Runs one text through the profile reader, writer and token scrubber and returns the first rule
 * that fails; a refused text stops early, as there is no player to write.
 */
#include "ProfileTextOracle.h"

#include "profile/PlayerInfo.h"
#include "profile/PlayerInfoCodec.h"

std::string CheckStoredProfileText(std::string_view text) {
    StoredProfile first;
    try {
        first = PlayerInfoCodec::Read(text);
    } catch (const std::exception& e) {
        return std::string("reading threw: ") + e.what();
    }
    if (!first.isObject) return first.problems.empty() ? "refused with no reason given" : "";
    if (text.find('\0') != std::string_view::npos) return "a text with a NUL byte read as a profile";

    PlayerInfo repaired = first.player;
    PlayerInfo::FixPlayer(repaired);
    // The profile is checked as read and as repaired, since repair can put in values the text did
    // not hold.
    for (const PlayerInfo* p : {&first.player, &repaired}) {
        PlayerInfo withToken = *p;
        // A token is planted so that a leak shows even when the text had none; the comparison
        // below is with *p, which lacks the planted one.
        withToken.token = "tok-oracle";
        std::string written = PlayerInfoCodec::Write(withToken);
        if (written.find("tok-oracle") != std::string::npos) return "a write holds the token";
        StoredProfile again = PlayerInfoCodec::Read(written);
        if (!again.isObject || !again.problems.empty()) return "a written text does not read whole";
        if (again.token) return "a written text reads with a token";
        if (!(again.player == *p)) return "writing and reading changed the profile";
        if (PlayerInfoCodec::Write(again.player) != written) return "a second write differs";
    }

    StoredProfile scrubbed = PlayerInfoCodec::Read(PlayerInfoCodec::ScrubToken(text));
    if (!scrubbed.isObject) return "scrubbing the token broke the text";
    if (scrubbed.token) return "scrubbing left a token";
    if (!(scrubbed.player == first.player)) return "scrubbing the token changed the profile";
    return "";
}
