#pragma once
#include "core/TTEventDispatcher.h"

// Carried by "UpdateDiamonds": the balance after the change and the change.
class DiamondsUpdate : public ITTEventData {
public:
    DiamondsUpdate(int diamonds, int delta) : diamonds(diamonds), delta(delta) {}
    int diamonds = 0;
    int delta = 0;  // negative for spending
};
