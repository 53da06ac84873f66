#pragma once
#include "engine/app/FramePacer.h"
#include "engine/app/WindowPlacement.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct AppConfig {
    bool headless = false;
    int width = 0;   // window or offscreen output size; 0 picks a default
    int height = 0;
    float aspect = 9.f / 16.f;  // the portrait viewport
    std::string title = "Vorpane";
    // Where the window's place is remembered between runs; empty: nowhere.
    std::string placementFile;
    enum class Fullscreen { Remembered, On, Off } fullscreen = Fullscreen::Remembered;
};

// The frame loop: input, update hooks, timers and tweens, frame hooks
// (network completions and the like), deferred destruction and scene
// change, render. Headless runs step a fixed 1/60 s and draw only when a
// screenshot is asked for.
class Application {
public:
    static Application& Get();
    bool Init(const AppConfig& config);
    void Shutdown();

    // One frame; `dt` < 0 uses the fixed step headless and the clock windowed.
    void Frame(float dt = -1.f);
    // The loop: frames until Quit (a window closed, a script's end, SIGINT or
    // SIGTERM), then the quit hook. Returns the exit code with the run's
    // faults folded in (RunHealth); a signal gives 128 + its number.
    int Run();
    // Frames Run has finished.
    int frames() const { return frames_; }
    void Quit(int code = 0);
    bool quitting() const { return quit_; }
    int exitCode() const { return exitCode_; }
    bool headless() const { return config_.headless; }

    // Draws the current frame and writes it as PNG.
    bool Screenshot(const std::string& path);
    // Changes the output size (headless: the offscreen surface).
    void Resize(int width, int height);

    // Called at the start of every frame, before input is read (scripts).
    std::function<void()> beforeFrame;
    // Called by Run after every frame (the driver's own checks).
    std::function<void()> afterFrame;
    // Called once per frame after the tweens (network completions etc.).
    std::vector<std::function<void()>> frameHooks;
    // Window focus and minimise: the game's pause.
    std::function<void(bool focused)> onFocus;
    std::function<void(bool paused)> onPause;
    std::function<void()> onQuit;

    // While paused (the window lost the focus or is minimised) the game's time
    // stands still: frames still run and draw, but nothing that counts time
    // moves, so no level is judged and no timer fires behind the player's back.
    // `onPause` hears each change once.
    void SetPaused(bool paused);
    bool paused() const { return paused_; }

private:
    void PumpEvents();
    void ToggleFullscreen();
    // Lays the viewport out again when the output's size changed: without a
    // window manager no resize event follows a fullscreen switch.
    void FollowOutputSize();
    void RememberWindowedPlace();
    bool IsFullscreen() const;
    void SavePlacement();
    // A window that is neither hidden nor minimised: only then is a frame drawn.
    bool WindowShown() const;
    AppConfig config_;
    bool quit_ = false;
    int exitCode_ = 0;
    int frames_ = 0;
    unsigned long long lastTicks_ = 0;
    bool mouseDown_ = false;
    bool paused_ = false;
    FramePacer pacer_;
    int laidOutW_ = 0, laidOutH_ = 0;
    std::optional<WindowPlacement> windowed_;  // the last windowed place
};

}  // namespace engine
