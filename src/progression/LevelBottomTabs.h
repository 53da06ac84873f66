#pragma once
#include "engine/scene/Component.h"

#include <glm/vec3.hpp>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

// The number of a tab button.
class ButtonConfig : public engine::Component {
public:
    int index = 0;
    void Load(const engine::Props& p) override;
};

// A bottom tab bar with pages: the selected tab is wider and raised, and the
// pages slide so the selected one is centred.
class LevelBottomTabs : public engine::Component {
public:
    std::vector<engine::GameObject*> ndPages, ndButtons, ndNames, ndLines;
    engine::GameObject* ndSelectBg = nullptr;
    float wholeWidth = 720.f, minWidth = 135.f, maxWidth = 180.f, pageWidth = 720.f;
    int currentTabIndex = -1;
    glm::vec3 startButtonPos{0.f};

    void Load(const engine::Props& p) override;
    void Bind(engine::PrefabRefs& refs) override;
    void Start() override;
    void OnButtonClicked(engine::GameObject* target);
    void Layout(int selected, bool animate);

private:
    std::vector<std::string> pageNames_, buttonNames_, nameNames_, lineNames_;
};
