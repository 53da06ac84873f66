// Data to layout JSON, in the shape of the shipped files.
#include "levelformat/LevelFormat.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <sstream>

using nlohmann::ordered_json;

namespace {

// The shortest decimal that reads back as the same float: 1.35f is written 1.35, 2.f is 2.
ordered_json Num(float v) {
    // Whole values are stored as integers because a JSON float would be dumped as 2.0. The 1e7
    // bound keeps large values and infinities away from the cast, and NaN already fails the first
    // comparison.
    if (v == std::trunc(v) && std::fabs(v) < 1e7f) return static_cast<long long>(v);
    char buf[32];
    // Widening the float directly would expose its rounding, 1.35f turning into 1.35000002 and
    // more digits. Going through the shortest text and back gives the double nearest 1.35, which
    // dumps as 1.35. to_chars adds no terminator, so the string is cut at the returned end.
    auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
    return std::strtod(std::string(buf, end).c_str(), nullptr);
}
ordered_json Pt(glm::vec2 p) { return ordered_json::array({Num(p.x), Num(p.y)}); }
// Starting from array() makes an empty outline come out as [] and not as null.
ordered_json Points(const std::vector<glm::vec2>& outline) {
    ordered_json pts = ordered_json::array();
    for (auto& p : outline) pts.push_back(Pt(p));
    return pts;
}

// The kind is written as its enum number, so renumbering PlayerType changes the file format. Grass
// gets order 4 where wolves and pigs get 5, and has no animation component.
ordered_json Actor(const LevelActor& a) {
    bool grass = a.type == PlayerType::Grass;
    ordered_json sprite{{"component", "SpriteRenderer"}, {"atlas", "SquareUI"},
                        {"sprite", grass ? "grass" : a.type == PlayerType::Wolf ? "wolf_1_1" : "pig_1_1"},
                        {"order", grass ? 4 : 5}};
    ordered_json comps = ordered_json::array({{{"component", "Player"}, {"type", static_cast<int>(a.type)}},
                                              {{"component", "CircleCollider2D"}, {"radius", Num(a.radius)}}, sprite});
    if (!grass) comps.push_back({{"component", a.type == PlayerType::Wolf ? "WolfAnim" : "PigAnim"}});
    return {{"name", a.name}, {"tag", "Player"}, {"layer", "Player"}, {"position", Pt(a.position)}, {"components", comps}};
}

// Numbers and short numeric arrays stay on one line, as the hand-made files have them.
bool Flat(const ordered_json& j) {
    // Write relies on this test to keep strings and objects out of the arrays it puts on one line.
    // A list of points such as [[0,1],[2,1]] passes whatever its length, and so does an empty
    // array.
    if (!j.is_array()) return !j.is_object();
    for (auto& e : j)
        if (!(e.is_number() ||
              (e.is_array() && e.size() <= 3 && std::all_of(e.begin(), e.end(), [](auto& x) { return x.is_number(); }))))
            return false;
    return true;
}

// The parent has already written the indentation and key, and adds the comma and line end
// afterwards, so a value starts and ends without whitespace of its own. indent is the column of
// the closing bracket; members sit two deeper.
void Write(std::ostream& out, const ordered_json& j, int indent) {
    std::string pad(indent, ' '), inner(indent + 2, ' ');
    if (!j.is_structured()) {
        out << j.dump();
        return;
    }
    if (Flat(j)) {
        // Only numbers in here: every comma is a separator, none is inside a string.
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
        // Dumping the key as a JSON string gives it its quotes and escapes. Only objects have
        // keys, so it.key() must stay behind this test.
        if (obj) out << ordered_json(it.key()).dump() << ": ";
        Write(out, *it, indent + 2);
        // JSON allows no comma after the last member: with size 3, i of 0 and 1 get one and 2 does
        // not.
        out << (i + 1 < j.size() ? ",\n" : "\n");
    }
    out << pad << (obj ? "}" : "]");
}

}  // namespace

// The layout is not validated here: a board with faults is written as it stands.
std::string LevelFormat::ToJson(const LevelLayout& layout, const std::string& name) {
    ordered_json pieces = ordered_json::array();
    ordered_json renderer{{"component", "GroundRenderer"}};
    if (!layout.groundTexture.empty()) renderer["texture"] = layout.groundTexture;
    for (size_t i = 0; i < layout.pieces.size(); ++i) {
        // pieceNames may be shorter than pieces. Three pieces with the names "Left" and "" come
        // out as Left, Piece2 and Piece3.
        std::string pieceName = i < layout.pieceNames.size() ? layout.pieceNames[i] : "";
        if (pieceName.empty()) pieceName = "Piece" + std::to_string(i + 1);
        pieces.push_back({{"name", pieceName},
                          {"position", {0, 0}},
                          {"components", ordered_json::array({{{"component", "PolygonCollider2D"}, {"points", Points(layout.pieces[i])}},
                                                              renderer,
                                                              {{"component", "Sliceable2D"}},
                                                              {{"component", "PolygonColliderGenerator"}}})}});
    }
    ordered_json children = ordered_json::array();
    children.push_back({{"name", "Ground"}, {"tag", "Ground"}, {"position", {0, 0}}, {"children", pieces}});
    for (auto& a : layout.actors) children.push_back(Actor(a));
    if (layout.diamond)
        children.push_back({{"name", "Diamond"}, {"layer", "Diamond"}, {"position", Pt(*layout.diamond)},
                            {"components", ordered_json::array({{{"component", "GameDiamond"}},
                                                                {{"component", "CircleCollider2D"}, {"radius", Num(layout.diamondRadius)}},
                                                                {{"component", "SpriteRenderer"}, {"atlas", "SquareUI"},
                                                                 {"sprite", "diamond"}, {"order", 6}}})}});
    if (layout.house)
        children.push_back({{"name", "House"}, {"position", Pt(*layout.house)},
                            {"components", ordered_json::array({{{"component", "House"}},
                                                                {{"component", "SpriteRenderer"}, {"atlas", "SquareUI"},
                                                                 {"sprite", "toilet_man_1"}, {"order", 3}}})}});
    for (auto& w : layout.walls) {
        ordered_json wall{{"name", w.name}, {"tag", "Wall"}, {"components", ordered_json::array()}};
        // A wall without an outline keeps an empty component list instead of a collider without
        // points.
        if (!w.outline.empty())
            wall["components"].push_back({{"component", "PolygonCollider2D"}, {"points", Points(w.outline)}});
        children.push_back(wall);
    }
    // Root, Ground and pieces all sit at 0,0 with no rotation and scale 1, so outlines and
    // positions can be written in the layout's world units without conversion. ordered_json keeps
    // the keys in the order given here.
    ordered_json root{{"name", name}, {"tag", "Untagged"}, {"layer", "Default"}, {"active", true},
                      {"position", {0, 0}}, {"rotation", 0}, {"scale", {1, 1}},
                      {"components", ordered_json::array({{{"component", "LevelComponent"}}})}, {"children", children}};
    std::ostringstream out;
    Write(out, root, 0);
    out << "\n";
    return out.str();
}
