#pragma once
#include "core/SceneSingleton.h"

#include <glm/vec4.hpp>

#include <map>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

// Every window over a screen: a stack of dialogs under the scene's "Canvas",
// one dimming overlay directly behind the top dialog, an opening bounce.
class DialogManager : public SceneSingleton<DialogManager> {
public:
    using Params = std::map<std::string, std::string>;
    static inline const glm::vec4 layerNormalColor{0.f, 0.f, 0.f, 0.8f};
    static inline const glm::vec4 layerDarkColor{100 / 255.f, 56 / 255.f, 175 / 255.f, 0.6f};
    static inline const glm::vec4 layerBlueColor{79 / 255.f, 98 / 255.f, 210 / 255.f, 0.8f};

    engine::GameObject* overLay() const;
    const std::vector<engine::Ref<engine::GameObject>>& dialogStack() const { return dialogStack_; }

    // Shows a dialog made from its template on top; `param` may be null.
    void Popup(engine::GameObject* dlg, const Params* param);
    // Removes the dialog from the stack and destroys it at once.
    void Close(engine::GameObject* dlg);
    void CloseAll();
    bool HasDialog() const;
    // The top dialog, or null.
    engine::GameObject* Top() const;

private:
    void Prune();
    engine::Ref<engine::GameObject> overLay_;
    std::vector<engine::Ref<engine::GameObject>> dialogStack_;
};
