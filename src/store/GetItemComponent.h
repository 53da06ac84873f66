/*
 * Carries a pending end action together with the labels and image that present the reward, with
 * CreateAndPop as the way in for callers.
 */
#pragma once
#include "core/DialogComponent.h"

#include <functional>
#include <string>

namespace engine {
class Image;
class Label;
struct Sprite;
}  // namespace engine

// The reward popup every grant goes through: closing it by either button
// grants.
class GetItemComponent : public DialogComponent {
public:
    // Kept without the game prefix; the popup is opened with AppConstant::GamePrefix put in front.
    static constexpr const char* kTemplate = "Prefabs/GetItemView";
    using EndAction = std::function<void(bool)>;
    // A null result means no popup is showing and that endAction, if there was one, has already
    // run, so the caller must not grant again.
    static GetItemComponent* CreateAndPop(const engine::Sprite* sprite, const std::string& count, EndAction endAction,
                                          float spriteScale);
    static GetItemComponent* CreateAndPop(const engine::Sprite* sprite, const std::string& count, EndAction endAction);

    engine::Label* lbCount = nullptr;
    engine::Image* imgItem = nullptr;

    void Bind(engine::PrefabRefs& refs) override;
    // Bind must have run first: the label and the image are written without a null check.
    void InitWith(const engine::Sprite* sprite, const std::string& count, EndAction endAction, float spriteScale);
    void OkClicked();
    void CloseClicked();

    // Read by tests.
    const std::string& spriteFrame() const { return frame_; }
    float spriteScale() const { return scale_; }

private:
    void CloseAndGrant();
    EndAction endAction_;
    std::string frame_;
    float scale_ = 1.f;
};
