/*
 * Gives the forced answer whenever one is set, even false, and asks the device otherwise.
 */
#include "online/NetworkReachability.h"

#include "engine/device/DeviceInfo.h"

bool NetworkReachability::IsReachable() { return forced ? *forced : engine::DeviceInfo::HasNetwork(); }
