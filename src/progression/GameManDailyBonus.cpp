#include "progression/GameMan.h"

#include "core/Utils.h"
#include "profile/PlayerMan.h"
#include "progression/ConfigMan.h"
#include "store/VorpaneDailyBonusComponent.h"

namespace {
constexpr int kFirstBonusLevel = 4;
constexpr int64_t kDaySec = 86400;
}  // namespace

void GameMan::CheckDailyBonus(Action endAction) {
    if (CanClaimDailyBonus()) {
        VorpaneDailyBonusComponent::CreateAndPop(std::move(endAction));
        return;
    }
    if (endAction) endAction();
}

bool GameMan::CanClaimDailyBonus() const {
    const PlayerInfo& p = PlayerMan::Instance()->GetPlayer();
    if (p.level < kFirstBonusLevel) return false;
    const DailyBonusConfig* last = ConfigMan::Instance()->GetMaxDailyBonus();
    if (!last || p.lastClaimDailyBonusId >= last->id) return false;
    return GetDailyBonusLeftTimeSec() <= 0;
}

int64_t GameMan::GetDailyBonusLeftTimeSec() const {
    // Wide arithmetic: a damaged profile may hold any 64-bit time.
    __int128 elapsedMs = static_cast<__int128>(Utils::GetCurrentTime()) -
                         PlayerMan::Instance()->GetPlayer().lastClaimDailyBonusTime;
    if (elapsedMs >= (kDaySec + 1) * 1000) return 0;
    // Truncated toward zero as the day counts down; with the clock set back
    // before the claim it grows past a day.
    __int128 left = kDaySec - elapsedMs / 1000;
    return left > INT64_MAX ? INT64_MAX : static_cast<int64_t>(left);
}
