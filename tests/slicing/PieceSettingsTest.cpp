/*
 * Loads a renderer from prefab JSON, puts it on a square piece, cuts the piece in two and checks
 * the renderer on both halves. The same expect function runs on the original and on the copies, so
 * a setting lost in the cut is told apart from one that never loaded. A new renderer kind needs
 * one more SettingsCase, with values that differ from the defaults.
 */
#include "engine/json/Json.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Renderers.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Props.h"
#include "engine/slicing/Sliceable2D.h"
#include "engine/slicing/Slicer.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using engine::Component;
using engine::GameObject;

namespace {

// A renderer set up by a prefab, on a square piece that is then cut in two:
// both pieces must draw exactly as the original did.
struct SettingsCase {
    std::string name;
    std::string json;  // the renderer's component entry, every setting away from its default
    std::function<void(const Component& piece)> expect;
};
// GoogleTest finds this by its name and prints the case by it in failure messages.
void PrintTo(const SettingsCase& c, std::ostream* os) { *os << c.name; }

// One body serves both polygon renderers. Negative and uneven values, such as the -4 in uvSize,
// make a dropped sign or swapped parts visible.
std::string PolygonJson(const std::string& component) {
    return R"({"component": ")" + component + R"(", "texture": "Vorpane/Textures/other", "uvOrigin": [1, 2],
               "uvSize": [3, -4], "outlineColor": "#ff0000", "outlineWidth": 0.2, "order": -3,
               "color": [1, 0.5, 0.5]})";
}

void ExpectPolygonSettings(const Component& comp) {
    // A reference cast throws std::bad_cast on a wrong type, so a copy of another class fails the
    // test. GroundRenderer passes through here too, as a kind of PolygonRenderer.
    auto& r = dynamic_cast<const engine::PolygonRenderer&>(comp);
    EXPECT_EQ(r.texture, "Vorpane/Textures/other");
    EXPECT_EQ(r.uvOrigin, glm::vec2(1, 2));
    EXPECT_EQ(r.uvSize, glm::vec2(3, -4));
    EXPECT_EQ(r.outlineColor, glm::vec4(1, 0, 0, 1));
    EXPECT_FLOAT_EQ(r.outlineWidth, 0.2f);
    EXPECT_EQ(r.sortingOrder, -3);
    // The JSON gives three colour parts, so the fourth, alpha, must have been filled in as 1.
    EXPECT_EQ(r.color, glm::vec4(1.f, 0.5f, 0.5f, 1.f));
}

class PieceSettings : public ::testing::TestWithParam<SettingsCase> {
protected:
    GameHarness game;
};

TEST_P(PieceSettings, SurviveACut) {
    const auto& c = GetParam();
    auto json = engine::ParseJson(c.json, c.name);
    auto renderer = engine::ComponentRegistry::Make(json["component"].get<std::string>());
    ASSERT_NE(renderer, nullptr);
    renderer->Load(engine::Props(&json, c.name));
    c.expect(*renderer);  // the prefab really set them

    auto* ground = GameObject::Create("ndGround");
    auto* piece = GameObject::Create("piece", ground);
    piece->AddComponent<engine::PolygonCollider2D>()->points = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    piece->AddComponent<engine::Sliceable2D>();
    // Ownership moves to the piece and renderer is null from here on, so later checks go through
    // the pieces.
    piece->AttachComponent(std::move(renderer), true);

    // The line starts and ends outside the 2 x 2 square and crosses its sides at y = 0.05 and y =
    // -0.05, which gives two halves.
    auto slices = engine::Slicer::SliceAll({-2, 0.1f}, {2, -0.1f}, {piece});
    ASSERT_EQ(slices.pieces.size(), 2u);
    for (GameObject* p : slices.pieces) {
        Component* copy = nullptr;
        // Looks for the common base class, so the loop works for every kind in the list; expect
        // then checks the exact type.
        for (auto& comp : p->components())
            if (dynamic_cast<engine::Renderer2D*>(comp.get())) copy = comp.get();
        ASSERT_NE(copy, nullptr) << p->name;
        c.expect(*copy);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Renderers, PieceSettings,
    ::testing::Values(
        SettingsCase{"Sprite",
                     R"({"component": "SpriteRenderer", "atlas": "Game", "sprite": "wolf_3", "flipX": true,
                         "placeholderRadius": 0.8, "order": 7, "color": [0.5, 0.25, 1, 0.75]})",
                     [](const Component& comp) {
                         auto& r = dynamic_cast<const engine::SpriteRenderer&>(comp);
                         EXPECT_EQ(r.atlas, "Game");
                         EXPECT_EQ(r.sprite, "wolf_3");
                         EXPECT_TRUE(r.flipX);
                         EXPECT_FLOAT_EQ(r.placeholderRadius, 0.8f);
                         EXPECT_EQ(r.sortingOrder, 7);
                         EXPECT_EQ(r.color, glm::vec4(0.5f, 0.25f, 1.f, 0.75f));
                     }},
        SettingsCase{"Polygon", PolygonJson("PolygonRenderer"), ExpectPolygonSettings},
        SettingsCase{"Ground", PolygonJson("GroundRenderer"), ExpectPolygonSettings}),
    [](const auto& info) { return info.param.name; });

}  // namespace
