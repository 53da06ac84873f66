#pragma once
#include "engine/scene/Component.h"

namespace engine {
class InputField;
}

// A small developer screen: a level number, and a button that tries that level.
class MazeEditorScene : public engine::Component {
public:
    engine::InputField* levelInputField = nullptr;
    void Bind(engine::PrefabRefs& refs) override;
    void Awake() override;
    void OnEditor();
};
