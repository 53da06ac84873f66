#pragma once
#include "engine/scene/Component.h"
#include "progression/ConfigRecords.h"

#include <string>

namespace engine {
class Label;
}

// What the starter pack holds: its hint count and its diamond count. The two
// texts are named by settings, so a screen can show the pack more than once.
class SpecialOfferView : public engine::Component {
public:
    engine::Label* lblHintCount = nullptr;
    engine::Label* lblDiamondCount = nullptr;
    StoreConfigPtr config;  // the starter pack's store entry, or null

    void Load(const engine::Props& p) override;
    void Bind(engine::PrefabRefs& refs) override;
    void Awake() override;

    // "x5" and "+200": the pack's contents come from the constant, not the entry.
    static void ShowContents(engine::Label* hintCount, engine::Label* diamondCount);

private:
    std::string hintName_ = "lblHintCount", diamondName_ = "lblDiamondCount";
};
