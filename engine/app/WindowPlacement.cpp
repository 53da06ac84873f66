/*
 * Saves a window rectangle with its fullscreen flag as JSON, reads it back, and fits it to a list
 * of displays. Reading is strict about the rectangle and lenient about the flag. Fitting is a
 * separate step that returns a copy, so the caller has to apply it after a read.
 */
#include "engine/app/WindowPlacement.h"

#include "engine/json/Json.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace engine {

std::optional<WindowPlacement> WindowPlacement::Read(const std::string& file) {
    std::ifstream in(file);
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    Json j;
    JsonProblem problem;
    if (!TryParseJson(text.str(), j, problem, {4096, 4}) || !j.is_object()) return std::nullopt;
    WindowPlacement p;
    for (auto [name, out] : {std::pair{"x", &p.x}, {"y", &p.y}, {"width", &p.width}, {"height", &p.height}})
        if (!j.contains(name) || !JsonInt(j[name], *out)) return std::nullopt;
    if (p.width < 1 || p.height < 1) return std::nullopt;
    // A missing or non-boolean flag counts as windowed and does not reject the file.
    p.fullscreen = j.contains("fullscreen") && j["fullscreen"].is_boolean() && j["fullscreen"].get<bool>();
    return p;
}

bool WindowPlacement::Write(const std::string& file) const {
    Json j = {{"x", x}, {"y", y}, {"width", width}, {"height", height}, {"fullscreen", fullscreen}};
    std::string temp = file + ".tmp";
    bool written = false;
    {
        std::ofstream out(temp, std::ios::trunc);
        written = static_cast<bool>(out << j.dump(2) << "\n");
        // Closing flushes the buffer, so a late write error shows in fail() before the rename
        // replaces the old file.
        out.close();
        written = written && !out.fail();
    }
    // A full disk keeps the old file and leaves no half-written one beside it.
    if (written && std::rename(temp.c_str(), file.c_str()) == 0) return true;
    std::remove(temp.c_str());
    return false;
}

WindowPlacement WindowPlacement::FittedTo(const std::vector<Area>& displays) const {
    if (displays.empty()) return *this;
    int cx = x + width / 2, cy = y + height / 2;
    const Area* on = &displays.front();
    // There is no early exit: where displays overlap, the last one holding the centre wins.
    for (const Area& d : displays)
        if (cx >= d.x && cx < d.x + d.width && cy >= d.y && cy < d.y + d.height) on = &d;
    WindowPlacement p = *this;
    p.width = std::clamp(width, 1, std::max(1, on->width));
    p.height = std::clamp(height, 1, std::max(1, on->height));
    // Uses the size already clamped above. On a 1920 wide display at 0, a window 800 wide at x
    // 1500 moves to 1120.
    p.x = std::clamp(x, on->x, on->x + on->width - p.width);
    p.y = std::clamp(y, on->y, on->y + on->height - p.height);
    return p;
}

}  // namespace engine
