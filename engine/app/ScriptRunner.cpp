#include "engine/app/ScriptRunner.h"

#include "engine/app/Application.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"
#include "engine/ui/UI.h"

#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace engine {
namespace {

std::map<std::string, ScriptRunner::Command>& Extra() {
    static std::map<std::string, ScriptRunner::Command> m;
    return m;
}

// Argument counts of the built-in commands: (minimum, maximum; -1 = any).
const std::map<std::string, std::pair<int, int>>& BuiltIns() {
    static const std::map<std::string, std::pair<int, int>> b = {
        {"wait", {1, 1}},         {"touch-down", {2, 2}},   {"touch-move", {2, 2}},  {"touch-up", {2, 2}},
        {"draw-line", {4, 5}},    {"tap", {1, 1}},          {"load-scene", {1, 1}},  {"screenshot", {1, 1}},
        {"expect-scene", {1, 1}}, {"expect-label", {1, -1}}, {"expect-log", {1, -1}}, {"advance-clock", {1, 1}},
        {"quit", {0, 0}},
    };
    return b;
}

bool ParseFloat(const std::string& s, float& out) {
    try {
        size_t used = 0;
        out = std::stof(s, &used);
        return used == s.size() && std::isfinite(out);
    } catch (...) {
        return false;
    }
}

glm::vec2 WorldToScreen(glm::vec2 w) {
    if (Camera* cam = Camera::main()) return cam->WorldToScreenPoint(w);
    // No camera: the numbers are canvas units.
    float s = Canvas::Scale();
    return {w.x * s + Screen::width() * 0.5f, w.y * s + Screen::height() * 0.5f};
}

int FramesFor(float seconds) { return std::max(0, static_cast<int>(std::lround(seconds / Time::kFixedStep))); }

GameObject* FindActiveNamed(const std::string& name) {
    GameObject* found = nullptr;
    SceneManager::Get().ForEachLoadedObject([&](GameObject& g) {
        if (g.name == name && g.activeInHierarchy() && !g.IsDestroyRequested()) found = &g;
    });
    return found;
}

}  // namespace

void ScriptRunner::AddCommand(const std::string& name, Command command) { Extra()[name] = std::move(command); }

bool ScriptRunner::LoadFile(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = path + ": script not found";
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return Load(ss.str(), path, error);
}

bool ScriptRunner::Load(const std::string& text, const std::string& name, std::string& error) {
    name_ = name;
    lines_.clear();
    std::stringstream ss(text);
    std::string raw;
    int number = 0;
    while (std::getline(ss, raw)) {
        ++number;
        if (auto hash = raw.find('#'); hash != std::string::npos) raw = raw.substr(0, hash);
        std::stringstream ls(raw);
        Line line;
        line.number = number;
        if (!(ls >> line.name)) continue;
        std::getline(ls, line.rest);
        line.rest.erase(0, line.rest.find_first_not_of(" \t"));
        while (!line.rest.empty() && (line.rest.back() == ' ' || line.rest.back() == '\t' || line.rest.back() == '\r'))
            line.rest.pop_back();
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
            static const std::set<std::string> numeric = {"wait", "touch-down", "touch-move", "touch-up", "draw-line",
                                                          "advance-clock"};
            if (numeric.count(line.name))
                for (auto& a : line.args) {
                    float f;
                    if (!ParseFloat(a, f)) {
                        error = where + line.name + ": \"" + a + "\" is not a number";
                        return false;
                    }
                }
        } else if (!Extra().count(line.name)) {
            error = where + "unknown command \"" + line.name + "\"";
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
        if (!pending_()) return;
        pending_ = nullptr;
    }
    while (pc_ < lines_.size()) {
        const Line& line = lines_[pc_++];
        if (!Execute(line)) return;
        if (finished_) return;
    }
    finished_ = true;
    Application::Get().Quit(failures_ ? 1 : 0);
}

bool ScriptRunner::Execute(const Line& line) {
    const auto& a = line.args;
    auto num = [&](size_t i) { return std::stof(a[i]); };
    auto& input = Input::Get();
    const std::string& cmd = line.name;

    if (cmd == "wait") {
        int frames = FramesFor(num(0));
        if (frames == 0) return true;
        pending_ = [frames]() mutable { return --frames <= 0; };
        return false;
    }
    if (cmd == "touch-down") input.FeedDown(0, WorldToScreen({num(0), num(1)}));
    else if (cmd == "touch-move") input.FeedMove(0, WorldToScreen({num(0), num(1)}));
    else if (cmd == "touch-up") input.FeedUp(0, WorldToScreen({num(0), num(1)}));
    else if (cmd == "draw-line") {
        glm::vec2 from{num(0), num(1)}, to{num(2), num(3)};
        int steps = std::max(1, FramesFor(a.size() > 4 ? num(4) : 0.2f));
        input.FeedDown(0, WorldToScreen(from));
        int i = 0;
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
    } else if (cmd == "expect-scene") {
        const std::string& now = SceneManager::Get().CurrentSceneName();
        if (now != a[0]) Fail(line, "expected scene " + a[0] + ", the scene is " + now);
    } else if (cmd == "expect-label") {
        std::string text = line.rest.substr(std::min(line.rest.size(), a[0].size()));
        text.erase(0, text.find_first_not_of(" \t"));
        GameObject* g = FindActiveNamed(a[0]);
        Label* l = g ? g->GetComponent<Label>() : nullptr;
        if (!l) Fail(line, "expect-label: no active label named " + a[0]);
        else if (l->text != text) Fail(line, "expected label " + a[0] + " to show \"" + text + "\", it shows \"" + l->text + "\"");
    } else if (cmd == "expect-log") {
        if (!Log::HasLineContaining(line.rest)) Fail(line, "expected a log line containing \"" + line.rest + "\"");
    } else if (cmd == "advance-clock") {
        Clock::Advance(static_cast<int64_t>(std::llround(num(0) * 1000.0)));
    } else if (cmd == "quit") {
        finished_ = true;
        Application::Get().Quit(failures_ ? 1 : 0);
    } else {
        std::string error;
        if (!Extra()[cmd](a, line.rest, error)) Fail(line, cmd + ": " + error);
    }
    return true;
}

}  // namespace engine
