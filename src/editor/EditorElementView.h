#pragma once
#include "engine/scene/Component.h"
#include "progression/ConfigRecords.h"

namespace engine {
class SpriteRenderer;
class Label;
}  // namespace engine

// The look of one placed element on the editor grid: its sprite turned,
// mirrored and stretched over its cells, and its extra value when it has one.
class EditorElementView : public engine::Component {
public:
    // The element sprites are 80 pixels at 128 a unit (0.625 units), drawn over one 35-unit cell.
    static constexpr float kSpriteToCell = 35.f / (80.f / 128.f);
    engine::SpriteRenderer* image = nullptr;
    engine::Label* lblText = nullptr;  // on the canvas over the cell: world objects draw no text
    BrickConfig brickConfig;
    ElementDetailConfig detail;

    void Awake() override;
    void OnDestroy() override;
    // `labelParent` is the canvas object the extra value is shown under.
    void Init(const BrickConfig& brick, const ElementDetailConfig& element, engine::GameObject* labelParent);
};
