#pragma once
#include "core/SceneSingleton.h"

#include <string>

// Interim: device facts and housekeeping; the native-bridge versions arrive
// with the utilities work. Until then the screen's shape decides.
class Utils : public SceneSingleton<Utils> {
public:
    static bool IsPad();
    static bool IsNotchScreen();
    static std::string GetVersion();
    static void DoGC(bool clearTween);
};
