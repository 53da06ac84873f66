/*
 * Checks a whole script before any of it runs, then plays it back inside the frame loop. Load
 * turns the text into lines with counted arguments and converted numbers, so Execute can index
 * them without testing; a command must be added before Load, or its name is refused. Tick, meant
 * to be called once a frame, runs lines until one needs time: that one leaves a function in
 * pending_, which later Ticks ask until it returns true. Failed expectations are only counted, and
 * the script's end quits the application with 1 if there were any, else 0.
 */
#include "engine/app/ScriptRunner.h"

#include "engine/app/Application.h"
#include "engine/app/FaultGuard.h"
#include "engine/app/StrictNumber.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderers.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"
#include "engine/ui/UI.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace engine {
namespace {

struct ExtraCommand {
    ScriptRunner::Command run;
    ScriptRunner::Check check;
};

// What the running extra command asked to wait for.
std::function<bool()>& HoldRequest() {
    static std::function<bool()> hold;
    return hold;
}

std::map<std::string, ExtraCommand>& Extra() {
    static std::map<std::string, ExtraCommand> m;
    return m;
}

// Argument counts of the built-in commands: (minimum, maximum; -1 = any).
const std::map<std::string, std::pair<int, int>>& BuiltIns() {
    static const std::map<std::string, std::pair<int, int>> b = {
        {"wait", {1, 1}},         {"touch-down", {2, 2}},   {"touch-move", {2, 2}},  {"touch-up", {2, 2}},
        {"draw-line", {4, 5}},    {"tap", {1, 1}},          {"load-scene", {1, 1}},  {"screenshot", {1, 1}},
        {"expect-scene", {1, 1}}, {"expect-label", {1, -1}}, {"expect-log", {1, -1}}, {"advance-clock", {1, 1}},
        {"quit", {0, 0}},         {"draw", {0, 0}},
    };
    return b;
}

// The range of each numeric argument of a built-in, by position (the last
// range repeats).
struct NumericRange {
    double min, max;
    const char* unit;
};
const std::map<std::string, std::vector<NumericRange>>& NumericArguments() {
    using S = ScriptRunner;
    static const NumericRange coordinate{-S::kMaxCoordinate, S::kMaxCoordinate, "world units"};
    static const NumericRange wait{0.0, S::kMaxWaitSeconds, "seconds"};
    static const std::map<std::string, std::vector<NumericRange>> n = {
        {"wait", {wait}},
        {"touch-down", {coordinate}},
        {"touch-move", {coordinate}},
        {"touch-up", {coordinate}},
        {"draw-line", {coordinate, coordinate, coordinate, coordinate, wait}},
        {"advance-clock", {{-S::kMaxClockSeconds, S::kMaxClockSeconds, "seconds"}}},
    };
    return n;
}

std::string Plain(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

glm::vec2 WorldToScreen(glm::vec2 w) {
    if (Camera* cam = Camera::main()) return cam->WorldToScreenPoint(w);
    // No camera: the numbers are canvas units.
    float s = Canvas::Scale();
    // Canvas units count from the screen's centre: at scale 2 on a 720 pixel wide screen, x = 10
    // gives 10 * 2 + 360 = 380.
    return {w.x * s + Screen::width() * 0.5f, w.y * s + Screen::height() * 0.5f};
}

// Whole frames of the fixed step; anything above zero lasts at least one.
int FramesFor(double seconds) {
    // At 1/60 s a step, 0.5 s is 30 frames; 0.001 s rounds to 0 and is raised to 1, so a short
    // wait still lets a frame pass.
    if (seconds <= 0.0) return 0;
    return std::max(1, static_cast<int>(std::lround(seconds / Time::kFixedStep)));
}

// With several matches the one visited last wins. Inactive objects and those already asked to be
// destroyed do not count.
GameObject* FindActiveNamed(const std::string& name) {
    GameObject* found = nullptr;
    SceneManager::Get().ForEachLoadedObject([&](GameObject& g) {
        if (g.name == name && g.activeInHierarchy() && !g.IsDestroyRequested()) found = &g;
    });
    return found;
}

}  // namespace

// Meant to be called from inside a command's run function: Execute empties the slot before the
// command and collects it after. A second call replaces the first.
void ScriptRunner::HoldUntil(std::function<bool()> done) { HoldRequest() = std::move(done); }

// A name added twice keeps the later command. An empty `check` accepts whatever arguments come.
// Built-in names are looked up first, so an added command cannot replace one.
void ScriptRunner::AddCommand(const std::string& name, Command command, Check check) {
    Extra()[name] = {std::move(command), std::move(check)};
}

// Converts the arguments in order, so line.numbers[i] belongs to line.args[i]; Execute relies on
// that. Commands without numeric arguments pass with numbers left empty.
bool ScriptRunner::CheckBuiltIn(Line& line, std::string& error) {
    auto n = NumericArguments().find(line.name);
    if (n == NumericArguments().end()) return true;
    const auto& ranges = n->second;
    for (size_t i = 0; i < line.args.size(); ++i) {
        const std::string& a = line.args[i];
        // Past the end of the list the last range is used: touch-down has one range, so its y at
        // index 1 takes index 0.
        const NumericRange& r = ranges[std::min(i, ranges.size() - 1)];
        auto value = StrictNumber::Decimal(a);
        if (!value) {
            error = line.name + ": \"" + a + "\" is not a number";
            return false;
        }
        if (*value < r.min || *value > r.max) {
            error = line.name + ": " + a + " is out of range (" + Plain(r.min) + " to " + Plain(r.max) + " " + r.unit + ")";
            return false;
        }
        line.numbers.push_back(*value);
    }
    return true;
}

bool ScriptRunner::LoadFile(const std::string& path, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        error = path + ": script not found";
        return false;
    }
    // A folder opens as a stream too, and reads as an empty script.
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = path + ": not a script file";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    if (!in || !(ss << in.rdbuf()) || in.bad()) {
        error = path + ": script not readable";
        return false;
    }
    return Load(ss.str(), path, error);
}

// Stops at the first bad line, with its name and number in `error`. The play position and the
// failure count start anew only once the whole text has passed.
bool ScriptRunner::Load(const std::string& text, const std::string& name, std::string& error) {
    name_ = name;
    lines_.clear();
    std::stringstream ss(text);
    std::string raw;
    int number = 0;
    while (std::getline(ss, raw)) {
        ++number;
        // A # cuts the line wherever it stands, so no argument or expected text can contain one.
        if (auto hash = raw.find('#'); hash != std::string::npos) raw = raw.substr(0, hash);
        std::stringstream ls(raw);
        Line line;
        line.number = number;
        if (!(ls >> line.name)) continue;
        std::getline(ls, line.rest);
        line.rest.erase(0, line.rest.find_first_not_of(" \t"));
        while (!line.rest.empty() && (line.rest.back() == ' ' || line.rest.back() == '\t' || line.rest.back() == '\r'))
            line.rest.pop_back();
        // args splits at whitespace while rest keeps the inner spaces, which expect-label and
        // expect-log need for their texts.
        std::stringstream as(line.rest);
        std::string w;
        while (as >> w) line.args.push_back(w);
        auto where = name + ":" + std::to_string(number) + ": ";
        auto b = BuiltIns().find(line.name);
        if (b != BuiltIns().end()) {
            int n = static_cast<int>(line.args.size());
            if (n < b->second.first || (b->second.second >= 0 && n > b->second.second)) {
                error = where + line.name + ": wrong number of arguments";
                return false;
            }
            std::string why;
            if (!CheckBuiltIn(line, why)) {
                error = where + why;
                return false;
            }
        } else if (auto e = Extra().find(line.name); e == Extra().end()) {
            error = where + "unknown command \"" + line.name + "\"";
            return false;
        } else if (std::string why; e->second.check && !e->second.check(line.args, why)) {
            error = where + line.name + ": " + why;
            return false;
        }
        lines_.push_back(std::move(line));
    }
    pc_ = 0;
    finished_ = false;
    failures_ = 0;
    return true;
}

void ScriptRunner::Fail(const Line& line, const std::string& what) {
    ++failures_;
    Log::Error("script " + name_ + ":" + std::to_string(line.number) + ": " + what);
}

void ScriptRunner::Tick() {
    if (finished_) return;
    if (pending_) {
        bool done = true;
        // A wait that throws counts as done: `done` keeps its true, and the script moves on
        // instead of throwing again each frame.
        try {
            done = pending_();
        } catch (const std::exception& e) {
            FaultGuard::Report("script " + name_, e);
        }
        if (!done) return;
        pending_ = nullptr;
    }
    while (pc_ < lines_.size()) {
        // The position moves on before the command runs, so a line that throws or waits is not run
        // again.
        const Line& line = lines_[pc_++];
        try {
            if (!Execute(line)) return;
        } catch (const std::exception& e) {
            // A command that meets a broken asset: the session goes on.
            FaultGuard::Report("script " + name_ + ":" + std::to_string(line.number), e);
        }
        if (finished_) return;
    }
    finished_ = true;
    Application::Get().Quit(failures_ ? 1 : 0);
}

// True means the next line may run in the same Tick; false means pending_ has been set and the
// script waits.
bool ScriptRunner::Execute(const Line& line) {
    const auto& a = line.args;
    auto num = [&](size_t i) { return static_cast<float>(line.numbers[i]); };
    auto& input = Input::Get();
    const std::string& cmd = line.name;

    if (cmd == "wait") {
        int frames = FramesFor(line.numbers[0]);
        if (frames == 0) return true;
        // The first count comes at the next Tick: wait 0.05 gives 3 frames, so the next command
        // runs three Ticks later.
        pending_ = [frames]() mutable { return --frames <= 0; };
        return false;
    }
    if (cmd == "touch-down") input.FeedDown(0, WorldToScreen({num(0), num(1)}));
    else if (cmd == "touch-move") input.FeedMove(0, WorldToScreen({num(0), num(1)}));
    else if (cmd == "touch-up") input.FeedUp(0, WorldToScreen({num(0), num(1)}));
    else if (cmd == "draw-line") {
        glm::vec2 from{num(0), num(1)}, to{num(2), num(3)};
        // 0.2 s by default, which is 12 steps. At least one step, also for a duration of 0, keeps
        // the division by steps valid.
        int steps = std::max(1, FramesFor(a.size() > 4 ? line.numbers[4] : 0.2));
        input.FeedDown(0, WorldToScreen(from));
        int i = 0;
        // One move per Tick: with 12 steps the moves go to 1/12, 2/12 and so on up to the end
        // point, and the release follows in the 13th Tick. Positions stay in world units and are
        // converted anew each time, so a moving camera is followed.
        pending_ = [=]() mutable {
            if (i < steps) {
                ++i;
                Input::Get().FeedMove(0, WorldToScreen(from + (to - from) * (static_cast<float>(i) / steps)));
                return false;
            }
            Input::Get().FeedUp(0, WorldToScreen(to));
            return true;
        };
        return false;
    } else if (cmd == "tap") {
        Button* b = EventSystem::FindButton(a[0]);
        if (!b) Fail(line, "tap: no active control named " + a[0]);
        else b->Click();
    } else if (cmd == "load-scene") {
        if (!SceneManager::Get().IsRegistered(a[0])) Fail(line, "load-scene: no scene named " + a[0]);
        else SceneManager::Get().LoadScene(a[0]);
    } else if (cmd == "screenshot") {
        if (!Application::Get().Screenshot(a[0])) Fail(line, "screenshot: not written: " + a[0]);
    } else if (cmd == "draw") {
        // What a screenshot draws, written nowhere: start-up is timed to this.
        RenderSystem::RenderFrame();
    } else if (cmd == "expect-scene") {
        const std::string& now = SceneManager::Get().CurrentSceneName();
        if (now != a[0]) Fail(line, "expected scene " + a[0] + ", the scene is " + now);
    } else if (cmd == "expect-label") {
        // Taken from rest, so the text keeps its inner spaces. A name alone expects an empty
        // label.
        std::string text = line.rest.substr(std::min(line.rest.size(), a[0].size()));
        text.erase(0, text.find_first_not_of(" \t"));
        GameObject* g = FindActiveNamed(a[0]);
        Label* l = g ? g->GetComponent<Label>() : nullptr;
        if (!l) Fail(line, "expect-label: no active label named " + a[0]);
        else if (l->text != text) Fail(line, "expected label " + a[0] + " to show \"" + text + "\", it shows \"" + l->text + "\"");
    } else if (cmd == "expect-log") {
        if (!Log::HasLineContaining(line.rest)) Fail(line, "expected a log line containing \"" + line.rest + "\"");
    } else if (cmd == "advance-clock") {
        Clock::Advance(static_cast<int64_t>(std::llround(line.numbers[0] * 1000.0)));
    } else if (cmd == "quit") {
        finished_ = true;
        Application::Get().Quit(failures_ ? 1 : 0);
    } else {
        std::string error;
        HoldRequest() = nullptr;
        bool ok = Extra()[cmd].run(a, line.rest, error);
        auto hold = std::move(HoldRequest());
        // A moved-from std::function has no defined content, so the slot is emptied explicitly.
        // The request of a command that failed is dropped.
        HoldRequest() = nullptr;
        if (!ok) {
            Fail(line, cmd + ": " + error);
        } else if (hold) {
            int framesLeft = FramesFor(kMaxWaitSeconds);
            // The line is captured by copy, so the wait does not depend on lines_. `hold` is asked
            // once a Tick; running out of frames fails the line but still returns true, so the
            // script goes on.
            pending_ = [this, line, hold, framesLeft]() mutable {
                if (hold()) return true;
                if (--framesLeft > 0) return false;
                Fail(line, line.name + ": still waiting after " + std::to_string(static_cast<int>(kMaxWaitSeconds)) + " s");
                return true;
            };
            return false;
        }
    }
    return true;
}

}  // namespace engine
