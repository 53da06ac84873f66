/*
 * Turns JSON templates into live object trees. A template is parsed and built into a detached
 * tree, its components are bound to objects by name, and then the tree joins a parent or the
 * active scene and its components wake. Errors up to the binding step are thrown while the tree is
 * still held locally. Component types come from a shared factory table, which must hold a type
 * before a template naming it is built.
 */
#include "engine/scene/Prefab.h"

#include "engine/json/Json.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GuardedHooks.h"
#include "engine/scene/Props.h"
#include "engine/scene/Scene.h"

#include <map>
#include <typeindex>

namespace engine {
namespace {

// The function-local static is made on first call, so registration during another file's static
// initialisation finds a ready map.
std::map<std::string, ComponentRegistry::Factory>& Factories() {
    static std::map<std::string, ComponentRegistry::Factory> f;
    return f;
}

// Parsed templates by file name. Entries are not dropped, so a file changed on disk keeps its
// first parsed content.
std::map<std::string, std::shared_ptr<Json>>& Cache() {
    static std::map<std::string, std::shared_ptr<Json>> c;
    return c;
}

// Starts from the default, so a pair keeps the default z: "scale": [2, 3] gives (2, 3, 1). Entries
// past the third must still be numbers but are dropped.
glm::vec3 ReadVec3(const Json& v, const std::string& where, const char* key, glm::vec3 def) {
    if (!v.contains(key)) return def;
    const auto& a = v[key];
    if (!a.is_array() || a.size() < 2) throw AssetError(where + ": \"" + key + "\" must be [x, y] or [x, y, z]");
    glm::vec3 out = def;
    for (size_t i = 0; i < a.size(); ++i)
        if (float n = 0; !JsonFloat(a[i], n)) throw AssetError(where + ": \"" + key + "\" must hold numbers");
        else if (i < 3) out[static_cast<int>(i)] = n;
    return out;
}

// Recursive: `where` grows by one object name per level, so an error shows the path to the bad
// node. A throw frees the partial tree through its unique_ptrs.
std::unique_ptr<GameObject> Build(const Json& node, const std::string& where) {
    if (!node.is_object()) throw AssetError(where + ": an object must be a JSON object");
    auto obj = std::make_unique<GameObject>();
    obj->name = node.value("name", std::string("GameObject"));
    std::string here = where + "/" + obj->name;
    if (node.contains("tag")) obj->tag = node["tag"].get<std::string>();
    if (node.contains("layer")) {
        int layer = Layers::FromName(node["layer"].get<std::string>());
        if (layer < 0) throw AssetError(here + ": unknown layer \"" + node["layer"].get<std::string>() + "\"");
        obj->layer = layer;
    }
    if (node.contains("active")) obj->SetActive(node["active"].get<bool>());
    obj->localPosition = ReadVec3(node, here, "position", {0, 0, 0});
    obj->localScale = ReadVec3(node, here, "scale", {1, 1, 1});
    if (node.contains("rotation") && !JsonFloat(node["rotation"], obj->localRotation))
        throw AssetError(here + ": \"rotation\" must be a number");
    if (node.contains("components")) {
        for (const auto& cj : node["components"]) {
            if (!cj.is_object() || !cj.contains("component") || !cj["component"].is_string())
                throw AssetError(here + ": each component needs a \"component\" name");
            std::string type = cj["component"].get<std::string>();
            auto comp = ComponentRegistry::Make(type);
            if (!comp) throw AssetError(here + ": unknown component \"" + type + "\"");
            // Props borrows this JSON node, which for InstantiateText lives only until that call
            // ends, so Load must copy out what it keeps.
            comp->Load(Props(&cj, here + " " + type));
            // Awake is held back because names can be bound only once the whole tree stands.
            obj->AttachComponent(std::move(comp), false);
        }
    }
    if (node.contains("children")) {
        for (const auto& ch : node["children"]) obj->AddChild(Build(ch, here));
    }
    return obj;
}

// Missing names gather in refs instead of stopping the walk, so one error can list them all.
void BindAll(GameObject& g, PrefabRefs& refs) {
    for (auto& c : g.components()) c->Bind(refs);
    for (auto& ch : g.children()) BindAll(*ch, refs);
}

// Only collects, parents before children; InstantiateTree calls the hooks in this order.
void AwakeAll(GameObject& g, std::vector<Component*>& out) {
    for (auto& c : g.components()) out.push_back(c.get());
    for (auto& ch : g.children()) AwakeAll(*ch, out);
}

}  // namespace

// The root is compared first because Find covers descendants only. A miss is both recorded and
// returned as null, so Bind code must cope with null before the error is thrown.
GameObject* PrefabRefs::Object(const std::string& name) {
    GameObject* g = root_.name == name ? &root_ : root_.Find(name);
    if (!g) missing_.push_back(name);
    return g;
}

// A miss is not recorded here, so the caller has to handle null.
GameObject* PrefabRefs::Optional(const std::string& name) { return root_.name == name ? &root_ : root_.Find(name); }

// Registering a name again replaces its factory.
void ComponentRegistry::Register(const std::string& name, Factory f) { Factories()[name] = std::move(f); }

static std::map<std::type_index, std::string>& RegisteredNames() {
    static std::map<std::type_index, std::string> n;
    return n;
}

void ComponentRegistry::RememberName(const std::type_info& type, const std::string& name) { RegisteredNames()[type] = name; }

// Looks up the exact dynamic class: an unregistered class derived from a registered one gives "".
std::string ComponentRegistry::NameOf(const Component& c) {
    auto it = RegisteredNames().find(std::type_index(typeid(c)));
    return it == RegisteredNames().end() ? "" : it->second;
}

std::unique_ptr<Component> ComponentRegistry::Make(const std::string& name) {
    auto it = Factories().find(name);
    return it == Factories().end() ? nullptr : it->second();
}

namespace {

// Builds the whole tree before anything joins the scene: a bad template adds nothing.
GameObject* InstantiateTree(const Json& json, const std::string& where, GameObject* parent) {
    std::unique_ptr<GameObject> tree;
    try {
        tree = Build(json, where);
    } catch (const Json::exception& e) {
        // Type mismatches found by the JSON library itself leave as the same error type as Build's
        // own checks.
        throw AssetError(where + ": " + e.what());
    }
    PrefabRefs refs(*tree, where);
    BindAll(*tree, refs);
    if (!refs.missing().empty()) {
        std::string list;
        for (auto& m : refs.missing()) list += (list.empty() ? "" : ", ") + m;
        throw AssetError(where + ": missing scene references: " + list);
    }
    GameObject* root = parent ? parent->AddChild(std::move(tree))
                              : SceneManager::Get().ActiveScene().AddRoot(std::move(tree));
    std::vector<Component*> comps;
    AwakeAll(*root, comps);
    // An Awake may destroy components later in the list, so each is held by a Ref and skipped once
    // gone or marked.
    std::vector<Ref<Component>> refsToAwake(comps.begin(), comps.end());
    for (auto& r : refsToAwake) {
        Component* c = r.get();
        if (!c) continue;
        // Marked before the call, so a component whose Awake throws still gets its OnDestroy.
        GameObject::MarkAwoken(*c);
        CallHook(*c, &Component::Awake, "Awake");
    }
    return root;
}

}  // namespace

GameObject* Prefab::Instantiate(const std::string& path, GameObject* parent) {
    // Kept by the file the path leads to, so other asset folders find their own.
    auto& cache = Cache();
    std::string file = Resources::FileFor(path);
    auto it = cache.find(file);
    if (it == cache.end()) {
        // If reading or parsing throws, nothing is cached and the next call tries again.
        auto json = std::make_shared<Json>(ParseJson(Resources::ReadFile(file), file));
        it = cache.emplace(file, std::move(json)).first;
    }
    // Map entries keep their address, so an Awake that instantiates another prefab cannot move the
    // template in use.
    return InstantiateTree(*it->second, file, parent);
}

GameObject* Prefab::InstantiateText(const std::string& text, const std::string& where, GameObject* parent) {
    return InstantiateTree(ParseJson(text, where), where, parent);
}

}  // namespace engine
