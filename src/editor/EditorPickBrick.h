#pragma once
#include "engine/scene/Component.h"
#include "progression/ConfigRecords.h"

#include <vector>

namespace engine {
class Image;
}
class EditorBrick;

// The palette: its buttons hold the elements the table offers, in order.
class EditorPickBrick : public engine::Component {
public:
    static inline EditorPickBrick* Instance = nullptr;
    std::vector<EditorBrick*> bricks;
    engine::Image* selectedBrickImage = nullptr;

    void Awake() override;
    void OnDestroy() override;
    // Selects an element by id (nothing changes for an id the table lacks);
    // the rotation picker goes back to Up.
    void OnBrickClicked(int id);
    const ElementDetailConfig& GetElementDetailConfig() const { return selected_; }

private:
    ElementDetailConfig selected_;
};

// One palette button.
class EditorBrick : public engine::Component {
public:
    ElementDetailConfig config;
    void Awake() override;
    void Init(const ElementDetailConfig& element);
};

// A button that always selects one element id.
class EditorSelectBrick : public engine::Component {
public:
    int brickId = 1;
    void Load(const engine::Props& p) override;
    void Awake() override;
};
