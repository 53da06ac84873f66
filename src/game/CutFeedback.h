#pragma once
#include <glm/vec2.hpp>

#include <string>

namespace engine {
class GameObject;
}

// What a released line looks like after the fact: a cut leaves a flash along
// its path; a refused (red) line shakes and fades instead of vanishing.
class CutFeedback {
public:
    static constexpr float kFlashSeconds = 0.3f;
    static constexpr float kRefuseSeconds = 0.35f;

    // A bright stroke over the cut under `parent`, fading out, then removed.
    static void Flash(engine::GameObject* parent, const std::string& linePrefab, glm::vec2 start, glm::vec2 end);
    // Shakes the drawn line across itself while it fades, then removes it.
    static void Refuse(engine::GameObject* line, glm::vec2 start, glm::vec2 end);
};
