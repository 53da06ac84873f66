#include "core/Utils.h"

#include "engine/render/Graphics.h"
#include "engine/render/Screen.h"
#include "engine/tween/Tween.h"

bool Utils::IsPad() { return engine::Screen::IsTabletAspect(); }
bool Utils::IsNotchScreen() { return engine::Screen::emulateNotch; }
std::string Utils::GetVersion() { return VORPANE_VERSION; }

void Utils::DoGC(bool clearTween) {
    if (clearTween) engine::Timeline::Get().KillAll();
    engine::Graphics::Get().UnloadUnused();
}
