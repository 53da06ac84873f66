#pragma once
#include "profile/PlayerInfo.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What reading a stored profile text gave.
struct StoredProfile {
    PlayerInfo player;            // members that could not be read keep their initial values
    bool isObject = false;        // the text is a JSON object
    size_t errorByte = 0;         // where the JSON syntax broke, when it did
    bool hasItemMap = false;      // present and not null
    bool hasItemUseDict = false;
    std::optional<std::string> token;   // a token the text itself holds
    std::vector<std::string> problems;  // what could not be read, by member name; never values

    // Nothing was lost in reading and nothing needs making up.
    bool Intact() const { return isObject && problems.empty() && hasItemMap && hasItemUseDict; }
};

// The profile's stored form: one compact JSON object, members in field order,
// enumeration map keys by name, maps with integer keys by decimal key, absent
// maps and strings as null. The token is always written as null.
class PlayerInfoCodec {
public:
    static std::string Write(const PlayerInfo& player);
    // Never throws; any byte sequence gives a result.
    static StoredProfile Read(std::string_view text);
    // The text with every "token" member (however its name is escaped) made
    // null, for keeping a damaged text aside without a token in the clear.
    // A text that does not parse keeps only what comes before anything that
    // could begin a token member: the first "token" or backslash.
    static std::string ScrubToken(std::string_view text);
};
