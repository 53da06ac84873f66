// Layout JSON to data: every object of the tree is read or refused, so what the
// data holds is all the file says.
#include "engine/json/Json.h"
#include "levelformat/LevelFormat.h"

#include <glm/mat3x3.hpp>
#include <glm/trigonometric.hpp>

#include <cmath>
#include <set>

using engine::Json;

namespace {

// Far beyond any board: a number this large is a mistake, not a position.
constexpr double kReach = 1e4;

// Walks the tree from Read downwards, with each method handling one kind of object and adding to
// the layout passed along. The where argument grows into a path such as source/root/child, so a
// message points at the object at fault. The only state is the source name; the first problem
// throws, so a half-filled layout never gets out.
struct Reader {
    std::string source;

    // Marked as not returning, so checks can simply call it and the code after them may assume
    // they held.
    [[noreturn]] void Fail(const std::string& where, const std::string& what) const {
        throw LevelFormatError(where + ": " + what);
    }

    double Number(const Json& v, const std::string& where, const std::string& key) const {
        if (!v.is_number()) Fail(where, "\"" + key + "\" must be a number");
        double d = v.get<double>();
        if (!std::isfinite(d) || std::fabs(d) > kReach)
            Fail(where, "\"" + key + "\" is " + v.dump() + ", beyond the board's reach");
        return d;
    }

    // A third value is checked like the others and then dropped, as the board is flat.
    glm::vec2 Vec2(const Json& v, const std::string& where, const std::string& key) const {
        if (!v.is_array() || v.size() < 2 || v.size() > 3) Fail(where, "\"" + key + "\" must be [x, y] or [x, y, z]");
        for (auto& n : v) Number(n, where, key);
        return {static_cast<float>(v[0].get<double>()), static_cast<float>(v[1].get<double>())};
    }

    // A key that is absent gives the default, but one present with another type is refused. The
    // node must already be known to be an object.
    std::string String(const Json& node, const std::string& where, const char* key, const std::string& def) const {
        if (!node.contains(key)) return def;
        if (!node[key].is_string()) Fail(where, std::string("\"") + key + "\" must be a string");
        return node[key].get<std::string>();
    }

    // The object's own transform, as the scene composes it: scale, rotate, translate.
    glm::mat3 Local(const Json& node, const std::string& where) const {
        glm::vec2 pos = node.contains("position") ? Vec2(node["position"], where, "position") : glm::vec2(0.f);
        glm::vec2 scale = node.contains("scale") ? Vec2(node["scale"], where, "scale") : glm::vec2(1.f);
        // A negative scale passes and mirrors the object. Mirroring on one axis reverses the
        // direction of an outline, which OutlineFault then reports as clockwise.
        if (scale.x == 0.f || scale.y == 0.f) Fail(where, "a scale of 0 collapses it");
        float deg = node.contains("rotation") ? static_cast<float>(Number(node["rotation"], where, "rotation")) : 0.f;
        float r = glm::radians(deg);
        float c = std::cos(r), s = std::sin(r);
        // The values fill the matrix column by column: the scaled x axis, the scaled y axis, then
        // the position. With scale (2,1), a rotation of 90 and position (3,0), the point (1,0)
        // becomes (0,2) and lands on (3,2).
        return glm::mat3(c * scale.x, s * scale.x, 0.f, -s * scale.y, c * scale.y, 0.f, pos.x, pos.y, 1.f);
    }

    static glm::vec2 Apply(const glm::mat3& m, glm::vec2 p) {
        glm::vec3 w = m * glm::vec3(p, 1.f);
        return {w.x, w.y};
    }
    // The lengths of the first two columns are the sizes of the two scales, whatever the rotation.
    // A circle stays a circle here, so the larger one is used: scale (2,-3) gives 3.
    static float ScaleOf(const glm::mat3& m) {
        return std::max(std::hypot(m[0][0], m[0][1]), std::hypot(m[1][0], m[1][1]));
    }

    // Checks the object's own keys and returns its components by name; each
    // component may appear once and only if `allowed` names it.
    std::map<std::string, const Json*> Object(const Json& node, const std::string& where,
                                              const std::set<std::string>& allowed) const {
        static const std::set<std::string> keys = {"name",     "tag",   "layer",      "active",
                                                   "position", "scale", "rotation",   "components",
                                                   "children"};
        if (!node.is_object()) Fail(where, "an object must be a JSON object");
        for (auto it = node.begin(); it != node.end(); ++it)
            if (!keys.count(it.key())) Fail(where, "unknown key \"" + it.key() + "\"");
        // Absent or true passes; any other value is refused, even one that is not a boolean.
        if (node.contains("active") && node["active"] != true) Fail(where, "an inactive object cannot be played");
        std::map<std::string, const Json*> out;
        if (!node.contains("components")) return out;
        if (!node["components"].is_array()) Fail(where, "\"components\" must be a list");
        for (const auto& c : node["components"]) {
            if (!c.is_object() || !c.contains("component") || !c["component"].is_string())
                Fail(where, "each component needs a \"component\" name");
            std::string type = c["component"].get<std::string>();
            if (!allowed.count(type)) Fail(where, "unknown component \"" + type + "\"");
            if (out.count(type)) Fail(where, "two " + type + " components");
            // Points into the node itself, so the map is good only while the parsed JSON stays
            // alive and unchanged.
            out[type] = &c;
        }
        return out;
    }

    // Refuses a component's keys other than `keys`.
    void Keys(const Json& comp, const std::string& where, const std::set<std::string>& keys) const {
        // The name under "component" is exempt because Object has already used it to find the
        // entry.
        for (auto it = comp.begin(); it != comp.end(); ++it)
            if (it.key() != "component" && !keys.count(it.key()))
                Fail(where, comp["component"].get<std::string>() + " has an unknown key \"" + it.key() + "\"");
    }

    // The offset is added before the matrix, so it turns and scales with the object: point (1,1),
    // offset (1,0) and scale 2 give (4,2). The order of points is kept, and their number is left
    // to OutlineFault for ground pieces.
    std::vector<glm::vec2> Points(const Json& comp, const std::string& where, const glm::mat3& m) const {
        if (!comp.contains("points") || !comp["points"].is_array()) Fail(where, "PolygonCollider2D needs \"points\"");
        glm::vec2 offset = comp.contains("offset") ? Vec2(comp["offset"], where, "offset") : glm::vec2(0.f);
        std::vector<glm::vec2> out;
        for (const auto& p : comp["points"]) out.push_back(Apply(m, Vec2(p, where, "points") + offset));
        return out;
    }

    const std::vector<Json>& Children(const Json& node, const std::string& where) const {
        // Shared empty list, so that a reference can be returned for a node without children.
        static const std::vector<Json> none;
        if (!node.contains("children")) return none;
        if (!node["children"].is_array()) Fail(where, "\"children\" must be a list");
        return node["children"].get_ref<const Json::array_t&>();
    }

    // The ground object is just a frame for its pieces and may hold no components itself. A ground
    // without pieces passes here; Faults reports it.
    void Ground(const Json& node, const std::string& where, LevelLayout& out) const {
        Object(node, where, {});
        glm::mat3 ground = Local(node, where);
        bool first = true;
        for (const auto& piece : Children(node, where)) {
            // Tests for an object first because the key lookup needs one. Anything else falls
            // through with a stand-by name to Object, which refuses it.
            std::string name = piece.is_object() ? String(piece, where, "name", "") : "";
            std::string here = where + "/" + (name.empty() ? "GameObject" : name);
            auto comps = Object(piece, here, {"PolygonCollider2D", "GroundRenderer", "Sliceable2D", "PolygonColliderGenerator"});
            if (!Children(piece, here).empty()) Fail(here, "a ground piece has no children");
            if (!comps.count("PolygonCollider2D")) Fail(here, "a ground piece needs a PolygonCollider2D");
            if (!comps.count("Sliceable2D")) Fail(here, "a ground piece needs Sliceable2D");
            Keys(*comps["PolygonCollider2D"], here, {"points", "offset"});
            std::string texture;
            if (comps.count("GroundRenderer")) {
                Keys(*comps["GroundRenderer"], here, {"texture"});
                texture = String(*comps["GroundRenderer"], here, "texture", "");
            }
            // The first piece sets the texture for the layout. A piece without a GroundRenderer
            // counts as an empty name, so mixing it with textured pieces is refused.
            if (!first && texture != out.groundTexture) Fail(here, "every ground piece must use the same texture");
            out.groundTexture = texture;
            first = false;
            for (auto* k : {"Sliceable2D", "PolygonColliderGenerator"})
                if (comps.count(k)) Keys(*comps[k], here, {});
            // Applied right to left: the piece's own transform, then the ground's. The root's
            // transform is left out.
            out.pieces.push_back(Points(*comps["PolygonCollider2D"], here, ground * Local(piece, here)));
            // Kept in step with pieces, one name per outline, and left empty when the file gives
            // none.
            out.pieceNames.push_back(name);
        }
    }

    PlayerType Type(const Json& comp, const std::string& where) const {
        // No type means a wolf. Names must match in upper and lower case.
        if (!comp.contains("type")) return PlayerType::Wolf;
        const Json& v = comp["type"];
        if (v == "Wolf" || v == 1) return PlayerType::Wolf;
        if (v == "Pig" || v == 2) return PlayerType::Pig;
        if (v == "Grass" || v == 3) return PlayerType::Grass;
        Fail(where, "type must be 1 (wolf), 2 (pig) or 3 (grass), or its name");
    }

    // Returns the radius in world size and sets centre to the transformed offset, so a collider
    // off its object's origin moves the position with it. A radius of 0.5 under scale (2,1)
    // becomes 1. Zero or negative results pass here and are left to Faults.
    float Radius(const Json& comp, const std::string& where, float def, const glm::mat3& m, glm::vec2& centre) const {
        Keys(comp, where, {"radius", "offset"});
        glm::vec2 offset = comp.contains("offset") ? Vec2(comp["offset"], where, "offset") : glm::vec2(0.f);
        centre = Apply(m, offset);
        float r = comp.contains("radius") ? static_cast<float>(Number(comp["radius"], where, "radius")) : def;
        return r * ScaleOf(m);
    }

    void Actor(const Json& node, const std::string& where, const std::string& name, LevelLayout& out) const {
        auto comps = Object(node, where, {"Player", "CircleCollider2D", "SpriteRenderer", "WolfAnim", "PigAnim"});
        if (!comps.count("Player")) Fail(where, "an actor needs a Player component");
        if (!comps.count("CircleCollider2D")) Fail(where, "an actor needs a CircleCollider2D");
        if (!Children(node, where).empty()) Fail(where, "an actor has no children");
        Keys(*comps["Player"], where, {"type"});
        LevelActor a;
        a.name = name;
        // Must come before the radius, whose default depends on it: 0.22 for grass, 0.32 for the
        // others.
        a.type = Type(*comps["Player"], where);
        // Fills a.position as well, through the last argument, so an actor's position is the
        // centre of its collider.
        a.radius = Radius(*comps["CircleCollider2D"], where, a.type == PlayerType::Grass ? 0.22f : 0.32f, Local(node, where),
                          a.position);
        out.actors.push_back(a);
    }

    void Diamond(const Json& node, const std::string& where, LevelLayout& out) const {
        auto comps = Object(node, where, {"GameDiamond", "CircleCollider2D", "SpriteRenderer"});
        // The optional doubles as the mark that a diamond has been read.
        if (out.diamond) Fail(where, "a level has at most one diamond");
        if (!comps.count("CircleCollider2D")) Fail(where, "the diamond needs a CircleCollider2D");
        glm::vec2 centre;
        out.diamondRadius = Radius(*comps["CircleCollider2D"], where, 0.25f, Local(node, where), centre);
        out.diamond = centre;
    }

    // Sorts the root's children by tag first and by component second, and hands each to its
    // reader. A child tagged Player that holds a GameDiamond therefore goes to Actor, which
    // refuses the component. Whatever fits no kind is refused too.
    LevelLayout Read(const Json& root) const {
        LevelLayout out;
        std::string where = source + "/" + (root.is_object() ? String(root, source, "name", "GameObject") : "GameObject");
        auto comps = Object(root, where, {"LevelComponent"});
        Local(root, where);  // checked; the game places the root itself
        bool ground = false;
        for (const auto& child : Children(root, where)) {
            std::string name = child.is_object() ? String(child, where, "name", "GameObject") : "GameObject";
            std::string here = where + "/" + name;
            std::string tag = child.is_object() ? String(child, here, "tag", "Untagged") : "";
            bool isDiamond = false, isHouse = false;
            // Peeks at the raw list before Object has checked it, hence the guards on each level.
            // A component name that is not a string makes value throw, which Parse turns into a
            // LevelFormatError.
            if (child.is_object() && child.contains("components") && child["components"].is_array())
                for (const auto& c : child["components"]) {
                    isDiamond |= c.is_object() && c.value("component", "") == "GameDiamond";
                    isHouse |= c.is_object() && c.value("component", "") == "House";
                }
            if (tag == "Ground") {
                if (ground) Fail(here, "a level has one ground");
                Ground(child, here, out);
                ground = true;
            } else if (tag == "Player") {
                Actor(child, here, name, out);
            } else if (tag == "Wall") {
                auto wc = Object(child, here, {"PolygonCollider2D"});
                LevelWall wall{name, {}};
                // A wall without a collider is kept with an empty outline.
                if (wc.count("PolygonCollider2D")) wall.outline = Points(*wc["PolygonCollider2D"], here, Local(child, here));
                out.walls.push_back(wall);
            } else if (isDiamond) {
                Diamond(child, here, out);
            } else if (isHouse) {
                auto hc = Object(child, here, {"House", "SpriteRenderer"});
                if (out.house) Fail(here, "a level has at most one house");
                // The object's origin under its own transform, which is simply its position.
                out.house = Apply(Local(child, here), glm::vec2(0.f));
            } else {
                Fail(here, "neither the ground, an actor (tag Player), a wall, the diamond nor the house");
            }
        }
        // Comes after the children, so a fault in one of them is reported first.
        if (!comps.count("LevelComponent")) Fail(where, "the root needs a LevelComponent");
        return out;
    }
};

}  // namespace

// Gives one error type for bad text and bad structure alike. The result is well formed but not yet
// judged playable; that is the work of Faults.
LevelLayout LevelFormat::Parse(const std::string& text, const std::string& source) {
    try {
        // The parsed JSON is a temporary that lives until Read returns, which keeps the component
        // pointers valid. The layout holds its own copies.
        return Reader{source}.Read(engine::ParseJson(text, source));
    } catch (const engine::AssetError& e) {
        throw LevelFormatError(e.what());
    } catch (const Json::exception& e) {
        // The JSON library's messages do not know the source, so it is put in front.
        throw LevelFormatError(source + ": " + e.what());
    }
}
