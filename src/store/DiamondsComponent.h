#pragma once
#include "engine/scene/Component.h"

#include <string>

class NumberAnimation;
class TTEvent;
namespace engine {
class Label;
}

// The diamond counter: shows the balance and counts to each new one; a press
// opens the shop on its diamonds tab.
class DiamondsComponent : public engine::Component {
public:
    // The count text, named by the "label" setting (default "lblDiamonds").
    engine::Label* lblDiamonds = nullptr;

    void Load(const engine::Props& p) override;
    void Bind(engine::PrefabRefs& refs) override;
    void Awake() override;
    void OnDestroy() override;

    void OnDiamondsClicked();
    void OnUpdateDiamonds(const TTEvent& e);
    // How long the count runs for a change of `delta` diamonds.
    static float CountSeconds(int delta);
    NumberAnimation* numberAnimation() const { return numberAnim_; }

private:
    std::string labelName_ = "lblDiamonds";
    NumberAnimation* numberAnim_ = nullptr;
};
