/*
 * Turns a server level record into what a row can show. Read parses the content into a layout,
 * BuildPreview wraps that layout in a throwaway LevelConfig and has LevelsMan build it small, and
 * WinRate formats the counts. The class keeps no state, so rows may call these in any order, as
 * long as BuildPreview gets a layout that Read returned.
 */
#include "community/ChallengeBoard.h"

#include "community/CommunityTexts.h"
#include "engine/log/Log.h"
#include "levelformat/ChallengeContent.h"
#include "levelformat/LevelFormat.h"
#include "progression/ConfigRecords.h"
#include "progression/LevelsMan.h"

#include <algorithm>
#include <cmath>

namespace {
// The board is about 8 units tall with its house; the row's window is 140 units.
constexpr float kPreviewScale = 0.19f;
}  // namespace

std::shared_ptr<const LevelLayout> ChallengeBoard::Read(const ServerLevelConfig& level) {
    // Only LevelFormatError becomes a null result; another exception type would pass through to
    // the caller.
    try {
        ChallengeLevel read = ChallengeContent::Read(level.content, "challenge " + std::to_string(level._id));
        return std::make_shared<const LevelLayout>(std::move(read.layout));
    } catch (const LevelFormatError& e) {
        engine::Log::Warning(std::string("community: cannot show ") + e.what());
        return nullptr;
    }
}

engine::GameObject* ChallengeBoard::BuildPreview(const ServerLevelConfig& level,
                                                 std::shared_ptr<const LevelLayout> layout, engine::GameObject* parent,
                                                 int index) {
    auto config = std::make_shared<LevelConfig>();
    config->id = level._id;
    config->layout = std::move(layout);
    return LevelsMan::Instance()->CreateLevel(config, kPreviewScale, parent, index);
}

std::string ChallengeBoard::WinRate(const ServerLevelConfig& level) {
    if (level.challengeCount <= 0) return CommunityTexts::kNoWinRate;
    // The clamp keeps odd counts within 0 to 100%: 5 wins of 3 plays count as 3 and give "100%".
    // Otherwise lround rounds to the nearest whole, so 2 of 3 is 66.67 and shows "67%".
    double rate = 100.0 * std::clamp(level.winCount, 0, level.challengeCount) / level.challengeCount;
    return std::to_string(static_cast<int>(std::lround(rate))) + "%";
}
