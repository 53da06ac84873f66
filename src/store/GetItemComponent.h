#pragma once
#include "core/DialogComponent.h"

#include <functional>
#include <string>

namespace engine {
struct Sprite;
}

// The reward popup every grant goes through: closing it by either button
// grants.
class GetItemComponent : public DialogComponent {
public:
    static constexpr const char* kTemplate = "Prefabs/GetItemView";
    using EndAction = std::function<void(bool)>;
    static GetItemComponent* CreateAndPop(const engine::Sprite* sprite, const std::string& count, EndAction endAction,
                                          float spriteScale);
    static GetItemComponent* CreateAndPop(const engine::Sprite* sprite, const std::string& count, EndAction endAction);
};
