#include "profile/PlayerMan.h"

#include "profile/PlayerClock.h"
#include "progression/Constant.h"


void PlayerMan::SetVIP(bool on) {
    player.isVIP = on;
    if (on) player.hasBeenVIP = true;
    Dispatch(Constant::UpdateVIP);
    FlushToStorage();
}

void PlayerMan::ResetPigBankCount() {
    player.pigBankCount = 0;
    Dispatch(Constant::UpdatePigBank);
    FlushToStorage();
}

void PlayerMan::SetLastWheelTime(int time) {
    player.lastWheelTime = time;
    FlushToStorage();
}

int PlayerMan::GetRegisterDay() const {
    // Whole days of the clock, so the count turns at the same moment for every profile.
    auto day = [](int64_t ms) {
        return ms >= 0 ? ms / player_clock::kDayMs : -((-ms + player_clock::kDayMs - 1) / player_clock::kDayMs);
    };
    return static_cast<int>(day(player_clock::Now()) - day(player.createDt)) + 1;
}
