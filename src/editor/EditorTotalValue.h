#pragma once
#include "engine/scene/Component.h"

#include <functional>

namespace engine {
class Label;
}

// A counter label whose plus and minus buttons only tell their callbacks.
class EditorTotalValue : public engine::Component {
public:
    int count = 0;
    engine::Label* lblCount = nullptr;
    std::function<void()> onAdd, onSub;

    void Awake() override;
    void OnAddClicked() {
        if (onAdd) onAdd();
    }
    void OnSubClicked() {
        if (onSub) onSub();
    }
    void SetCount(int value);
};
