/*
 * Owns a run from start to end: Init brings up SDL and the output, Run repeats Frame until Quit
 * has been called, and Shutdown saves the window's place and takes the rest down. Headless, Frame
 * steps a fixed time, reads no SDL events and draws nothing, so input has to come from hooks such
 * as beforeFrame. In a window, PumpEvents turns SDL events into touches, keys and pauses before
 * the frame's updates read them. windowed_ keeps the last normal window place, for leaving
 * fullscreen and for the next run.
 */
#include "engine/app/Application.h"

#include "engine/app/FaultGuard.h"
#include "engine/app/QuitSignals.h"
#include "engine/app/RunHealth.h"
#include "engine/app/WindowManager.h"
#include "engine/input/Input.h"
#include "engine/input/Keyboard.h"
#include "engine/log/Log.h"
#include "engine/native/NativeBridge.h"
#include "engine/render/Graphics.h"
#include "engine/render/Renderers.h"
#include "engine/render/Screen.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UI.h"

#include <SDL.h>

#include <algorithm>
#include <map>
#include <optional>

namespace engine {
namespace {

std::map<SDL_FingerID, int> fingerIds;

// Gives the highest id in use plus one, not the lowest free one: with 1 and 2 down, lifting 1
// makes the next finger 3. After the last finger lifts, counting starts at 1 again.
int FingerFor(SDL_FingerID id) {
    auto it = fingerIds.find(id);
    if (it != fingerIds.end()) return it->second;
    int next = 1;  // 0 is the mouse
    for (auto& [k, v] : fingerIds) next = std::max(next, v + 1);
    fingerIds[id] = next;
    return next;
}

// The keys screens listen to; Ctrl+Z is the undo key.
void FeedKey(SDL_Keycode sym, Uint16 mod, bool down) {
    std::optional<Key> key;
    if (sym == SDLK_z && (mod & KMOD_CTRL)) key = Key::Undo;
    else if (sym == SDLK_DELETE) key = Key::Delete;
    else if (sym == SDLK_ESCAPE) key = Key::Escape;
    else if (sym == SDLK_DOWN) key = Key::Down;
    if (!key) return;
    down ? Keyboard::Get().FeedPress(*key) : Keyboard::Get().FeedRelease(*key);
}

}  // namespace

Application& Application::Get() {
    static Application app;
    return app;
}

// False as soon as SDL or the output cannot start. config_ is set first because the layout further
// down reads its aspect.
bool Application::Init(const AppConfig& config) {
    config_ = config;
    quit_ = false;
    exitCode_ = 0;
    frames_ = 0;
    // SIGINT and SIGTERM are ours (QuitSignals, while Run is looping): SDL
    // would turn them into quit events that a headless run never reads.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0) {
        Log::Error(std::string("SDL: ") + SDL_GetError());
        return false;
    }
    auto& gfx = Graphics::Get();
    if (config.headless) {
        int w = config.width > 0 ? config.width : 720;
        int h = config.height > 0 ? config.height : 1280;
        if (!gfx.InitOffscreen(w, h)) return false;
        Screen::SetExact(w, h);
    } else {
        int w = config.width > 0 ? config.width : 540;
        int h = config.height > 0 ? config.height : 960;
        // Stops SDL from making touches of mouse clicks and clicks of touches; one press would
        // otherwise arrive twice.
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        std::optional<WindowPlacement> saved;
        // The displays can be asked about only once video is up, and the window does not exist
        // yet.
        if (!config.placementFile.empty() && SDL_InitSubSystem(SDL_INIT_VIDEO) == 0)
            saved = WindowPlacement::Read(config.placementFile);
        std::optional<std::pair<int, int>> at;
        if (saved) {
            std::vector<WindowPlacement::Area> displays;
            for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i)
                if (SDL_Rect r; SDL_GetDisplayUsableBounds(i, &r) == 0) displays.push_back({r.x, r.y, r.w, r.h});
            *saved = saved->FittedTo(displays);
            at = std::pair{saved->x, saved->y};
            if (config.width <= 0) {  // an explicit size wins
                w = saved->width;
                h = saved->height;
            }
        }
        if (!gfx.InitWindow(config.title, w, h, at)) return false;
        // Has to come before the switch to fullscreen: a fullscreen window is not remembered, and
        // there would be no place to go back to.
        RememberWindowedPlace();
        bool full = config.fullscreen == AppConfig::Fullscreen::On ||
                    (config.fullscreen == AppConfig::Fullscreen::Remembered && saved && saved->fullscreen);
        if (full) ToggleFullscreen();
        FollowOutputSize();
        pacer_.SetRate(FramePacer::DisplayRate(gfx.sdlWindow()));
    }
    // Taken last, so the time spent opening the window is not counted in the first frame.
    lastTicks_ = SDL_GetTicks64();
    Time::Reset();
    return true;
}

// The place is read while the window still exists. Scenes and tweens go before the graphics, and
// SDL last, since the earlier steps still call it.
void Application::Shutdown() {
    SavePlacement();
    SceneManager::Get().UnloadAll();
    Timeline::Get().KillAll();
    Graphics::Get().Shutdown();
    SDL_Quit();
}

void Application::Resize(int width, int height) {
    if (config_.headless) {
        Graphics::Get().ResizeOffscreen(width, height);
        Screen::SetExact(width, height);
    } else if (auto* w = static_cast<SDL_Window*>(Graphics::Get().sdlWindow())) {
        SDL_SetWindowSize(w, width, height);
    }
}

void Application::ToggleFullscreen() {
    auto* w = static_cast<SDL_Window*>(Graphics::Get().sdlWindow());
    if (!w) return;
    bool full = SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(w, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    if (!HasWindowManager(w)) {
        // Nobody else resizes the window: it takes the size SDL now gives it.
        int x = 0, y = 0, width = 0, height = 0;
        SDL_GetWindowPosition(w, &x, &y);
        SDL_GetWindowSize(w, &width, &height);
        // Into fullscreen, the window goes to its display's corner; the display index is negative
        // on failure, and max turns that into display 0. Back out of it, the remembered place and
        // size are used.
        if (!full) {
            SDL_Rect d;
            if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(w)), &d) == 0) x = d.x, y = d.y;
        } else if (windowed_) {
            x = windowed_->x, y = windowed_->y, width = windowed_->width, height = windowed_->height;
            SDL_SetWindowSize(w, width, height);
        }
        PlaceUnmanagedWindow(w, x, y, width, height);
        Log::Info("fullscreen " + std::string(full ? "off" : "on") + " without a window manager: " +
                  std::to_string(width) + "x" + std::to_string(height));
    }
    FollowOutputSize();
}

bool Application::IsFullscreen() const {
    auto* w = static_cast<SDL_Window*>(Graphics::Get().sdlWindow());
    return w && (SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN_DESKTOP);
}

// Runs in each windowed frame, so an unchanged size costs no more than the comparison. After a new
// layout the frame is invalidated, since a frame in which nothing changed may be left out.
void Application::FollowOutputSize() {
    glm::ivec2 out = Graphics::Get().OutputSize();
    if (out.x == laidOutW_ && out.y == laidOutH_) return;
    laidOutW_ = out.x;
    laidOutH_ = out.y;
    Screen::Layout(out.x, out.y, config_.aspect);
    Graphics::Get().InvalidateFrame();
}

void Application::RememberWindowedPlace() {
    auto* w = static_cast<SDL_Window*>(Graphics::Get().sdlWindow());
    // Fullscreen, maximised and minimised places are not remembered, so windowed_ keeps the last
    // normal one.
    if (!w || IsFullscreen() || (SDL_GetWindowFlags(w) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED))) return;
    WindowPlacement p;
    SDL_GetWindowPosition(w, &p.x, &p.y);
    SDL_GetWindowSize(w, &p.width, &p.height);
    // A window manager places the frame where the window is asked to go.
    if (int top = 0, left = 0; SDL_GetWindowBordersSize(w, &top, &left, nullptr, nullptr) == 0) {
        // Asked to go to 100,100 with a border 4 wide and 30 tall, the window's inside sits at
        // 104,130. Taking the border off gives 100,100 back; without this the window would creep
        // down and right with each run.
        p.x -= left;
        p.y -= top;
    }
    windowed_ = p;
}

// Does nothing without a window or a file name. The place written is the windowed one even in
// fullscreen, with the flag beside it, so the next run can open fullscreen and still return to a
// window.
void Application::SavePlacement() {
    auto* w = static_cast<SDL_Window*>(Graphics::Get().sdlWindow());
    if (!w || config_.placementFile.empty() || !windowed_) return;
    RememberWindowedPlace();
    WindowPlacement p = *windowed_;
    p.fullscreen = IsFullscreen();
    if (!p.Write(config_.placementFile)) Log::Warning("window place not kept: " + config_.placementFile);
}

void Application::PumpEvents() {
    SDL_Event e;
    auto& input = Input::Get();
    // On a display with two pixels per point, a 540 wide window has 1080 output pixels: x = 270
    // becomes 270 * 1080 / 540 = 540. The max keeps a window size of 0 from dividing by zero.
    auto toScreen = [](float x, float y) {
        // Window coordinates to output pixels (HiDPI), then to the viewport.
        int ww = 1, wh = 1;
        if (auto* w = static_cast<SDL_Window*>(Graphics::Get().sdlWindow())) SDL_GetWindowSize(w, &ww, &wh);
        glm::ivec2 out = Graphics::Get().OutputSize();
        return Screen::FromOutput({x * out.x / std::max(1, ww), y * out.y / std::max(1, wh)});
    };
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: Quit(0); break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                mouseDown_ = true;
                input.FeedDown(0, toScreen(e.button.x, e.button.y));
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
                input.FeedMove(0, toScreen(e.motion.x, e.motion.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                mouseDown_ = false;
                input.FeedUp(0, toScreen(e.button.x, e.button.y));
                break;
            case SDL_MOUSEWHEEL: {
                if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
                int x = 0, y = 0;
                // The event's own x and y are scroll amounts, so the pointer's place is asked for
                // separately.
                SDL_GetMouseState(&x, &y);
                float notches = static_cast<float>(e.wheel.y);
                if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
                input.FeedWheel(toScreen(static_cast<float>(x), static_cast<float>(y)), notches);
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
                glm::ivec2 out = Graphics::Get().OutputSize();
                // Finger positions run from 0 to 1 across the window, so they scale straight to
                // output pixels.
                glm::vec2 p = Screen::FromOutput({e.tfinger.x * out.x, e.tfinger.y * out.y});
                int id = FingerFor(e.tfinger.fingerId);
                if (e.type == SDL_FINGERDOWN) input.FeedDown(id, p);
                else if (e.type == SDL_FINGERMOTION) input.FeedMove(id, p);
                else {
                    input.FeedUp(id, p);
                    // Forgotten only after the lift is fed, so down, moves and up of one finger
                    // share an id.
                    fingerIds.erase(e.tfinger.fingerId);
                }
                break;
            }
            case SDL_TEXTINPUT:
                EventSystem::TypeText(e.text.text);
                break;
            case SDL_KEYDOWN:
                if (EventSystem::Focused()) {
                    if (e.key.keysym.sym == SDLK_BACKSPACE) EventSystem::Backspace();
                    if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_ESCAPE) EventSystem::Unfocus();
                }
                if (!EventSystem::Focused()) FeedKey(e.key.keysym.sym, e.key.keysym.mod, true);
                if (e.key.keysym.sym == SDLK_F11 ||
                    (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT)))
                    ToggleFullscreen();
                break;
            case SDL_KEYUP:
                if (!EventSystem::Focused()) FeedKey(e.key.keysym.sym, e.key.keysym.mod, false);
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        FollowOutputSize();
                        RememberWindowedPlace();
                        break;
                    case SDL_WINDOWEVENT_MOVED:
                        RememberWindowedPlace();
                        break;
                    // The window's picture was lost or is seen again: draw the next frame.
                    case SDL_WINDOWEVENT_EXPOSED:
                    case SDL_WINDOWEVENT_SHOWN:
                        Graphics::Get().InvalidateFrame();
                        break;
                    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
                        pacer_.SetRate(FramePacer::DisplayRate(Graphics::Get().sdlWindow()));
                        break;
                    // On the desktop, losing focus is a pause as much as minimising.
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        if (onFocus) onFocus(true);
                        SetPaused(false);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        if (onFocus) onFocus(false);
                        SetPaused(true);
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        SetPaused(true);
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                        Graphics::Get().InvalidateFrame();
                        SetPaused(false);
                        break;
                }
                break;
        }
    }
}

void Application::Frame(float dt) {
    if (dt < 0.f) {
        if (config_.headless) {
            dt = Time::kFixedStep;
        } else {
            unsigned long long now = SDL_GetTicks64();
            // Caps a stall: 3 s without a frame moves the game by only 0.1 s.
            dt = std::min(0.1f, (now - lastTicks_) / 1000.f);
            // Also moves on while paused, so the time away is not made up on return.
            lastTicks_ = now;
        }
    }
    // Comes before Input's BeginFrame, so a touch fed by a script is there for this same frame.
    if (beforeFrame) beforeFrame();
    if (!config_.headless) {
        PumpEvents();
        FollowOutputSize();
    }
    // Tested after PumpEvents, so losing the focus stops time in this very frame.
    if (paused_) dt = 0.f;
    Time::Advance(dt);
    Input::Get().BeginFrame();
    Keyboard::Get().BeginFrame();
    EventSystem::ProcessTouches();
    if (!config_.headless) {
        // Text input is on only while a field has the focus.
        bool want = EventSystem::Focused() != nullptr;
        if (want != (SDL_IsTextInputActive() == SDL_TRUE)) want ? SDL_StartTextInput() : SDL_StopTextInput();
    }
    SceneManager::Get().UpdateComponents();
    Timeline::Get().Update(dt);
    NativeBridge::Get().DeliverMessages();
    for (auto& hook : frameHooks) {
        // Guarded one by one, so a throwing hook does not keep the rest from running. A hook must
        // not add to or remove from frameHooks, as that can invalidate this loop.
        try {
            hook();
        } catch (const std::exception& e) {
            FaultGuard::Report("frame hook", e);
        }
    }
    SceneManager::Get().EndOfFrame();
    FaultGuard::DeliverNotices();
    if (!config_.headless && WindowShown()) RenderSystem::RenderFrame();
}

// Losing the focus and then being minimised both ask for a pause; the second finds it already set,
// and onPause hears one call.
void Application::SetPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    if (onPause) onPause(paused);
}

bool Application::WindowShown() const {
    auto* w = static_cast<SDL_Window*>(Graphics::Get().sdlWindow());
    return w && !(SDL_GetWindowFlags(w) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED));
}

int Application::Run() {
    QuitSignals::Install();
    while (!quit_) {
        // A throw that gets this far skips the rest of that frame, its drawing included, and the
        // frame still counts.
        try {
            Frame();
        } catch (const std::exception& e) {
            // Whatever no hook guard caught still does not end the run.
            FaultGuard::Report("frame", e);
        }
        ++frames_;
        if (afterFrame) afterFrame();
        // Without vsync honoured, with a frame left out or a hidden window,
        // nothing else holds the loop to the display's rate.
        if (!config_.headless) pacer_.Wait();
        // SIGINT is 2 and gives 130, SIGTERM is 15 and gives 143. A quit already asked for keeps
        // its own code.
        if (int signo = QuitSignals::Received(); signo && !quit_) {
            Log::Info("quit on signal " + std::to_string(signo));
            Quit(128 + signo);
        }
    }
    // From here a signal goes to the earlier handlers, also during the quit hook.
    QuitSignals::Restore();
    if (!config_.headless)
        Log::Info("frames drawn " + std::to_string(Graphics::Get().framesDrawn()) + ", left out unchanged " +
                  std::to_string(Graphics::Get().framesLeftOut()) + ", pixels sent " +
                  std::to_string(Graphics::Get().pixelsSent()));
    if (onQuit) {
        try {
            onQuit();
        } catch (const std::exception& e) {
            FaultGuard::Report("quit hook", e);
        }
    }
    // Worked out after the quit hook, so a fault met there still turns a 0 into 3.
    int code = RunHealth::ExitCode(exitCode_);
    Log::Flush();
    return code;
}

// Only marks the end: Run finishes the frame under way first. With several calls the last code
// counts.
void Application::Quit(int code) {
    quit_ = true;
    exitCode_ = code;
}

bool Application::Screenshot(const std::string& path) {
    // The picture is saved before Present, as a presented back buffer need not keep its pixels.
    RenderSystem::RenderFrame(false);
    bool ok = Graphics::Get().SavePNG(path);
    Graphics::Get().Present();
    if (ok) Log::Info("screenshot:" + path);
    return ok;
}

}  // namespace engine
