#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

// What the protocol is tuned by. The listener fills it from its own settings.
struct ProtocolSettings {
    // Shared with the game: signs its logins. Required (no built-in value).
    std::string appSecret;
    int64_t sessionSeconds = 30 * 24 * 3600;
    // A body longer than this is refused before it is read or hashed.
    size_t maxBodyBytes = 64 * 1024;
    // A level's content text; never above what the level reader accepts.
    size_t maxContentBytes = 64 * 1024;
    size_t maxNameBytes = 64;
    // The most stars a player can hold; 0 means three for every shipped level
    // of the normal list (ShippedStarLimit).
    int32_t maxStars = 0;
    int maxListLevels = 30;
    int maxBoardRows = 100;
    // Per-player limit, asked once a signed request names its player: false
    // answers 429. The listener passes its limiter; empty means no limit.
    std::function<bool(int32_t playerId)> allowPlayer;
    // Seconds since the Unix epoch; the system clock when empty.
    std::function<int64_t()> now;

    // Three stars for each level of the shipped normal list, read from the
    // game's level table; throws when the table cannot be read.
    static int32_t ShippedStarLimit();
};
