/*
 * Keeps a list of cameras and converts between screen pixels and world units. Awake adds a camera
 * and OnDestroy takes it out, so main searches just those in between. Both conversions put the
 * camera's position at the screen's centre and undo each other in x and y.
 */
#include "engine/render/Camera.h"

#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Props.h"

#include <algorithm>
#include <vector>

namespace engine {
namespace {
std::vector<Camera*>& Cameras() {
    static std::vector<Camera*> c;
    return c;
}
}  // namespace

Camera* Camera::main() {
    // Searched from the back, so of several active cameras the one woken last wins.
    for (auto it = Cameras().rbegin(); it != Cameras().rend(); ++it)
        if ((*it)->IsActiveAndEnabled()) return *it;
    return nullptr;
}

void Camera::Awake() { Cameras().push_back(this); }
void Camera::OnDestroy() { Cameras().erase(std::remove(Cameras().begin(), Cameras().end(), this), Cameras().end()); }

void Camera::Load(const Props& p) {
    orthographicSize = p.Float("orthographicSize", orthographicSize);
    backgroundColor = p.Color("background", backgroundColor);
    backgroundSprite = p.String("backgroundSprite", backgroundSprite);
}

// A height of 1280 with an orthographicSize of 6.4 gives 100. The size must not be 0.
float Camera::PixelsPerUnit() const { return Screen::height() / (2.f * orthographicSize); }

glm::vec3 Camera::ScreenToWorldPoint(glm::vec3 s) const {
    glm::vec3 c = gameObject()->WorldPosition();
    float ppu = PixelsPerUnit();
    // Screen y grows the same way as world y, and z passes through unconverted.
    return {c.x + (s.x - Screen::width() * 0.5f) / ppu, c.y + (s.y - Screen::height() * 0.5f) / ppu, s.z};
}

glm::vec2 Camera::WorldToScreenPoint(glm::vec2 w) const {
    glm::vec3 c = gameObject()->WorldPosition();
    float ppu = PixelsPerUnit();
    return {(w.x - c.x) * ppu + Screen::width() * 0.5f, (w.y - c.y) * ppu + Screen::height() * 0.5f};
}

}  // namespace engine
