#include "LevelWriter.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

using nlohmann::ordered_json;

namespace {

double R2(float v) { return std::round(static_cast<double>(v) * 100) / 100; }
ordered_json Pt(glm::vec2 p) { return ordered_json::array({R2(p.x), R2(p.y)}); }

ordered_json Actor(const BoardActor& a) {
    bool grass = a.type == PlayerType::Grass;
    ordered_json sprite{{"component", "SpriteRenderer"}, {"atlas", "SquareUI"},
                        {"sprite", grass ? "grass" : a.type == PlayerType::Wolf ? "wolf_1_1" : "pig_1_1"},
                        {"order", grass ? 4 : 5}};
    ordered_json comps = ordered_json::array({{{"component", "Player"}, {"type", static_cast<int>(a.type)}},
                                              {{"component", "CircleCollider2D"}, {"radius", R2(a.radius)}}, sprite});
    if (!grass) comps.push_back({{"component", a.type == PlayerType::Wolf ? "WolfAnim" : "PigAnim"}});
    return {{"name", a.name}, {"tag", "Player"}, {"layer", "Player"}, {"position", Pt(a.position)}, {"components", comps}};
}

// Numbers and short numeric arrays stay on one line, as the hand-made files have them.
bool Flat(const ordered_json& j) {
    if (!j.is_array()) return !j.is_object();
    for (auto& e : j)
        if (!(e.is_number() || (e.is_array() && e.size() <= 3 && std::all_of(e.begin(), e.end(), [](auto& x) { return x.is_number(); }))))
            return false;
    return true;
}

void Write(std::ostream& out, const ordered_json& j, int indent) {
    std::string pad(indent, ' '), inner(indent + 2, ' ');
    if (Flat(j)) {
        std::string s = j.dump();
        std::string spaced;
        for (char c : s) spaced += c == ',' ? std::string(", ") : std::string(1, c);
        out << spaced;
        return;
    }
    bool obj = j.is_object();
    out << (obj ? "{\n" : "[\n");
    size_t i = 0;
    for (auto it = j.begin(); it != j.end(); ++it, ++i) {
        out << inner;
        if (obj) out << ordered_json(it.key()).dump() << ": ";
        Write(out, *it, indent + 2);
        out << (i + 1 < j.size() ? ",\n" : "\n");
    }
    out << pad << (obj ? "}" : "]");
}

}  // namespace

std::string LevelWriter::LayoutName(int id) { return "Level " + std::string(id <= 9 ? "0" : "") + std::to_string(id); }

std::string LevelWriter::LayoutJson(int id, const DesignedLevel& level) {
    ordered_json pieces = ordered_json::array();
    int n = 0;
    for (auto& outline : level.layout.pieces) {
        ordered_json pts = ordered_json::array();
        for (auto& p : outline) pts.push_back(Pt(p));
        pieces.push_back({{"name", "Piece" + std::to_string(++n)},
                          {"position", {0, 0}},
                          {"components", ordered_json::array({{{"component", "PolygonCollider2D"}, {"points", pts}},
                                                              {{"component", "GroundRenderer"}},
                                                              {{"component", "Sliceable2D"}},
                                                              {{"component", "PolygonColliderGenerator"}}})}});
    }
    ordered_json children = ordered_json::array();
    children.push_back({{"name", "Ground"}, {"tag", "Ground"}, {"position", {0, 0}}, {"children", pieces}});
    for (auto& a : level.layout.actors) children.push_back(Actor(a));
    if (level.layout.diamond)
        children.push_back({{"name", "Diamond"}, {"layer", "Diamond"}, {"position", Pt(*level.layout.diamond)},
                            {"components", ordered_json::array({{{"component", "GameDiamond"}},
                                                                {{"component", "CircleCollider2D"}, {"radius", 0.25}},
                                                                {{"component", "SpriteRenderer"}, {"atlas", "SquareUI"},
                                                                 {"sprite", "diamond"}, {"order", 6}}})}});
    if (level.house)
        children.push_back({{"name", "House"}, {"position", Pt(*level.house)},
                            {"components", ordered_json::array({{{"component", "House"}},
                                                                {{"component", "SpriteRenderer"}, {"atlas", "SquareUI"},
                                                                 {"sprite", "toilet_man_1"}, {"order", 3}}})}});
    ordered_json root{{"name", LayoutName(id)}, {"tag", "Untagged"}, {"layer", "Default"}, {"active", true},
                      {"position", {0, 0}}, {"rotation", 0}, {"scale", {1, 1}},
                      {"components", ordered_json::array({{{"component", "LevelComponent"}}})}, {"children", children}};
    std::ostringstream out;
    Write(out, root, 0);
    out << "\n";
    return out.str();
}

void LevelWriter::UpdateTable(const std::string& file, const std::vector<std::pair<int, const DesignedLevel*>>& levels) {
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
