/*
 * Shows one skin on offer and, after a rewarded video, puts it on as a tried skin. Claiming runs
 * from the video through the profile to a popup, and closing that popup closes the offer. Both the
 * popup and the close button end in CloseOffer, which hands control back to the caller's callback.
 */
#include "skins/VorpaneFreeSkinComponent.h"

#include "engine/i18n/Localization.h"
#include "core/AudioPlayer.h"
#include "core/Utils.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UI.h"
#include "profile/PlayerMan.h"
#include "progression/AppConstant.h"
#include "progression/GameMan.h"
#include "store/GetItemComponent.h"
#include "store/StoreMan.h"

VorpaneFreeSkinComponent* VorpaneFreeSkinComponent::CreateAndPop(SkinConfigPtr skin, std::function<void()> closeCallback) {
    auto* c = Open<VorpaneFreeSkinComponent>(AppConstant::GamePrefix + kTemplate, "try offer", [&](auto& d) {
        // `closeCallback` goes in as a copy, since the original is still needed below if nothing
        // opens.
        d.InitWith(skin, closeCallback);
        d.openWithoutAnim_ = true;
    });
    // The flow after the win must go on without the offer.
    if (!c && closeCallback) closeCallback();
    return c;
}

void VorpaneFreeSkinComponent::Bind(engine::PrefabRefs& refs) {
    skinImage = refs.Get<engine::Image>("skinImage");
    lblFreeSkin = refs.Get<engine::Label>("lblFreeSkin");
    refs.BindButton("btnClaim", this, &VorpaneFreeSkinComponent::ClaimClicked);
    refs.BindButton("btnClose", this, &VorpaneFreeSkinComponent::CloseClicked);
}

// Needs Bind to have run, as it writes to the picture and label found there. Without a skin,
// claiming does nothing beyond the click sound.
void VorpaneFreeSkinComponent::InitWith(SkinConfigPtr skin, std::function<void()> callback) {
    skinConfig = std::move(skin);
    closeCallback = std::move(callback);
    if (skinConfig) Utils::UpdateSkin(skinImage, skinConfig->id, skinConfig->itemType);
    lblFreeSkin->SetText(engine::Localization::Get("try_new_skin"));
}

void VorpaneFreeSkinComponent::ClaimClicked() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    if (!skinConfig) return;
    // The video's answer may come after the offer is gone, so the callback reaches the dialog
    // through a Ref. Without a reward the offer stays open as it was.
    engine::Ref<VorpaneFreeSkinComponent> self(this);
    StoreMan::Instance()->CheckAndShowRewardVideo("free_claim_skin", [self](bool rewarded) {
        auto* s = self.get();
        if (!rewarded || !s) return;
        SkinConfigPtr skin = s->skinConfig;
        auto* pm = PlayerMan::Instance();
        pm->SetTrySkinId(skin->id, skin->itemType);
        pm->SetCurrentSkinId(skin->id, skin->itemType, false);
        const engine::Sprite* sprite = Utils::GetSpriteFrame(GameMan::GetItemAtlasName(skin->itemType), skin->image);
        GetItemComponent::CreateAndPop(sprite, "Try Skin", [self](bool) {
            if (auto* offer = self.get()) offer->CloseOffer();
        });
    });
}

void VorpaneFreeSkinComponent::CloseClicked() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    CloseOffer();
}

void VorpaneFreeSkinComponent::CloseOffer() {
    // Taken first: the callback may open the next dialog, and runs once.
    auto callback = std::move(closeCallback);
    // A moved-from std::function has no guaranteed content, so it is emptied by hand.
    closeCallback = nullptr;
    Close();
    if (callback) callback();
}
