#pragma once
#include "engine/scene/Component.h"

#include <functional>

namespace engine {
class Label;
}
class EditorAddSub;

// The grid-size control: a row of the size table, stepped by plus and minus.
// It applies its table when it wakes, so the grid drawn at the scene's start
// already has the table's size.
class EditorSize : public engine::Component {
public:
    int width = 11;
    int height = 14;
    int sizeId = 0;
    engine::Label* lblSize = nullptr;
    EditorAddSub* blockCounter = nullptr;  // when it shows more than 0, a change asks first
    std::function<void()> onRefresh;

    void Awake() override;
    void OnAddSize() { Step(+1); }
    void OnSubSize() { Step(-1); }
    // Selects the first size with this many columns.
    void SetSize(int columns, int rows);

private:
    void Step(int delta);
    void Apply(int id);
};
