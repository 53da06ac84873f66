#pragma once
#include "engine/scene/Component.h"
#include "progression/ConfigRecords.h"

namespace engine {
class Image;
}

// The brick-state picker: previous and next step through the state table.
// The chosen state is shown only; nothing placed takes it.
class EditorState : public engine::Component {
public:
    static inline EditorState* Instance = nullptr;
    engine::Image* image = nullptr;
    int stateId = 0;

    void Awake() override;
    void OnDestroy() override;
    void OnNextClicked() { OnStateSelected(stateId + 1); }
    void OnPreClicked() { OnStateSelected(stateId - 1); }
    void OnStateSelected(int id);
    BrickStateConfig* GetBrickStateConfig();
};

// A button that picks one state; it also selects palette element 1.
class EditorSelectState : public engine::Component {
public:
    int stateId = 0;
    void Load(const engine::Props& p) override;
    void Awake() override;
};
