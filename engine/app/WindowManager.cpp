/*
 * Asks the X server whether a window manager is present, and moves and sizes a window directly
 * through Xlib. Both functions first get the native display from SDL through one shared gate,
 * which fails for a null window, a window not on X, or missing Xlib functions. Each then picks its
 * own answer for that failure.
 */
#include "engine/app/WindowManager.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <dlfcn.h>

namespace engine {
namespace {

// Xlib is SDL's, loaded by it for a window on X: the check borrows it rather
// than tying every run (headless ones too) to it.
struct Xlib {
    decltype(&XInternAtom) internAtom = nullptr;
    decltype(&XGetWindowProperty) getWindowProperty = nullptr;
    decltype(&XFree) free = nullptr;
    decltype(&XMoveResizeWindow) moveResize = nullptr;
    decltype(&XFlush) flush = nullptr;
    bool ok = false;
    Xlib() {
        // RTLD_NOLOAD yields a handle only when the library is already in the process, so this
        // never loads it.
        void* lib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
        if (!lib) return;
        internAtom = reinterpret_cast<decltype(internAtom)>(dlsym(lib, "XInternAtom"));
        getWindowProperty = reinterpret_cast<decltype(getWindowProperty)>(dlsym(lib, "XGetWindowProperty"));
        free = reinterpret_cast<decltype(free)>(dlsym(lib, "XFree"));
        moveResize = reinterpret_cast<decltype(moveResize)>(dlsym(lib, "XMoveResizeWindow"));
        flush = reinterpret_cast<decltype(flush)>(dlsym(lib, "XFlush"));
        ok = internAtom && getWindowProperty && free && moveResize && flush;
    }
};


const Xlib& X() {
    // The lookup runs once, and a failure would stick for the whole process. X11Info therefore
    // calls this last, after SDL has confirmed that the window is on X.
    static const Xlib x;
    return x;
}

bool X11Info(void* sdlWindow, SDL_SysWMinfo& info) {
    // SDL reads the version to learn the struct's layout, so it must be filled in before the call.
    SDL_VERSION(&info.version);
    return sdlWindow && SDL_GetWindowWMInfo(static_cast<SDL_Window*>(sdlWindow), &info) &&
           info.subsystem == SDL_SYSWM_X11 && X().ok;
}

}  // namespace

// An EWMH window manager names its check window on the root window.
bool HasWindowManager(void* sdlWindow) {
    SDL_SysWMinfo info;
    if (!X11Info(sdlWindow, info)) return true;
    const Xlib& x = X();
    Display* display = info.info.x11.display;
    // True means only look the atom up: None shows that nobody on this server has ever named it,
    // so no property can exist.
    Atom check = x.internAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // A missing property still returns Success, with type None and no items, hence the tests on
    // type and count.
    bool found = x.getWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                     &format, &count, &after, &data) == Success &&
                 type == XA_WINDOW && count == 1;
    if (data) x.free(data);
    return found;
}

bool PlaceUnmanagedWindow(void* sdlWindow, int x, int y, int width, int height) {
    SDL_SysWMinfo info;
    if (!X11Info(sdlWindow, info)) return false;
    X().moveResize(info.info.x11.display, info.info.x11.window, x, y, static_cast<unsigned>(width),
                   static_cast<unsigned>(height));
    // Xlib buffers requests; the flush sends this one now.
    X().flush(info.info.x11.display);
    return true;
}

}  // namespace engine
