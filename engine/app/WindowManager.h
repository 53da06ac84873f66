#pragma once

namespace engine {

// Whether a window manager runs on the window's display (so it, not the game,
// makes windows fullscreen). Wayland and other systems always have one.
bool HasWindowManager(void* sdlWindow);

// Without a window manager nobody resizes the window for fullscreen: moves
// and sizes the X window to SDL's idea of it. False where that cannot be done.
bool PlaceUnmanagedWindow(void* sdlWindow, int x, int y, int width, int height);

}  // namespace engine
