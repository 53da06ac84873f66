/*
 * Draws one calendar cell from a day's config and the id of the last claimed day. Bind has to fill
 * the widget pointers before Refresh uses them, and Refresh can be repeated after each claim
 * because it sets the state anew. Comparing ids gives the background and the claimed mark, and the
 * reward type picks one of two layouts.
 */
#include "store/VorpaneDailyBonusItemComponent.h"

#include "engine/i18n/Localization.h"
#include "core/Utils.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "engine/ui/UI.h"
#include "progression/ConfigRecords.h"
#include "store/RewardSprites.h"

void VorpaneDailyBonusItemComponent::Bind(engine::PrefabRefs& refs) {
    imgBg = refs.Get<engine::Image>("imgBg");
    lbDay = refs.Get<engine::Label>("lbDay");
    ndCount = refs.Object("ndCount");
    imgCount = refs.Get<engine::Image>("imgCount");
    lbCount = refs.Get<engine::Label>("lbCount");
    ndItem = refs.Object("ndItem");
    imgItem = refs.Get<engine::Image>("imgItem");
    ndClaimed = refs.Object("ndClaimed");
}

void VorpaneDailyBonusItemComponent::Refresh(const DailyBonusConfig* day, int lastClaimedId) {
    gameObject()->SetActive(day != nullptr);
    // 0 marks a cell without a day.
    dayId_ = day ? day->id : 0;
    if (!day) return;
    // Days are claimed in order, so one id is enough: with 7 as the last claimed, days 1 to 7 are
    // claimed, 8 is next and 9 is still to come.
    bool claimed = lastClaimedId >= day->id;
    bool next = day->id == lastClaimedId + 1;
    Utils::SetSpriteFrame(imgBg, "UI", claimed ? "daily_cell_claimed" : next ? "daily_cell_today" : "daily_cell");
    ndClaimed->SetActive(claimed);
    lbDay->SetText(engine::Localization::Format("day_n", {std::to_string(day->id)}));
    bool diamonds = day->type == ItemType::DIAMOND;
    ndCount->SetActive(diamonds);
    ndItem->SetActive(!diamonds);
    if (diamonds) {
        Utils::SetSpriteFrame(imgCount, day->GetAtlas(), day->GetImage());
        lbCount->SetText("x" + std::to_string(day->count));
        return;
    }
    // Only this layout is scaled. WALL_SKIN falls under the last case and keeps its full size,
    // unlike the other two skin kinds.
    float scale = day->type == ItemType::SKIN || day->type == ItemType::EGG_SKIN ? 0.5f
                  : day->type == ItemType::HINT                                 ? 0.9f
                                                                                : 1.f;
    ShowRewardSprite(imgItem, day->GetAtlas(), day->GetImage(), scale);
}
