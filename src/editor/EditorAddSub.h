/*
 * Declares a counter whose buttons, input field and SetCount share one private path for changing
 * the value.
 */
#pragma once
#include "engine/scene/Component.h"

#include <functional>

namespace engine {
class Label;
class InputField;
}  // namespace engine

// A counter with plus and minus buttons and an optional text input.
class EditorAddSub : public engine::Component {
public:
    int count = 0;
    // When false, minCount and maxCount are ignored.
    bool limit = true;
    int minCount = 0;
    int maxCount = 99;
    engine::Label* lblCount = nullptr;
    engine::InputField* inputField = nullptr;
    // Receives the new count, but is not called when the limit had to clamp it.
    std::function<void(int)> onChanged;

    void Load(const engine::Props& p) override;
    void Awake() override;
    void Start() override { Show(); }
    void OnAddClicked() { Change(count + 1); }
    void OnSubClicked() { Change(count - 1); }
    void OnInputFieldChanged();
    void SetCount(int value) { Change(value); }

private:
    void Change(int value);
    void Show();
};
