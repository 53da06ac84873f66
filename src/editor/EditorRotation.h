#pragma once
#include "editor/WormHelper.h"
#include "engine/scene/Component.h"

namespace engine {
class GameObject;
}

// The rotation picker: each press turns the next placement a quarter further.
class EditorRotation : public engine::Component {
public:
    static inline EditorRotation* Instance = nullptr;
    engine::GameObject* sprRotation = nullptr;  // shows the step as an arrow
    RotationType rotationType = RotationType::Up;

    void Awake() override;
    void OnDestroy() override;
    void OnRotationChanged();
    RotationType GetRotationType() const { return rotationType; }
    void ResetRotation();

private:
    void Show();
};
