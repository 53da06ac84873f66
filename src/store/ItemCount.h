#pragma once
#include "engine/scene/Component.h"
#include "profile/ItemType.h"

#include <string>

class TTEvent;
namespace engine {
class GameObject;
class Label;
}  // namespace engine

// An item button of the game scene: the count of one item kind ("99+" from
// 100), or a plus when none is left. Its press uses the item on this level,
// or opens the shop on the items tab when none is left. The plus node, the
// count node and the count text are named by settings, so several buttons
// can share one screen.
class ItemCount : public engine::Component {
public:
    ItemType type = ItemType::HINT;
    engine::GameObject* ndPlus = nullptr;
    engine::GameObject* ndCount = nullptr;
    engine::Label* lblCount = nullptr;

    void Load(const engine::Props& p) override;
    void Bind(engine::PrefabRefs& refs) override;
    void Awake() override;
    void OnDestroy() override;

    void Refresh();
    void OnUpdateItem(const TTEvent& e);
    void OnUseItemClicked();
    static std::string CountText(int count);

private:
    std::string plusName_, countName_, countTextName_;
    bool handlesPress_ = true;  // false: the screen binds the button itself
};
