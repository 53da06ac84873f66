/*
 * Shows a reward's picture and count, and hands the reward over through the caller's end action
 * when the popup is dismissed. CreateAndPop opens the dialog and fills it with InitWith; both
 * buttons lead to CloseAndGrant, which closes first and then calls the action with false.
 */
#include "store/GetItemComponent.h"

#include "core/AudioPlayer.h"
#include "engine/scene/Prefab.h"
#include "engine/render/Graphics.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UI.h"
#include "progression/AppConstant.h"

GetItemComponent* GetItemComponent::CreateAndPop(const engine::Sprite* sprite, const std::string& count,
                                                 EndAction endAction, float spriteScale) {
    auto* dlg = Open<GetItemComponent>(AppConstant::GamePrefix + kTemplate, "reward popup", [&](auto& d) {
        // The action is copied into the dialog, not moved, because the failure path below still
        // needs it.
        d.InitWith(sprite, count, endAction, spriteScale);
        AudioPlayer::Instance()->PlayEffectByKey("get_items");
    });
    // The reward is the player's even when it cannot be shown.
    if (!dlg && endAction) endAction(false);
    return dlg;
}

GetItemComponent* GetItemComponent::CreateAndPop(const engine::Sprite* sprite, const std::string& count,
                                                 EndAction endAction) {
    return CreateAndPop(sprite, count, std::move(endAction), 1.f);
}

void GetItemComponent::Bind(engine::PrefabRefs& refs) {
    lbCount = refs.Get<engine::Label>("lbCount");
    imgItem = refs.Get<engine::Image>("imgItem");
    refs.BindButton("btnOk", this, &GetItemComponent::OkClicked);
    refs.BindButton("btnClose", this, &GetItemComponent::CloseClicked);
}

void GetItemComponent::InitWith(const engine::Sprite* sprite, const std::string& count, EndAction endAction,
                                float spriteScale) {
    endAction_ = std::move(endAction);
    scale_ = spriteScale;
    lbCount->SetText(count);
    std::string atlas;
    frame_.clear();
    engine::GameObject* item = imgItem->gameObject();
    // The image wants an atlas and a frame name, so the sprite is looked up first. If it is not
    // found the picture is hidden, while the count set above stays.
    if (engine::Graphics::Get().FindSpriteName(sprite, atlas, frame_)) {
        imgItem->SetSprite(atlas, frame_);
        // Native size: one atlas pixel is one canvas unit.
        if (auto* rect = item->GetComponent<engine::UIRect>()) rect->size = {static_cast<float>(sprite->w), static_cast<float>(sprite->h)};
        item->SetActive(true);
    } else {
        item->SetActive(false);
    }
    // The scale multiplies the native size: a 100 by 80 sprite at 1.5 shows as 150 by 120.
    item->localScale = {spriteScale, spriteScale, 1.f};
}

void GetItemComponent::CloseAndGrant() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    // The action leaves the member before Close, so a second press finds nothing to grant, and the
    // call below does not rely on this dialog still existing.
    EndAction end = std::move(endAction_);
    endAction_ = nullptr;
    Close();
    if (end) end(false);
}

void GetItemComponent::OkClicked() { CloseAndGrant(); }
void GetItemComponent::CloseClicked() { CloseAndGrant(); }
