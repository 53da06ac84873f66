/*
 * Turns a record's content text into a playable level config, parsing first so that bad content
 * throws before a config exists.
 */
#include "levelformat/ChallengeContent.h"
#include "online/ServerRecords.h"
#include "progression/ConfigRecords.h"

#include <memory>
#include <string>
#include <utility>

LevelConfigPtr ServerLevelConfig::CreateLevelConfig() const {
    ChallengeLevel level = ChallengeContent::Read(content, "challenge " + std::to_string(_id));
    auto config = std::make_shared<LevelConfig>();
    config->id = _id;
    for (const ChallengeLine& line : level.lines) {
        LineHint hint;
        // Ids count from 1 in line order: the first line finds an empty list and gets 1, the
        // second gets 2.
        hint.id = static_cast<int>(config->lineHints.size()) + 1;
        hint.points = {PointPos::Stored(line.start.x, line.start.y), PointPos::Stored(line.end.x, line.end.y)};
        config->lineHints.push_back(std::move(hint));
    }
    config->layout = std::make_shared<const LevelLayout>(std::move(level.layout));
    return config;
}
