/*
 * Lays out a page of skin cells and plays the draw animation over them. InitWith builds the cells
 * from a prefab; ShowRandomSkinAnim narrows the list to the locked ones and starts FlashStep,
 * which reschedules itself until the flashes run out, then frames the drawn skin and calls back.
 * The caller has already chosen the winner, so the flashing does not affect the result.
 */
#include "skins/VorpaneSkinPageComponent.h"

#include "core/AudioPlayer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Props.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UI.h"
#include "progression/AppConstant.h"
#include "skins/VorpaneSkinItemComponent.h"

#include <algorithm>

void VorpaneSkinPageComponent::Load(const engine::Props& p) { itemTemplate = p.String("itemTemplate", itemTemplate); }

void VorpaneSkinPageComponent::Bind(engine::PrefabRefs& refs) { skinContainer = refs.Object("skinContainer"); }

void VorpaneSkinPageComponent::InitWith(const std::vector<SkinConfigPtr>& configs, ItemType type) {
    skinConfigs = configs;
    itemType = type;
    cells.clear();
    size_t n = 0;
    for (int i = 0; i < ROW_COUNT; ++i) {
        for (int j = 0; j < COL_COUNT && n < skinConfigs.size(); ++j, ++n) {
            engine::GameObject* g = engine::Prefab::Instantiate(AppConstant::GamePrefix + itemTemplate, skinContainer);
            auto* cell = g->GetComponent<VorpaneSkinItemComponent>();
            if (!cell) {
                engine::GameObject::Destroy(g);
                throw std::runtime_error(itemTemplate + " has no VorpaneSkinItemComponent");
            }
            // The middle cell sits at the origin: cell 0 goes to (-200, 240), cell 4 to (0, 0) and
            // cell 8 to (200, -240).
            g->localPosition = {kCellStepX * (j - 1), kCellStepY - kCellStepY * i, 0.f};
            g->localScale = {1.f, 1.f, 1.f};
            cell->Init(skinConfigs[n], static_cast<int>(n), itemType);
            cells.push_back(cell);
        }
    }
}

void VorpaneSkinPageComponent::ShowRandomSkinAnim(SkinConfigPtr skin, std::function<void(SkinConfigPtr)> end) {
    skinConfig = std::move(skin);
    endAction = std::move(end);
    totalAnimTime = 0.f;
    flashes_ = 0;
    pick_ = skinConfig ? static_cast<unsigned>(skinConfig->id) * 2654435761u + 1u : 1u;
    for (auto* c : cells) c->spSelect->gameObject()->SetActive(false);
    // Drops owned cells from the list, not from the screen. The drawn skin must still be locked
    // here, or FlashStep will not find its cell to frame at the end.
    std::erase_if(cells, [](VorpaneSkinItemComponent* c) { return c->IsOwned(); });
    FlashStep();
}

void VorpaneSkinPageComponent::FlashStep() {
    ++flashes_;
    totalAnimTime = flashes_ * kFlashSeconds;  // counted, so float sums never drop the last flash
    // With no locked cell, the end is reached at once, before ShowRandomSkinAnim returns.
    if (flashes_ <= kFlashes && !cells.empty()) {
        AudioPlayer::Instance()->PlayEffectByKey("scatter_1");
        pick_ = pick_ * 1103515245u + 12345u;
        VorpaneSkinItemComponent* cell = cells[(pick_ >> 8) % cells.size()];
        engine::GameObject* mark = cell->spSelect->gameObject();
        mark->SetActive(true);
        engine::Timeline::Get().After(kFlashSeconds, [this, mark] {
            // Switched off before the next step, which may pick the same cell and light it again.
            mark->SetActive(false);
            FlashStep();
        }, this);
        return;
    }
    for (auto* c : cells) {
        if (skinConfig && c->skinConfig && c->skinConfig->id == skinConfig->id) {
            c->spSelect->gameObject()->SetActive(true);
            break;
        }
    }
    // Called through a copy, so a callback that starts another draw can replace endAction while it
    // runs.
    if (auto end = endAction) end(skinConfig);
}
