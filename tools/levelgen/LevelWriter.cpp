/*
 * Rounds designed geometry to hundredths and serialises it as two kinds of JSON: one layout text
 * per level, and a table that holds the solution lines as hints. LayoutJson only builds a string
 * for its caller to save, while UpdateTable reads and rewrites its file itself. Both round through
 * R2, so shapes and hints land on the same grid.
 */
#include "LevelWriter.h"

#include "levelformat/LevelFormat.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

using nlohmann::ordered_json;

namespace {

// Stays in double because a rounded float would widen again when dumped: 1.23f prints as
// 1.2300000190734863, this as 1.23.
double R2(float v) { return std::round(static_cast<double>(v) * 100) / 100; }
glm::vec2 Hundredths(glm::vec2 p) { return {static_cast<float>(R2(p.x)), static_cast<float>(R2(p.y))}; }

}  // namespace

std::string LevelWriter::LayoutJson(int id, const DesignedLevel& level) {
    // Designed in full precision, written in hundredths as the hand-made files are.
    LevelLayout layout = level.layout;
    for (auto& outline : layout.pieces)
        for (auto& p : outline) p = Hundredths(p);
    for (auto& a : layout.actors) {
        a.position = Hundredths(a.position);
        a.radius = static_cast<float>(R2(a.radius));
    }
    if (layout.diamond) layout.diamond = Hundredths(*layout.diamond);
    if (level.house) layout.house = Hundredths(*level.house);
    return LevelFormat::ToJson(layout, LevelFormat::LayoutName(id));
}
void LevelWriter::UpdateTable(const std::string& file, const std::vector<std::pair<int, const DesignedLevel*>>& levels) {
    // Keyed by id, so a new entry replaces the old one whole and the output comes out sorted. A
    // missing or malformed table throws before anything is written.
    std::map<int, ordered_json> byId;
    {
        std::ifstream in(file);
        if (!in) throw std::runtime_error("cannot read " + file);
        for (auto& e : ordered_json::parse(in)) byId[e.at("id").get<int>()] = e;
    }
    for (auto& [id, level] : levels) {
        ordered_json hints = ordered_json::array();
        int n = 0;
        for (auto& [a, b] : level->lines)
            hints.push_back({{"id", ++n},
                             {"points", ordered_json::array({{{"x", R2(a.x)}, {"y", R2(a.y)}}, {{"x", R2(b.x)}, {"y", R2(b.y)}}})}});
        byId[id] = {{"id", id}, {"lineHints", hints}};
    }
    // Printing by hand puts both points of a hint on one line. Only the keys named here reach the
    // file.
    std::ostringstream out;
    out << "[\n";
    size_t i = 0;
    for (auto& [id, e] : byId) {
        out << "  {\n    \"id\": " << id << ",\n    \"lineHints\": [\n";
        size_t k = 0;
        for (auto& h : e["lineHints"]) {
            out << "      {\n        \"id\": " << h["id"].dump() << ",\n        \"points\": [";
            size_t m = 0;
            for (auto& p : h["points"])
                out << "{ \"x\": " << p["x"].dump() << ", \"y\": " << p["y"].dump() << " }" << (++m < h["points"].size() ? ", " : "");
            out << "]\n      }" << (++k < e["lineHints"].size() ? ",\n" : "\n");
        }
        out << "    ]\n  }" << (++i < byId.size() ? ",\n" : "\n");
    }
    out << "]\n";
    std::ofstream(file) << out.str();
}
