#pragma once
#include "core/TTEventDispatcher.h"
#include "engine/scene/Component.h"

#include <glm/vec3.hpp>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

// Lays dots along segments and keeps cleared dots for reuse.
class DottedLine : public engine::Component {
public:
    std::string Dot = "Prefabs/Game/Dot";  // the dot template, under the game's prefix
    float Size = 0.2f;
    float Delta = 0.3f;
    std::vector<glm::vec3> positions;
    std::vector<engine::GameObject*> dots;
    std::vector<engine::GameObject*> cachedDots;

    void Load(const engine::Props& p) override;
    void DrawDottedLine(glm::vec3 start, glm::vec3 end);
    void Render();
    void Clear();

private:
    engine::GameObject* TakeDot();
};

// Colours its dot after the dark-mode setting.
class DotComponent : public engine::Component {
public:
    void Awake() override;
    void OnDestroy() override;
    void OnUpdateDarkMode(const TTEvent& e);

private:
    void Apply();
};
