/*
 * Pairs each engine component type with the string that stands for it in prefabs, here the same as
 * its class name.
 */
#include "engine/scene/EngineComponents.h"

#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderers.h"
#include "engine/scene/Prefab.h"
#include "engine/slicing/Sliceable2D.h"
#include "engine/ui/AnimatedImage.h"
#include "engine/ui/UI.h"

namespace engine {

// Must run before prefabs that use these names are loaded. The strings belong to the data format:
// a class can be renamed freely while its string stays, but a changed string no longer matches
// prefabs written with the old one. A new engine component needs its own entry here to be found by
// name.
void RegisterEngineComponents() {
    ComponentRegistry::Register<Camera>("Camera");
    ComponentRegistry::Register<SpriteRenderer>("SpriteRenderer");
    ComponentRegistry::Register<PolygonRenderer>("PolygonRenderer");
    ComponentRegistry::Register<LineRenderer>("LineRenderer");
    ComponentRegistry::Register<CircleCollider2D>("CircleCollider2D");
    ComponentRegistry::Register<PolygonCollider2D>("PolygonCollider2D");
    ComponentRegistry::Register<Sliceable2D>("Sliceable2D");
    ComponentRegistry::Register<PolygonColliderGenerator>("PolygonColliderGenerator");
    ComponentRegistry::Register<UIRect>("UIRect");
    ComponentRegistry::Register<Canvas>("Canvas");
    ComponentRegistry::Register<Image>("Image");
    ComponentRegistry::Register<Label>("Label");
    ComponentRegistry::Register<Button>("Button");
    ComponentRegistry::Register<InputField>("InputField");
    ComponentRegistry::Register<UIWorldView>("UIWorldView");
    ComponentRegistry::Register<AnimatedImage>("AnimatedImage");
}

}  // namespace engine
