/*
 * Handles one box: a tap spends a key and opens it or, with no key left, offers a video that
 * refills the keys. Open draws the reward from GameMan and shows it; skins and boosters are
 * claimed through StoreMan at once, while diamonds are added to giftDiamonds for the room to pay.
 * It then announces the opening by event, starts the animation and reports its position to the
 * room.
 */
#include "store/BoxItemComponent.h"

#include "core/AudioPlayer.h"
#include "core/TTEventDispatcher.h"
#include "core/Utils.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UI.h"
#include "progression/Constant.h"
#include "progression/GameMan.h"
#include "store/BoxComponent.h"
#include "store/RewardSprites.h"
#include "store/StoreMan.h"

void BoxItemComponent::Bind(engine::PrefabRefs& refs) {
    imgBox = refs.Get<engine::Image>("imgBox");
    ndReward = refs.Object("ndReward");
    imgReward = refs.Get<engine::Image>("imgReward");
    lbCount = refs.Get<engine::Label>("lbCount");
    ndWatchAds = refs.Object("ndWatchAds");
    refs.BindButton("btnBox", this, &BoxItemComponent::BoxClicked);
}

void BoxItemComponent::ShowClosed() {
    opened = false;
    Utils::SetSpriteFrame(imgBox, "UI", "box_closed");
    imgBox->gameObject()->SetActive(true);
    ndReward->SetActive(false);
    ndWatchAds->SetActive(false);
}

void BoxItemComponent::ShowWatchBadge(bool noKeyLeft) { ndWatchAds->SetActive(!opened && noKeyLeft); }

void BoxItemComponent::BoxClicked() {
    if (opened) return;
    auto* gm = GameMan::Instance();
    if (gm->currentKeyCount > 0) {
        // Spent before Open, whose event makes the room redraw the keys from this count.
        --gm->currentKeyCount;
        Open();
        return;
    }
    AudioPlayer::Instance()->PlayEffectByKey("button");
    if (isWatching) return;
    isWatching = true;
    // A paid video refills the keys and leaves this box closed; it takes another tap to open one.
    StoreMan::Instance()->CheckAndShowRewardVideo("get_new_key_2", [self = engine::Ref<BoxItemComponent>(this)](bool paid) {
        BoxItemComponent* cell = self.get();
        if (!cell) return;
        cell->isWatching = false;
        if (!paid) return;
        GameMan::Instance()->currentKeyCount = BoxComponent::kKeys;
        if (BoxComponent* room = BoxComponent::Room()) room->UpdateKeyState();
    });
}

void BoxItemComponent::Open() {
    // Set before the event below: the room's redraw calls ShowWatchBadge, and an unset flag would
    // put the badge back on this box when no key is left.
    opened = true;
    ndWatchAds->SetActive(false);
    ndReward->SetActive(true);
    auto* gm = GameMan::Instance();
    data = gm->RandomBox();
    auto [atlas, frame] = data.GetSpriteName();
    lbCount->gameObject()->SetActive(true);
    lbCount->SetText("X" + std::to_string(data.count));
    imgReward->gameObject()->localPosition = {0.f, 10.f, 0.f};
    switch (data.type) {
        case ItemType::DIAMOND:
            ShowRewardSprite(imgReward, atlas, frame, 1.f);
            gm->giftDiamonds += data.count;  // paid when the room closes
            break;
        case ItemType::SKIN:
        case ItemType::EGG_SKIN:
            lbCount->gameObject()->SetActive(false);
            // The 10 set above becomes -10 for skins, which show no count.
            imgReward->gameObject()->localPosition.y -= 20.f;
            ShowRewardSprite(imgReward, atlas, frame, 0.8f);
            StoreMan::Instance()->ClaimBoxReward(data);
            break;
        case ItemType::HINT:
        case ItemType::REMEMBER:
        case ItemType::MAGNET:
        case ItemType::SHIELD:
            ShowRewardSprite(imgReward, atlas, frame, 0.8f);
            StoreMan::Instance()->ClaimBoxReward(data);
            break;
        default: ShowRewardSprite(imgReward, atlas, frame, 1.f); break;
    }
    AudioPlayer::Instance()->PlayEffectByKey("chest_opened");
    TTEventDispatcher::Instance()->DispatchEvent(Constant::OpenKeyBox);
    PlayOpenAnimation();
    // The room averages these points to find where the diamond flight starts.
    if (BoxComponent* room = BoxComponent::Room()) room->OnBoxOpened(glm::vec3(engine::UIRect::Of(*gameObject()).centre, 0.f));
}

void BoxItemComponent::PlayOpenAnimation() {
    // The lid springs open: the box swells, turns into the open box, and the
    // reward pops out above it.
    engine::GameObject* box = imgBox->gameObject();
    engine::GameObject* reward = ndReward;
    // The full scale is saved before shrinking, since the tween has to grow back to it: a scale of
    // 1 starts at 0.2 and returns to 1.
    glm::vec3 rewardScale = reward->localScale;
    reward->localScale = rewardScale * 0.2f;
    engine::Tween t;
    // The steps follow one another, 0.08, 0.12 and 0.25 seconds, so the whole takes 0.45; the
    // sprite changes while the box is squashed.
    t.Owner(this)
        .ScaleTo(box, {1.15f, 0.9f, 1.f}, 0.08f)
        .Call([this] { Utils::SetSpriteFrame(imgBox, "UI", "box_open"); })
        .ScaleTo(box, {1.f, 1.f, 1.f}, 0.12f, engine::Ease::OutBack)
        .ScaleTo(reward, rewardScale, 0.25f, engine::Ease::OutBack);
    engine::Timeline::Get().Play(std::move(t));
}
