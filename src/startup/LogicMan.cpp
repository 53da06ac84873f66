#include "startup/LogicMan.h"

#include "profile/PlayerMan.h"
#include "progression/ConfigMan.h"
#include "store/StoreMan.h"

void LogicMan::StartGame() {
    if (started) return;
    started = true;
    // The tables first: repairing the profile reads them.
    ConfigMan::Instance()->Reload();
    PlayerMan::Instance()->InitData();
    StoreMan::Instance()->Init();
}
