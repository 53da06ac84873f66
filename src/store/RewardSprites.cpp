/*
 * Sets an image's sprite, size and scale together, so a reused image does not keep the previous
 * reward's scale.
 */
#include "store/RewardSprites.h"

#include "core/Utils.h"
#include "engine/render/Graphics.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UI.h"

void ShowRewardSprite(engine::Image* image, const std::string& atlas, const std::string& frame, float scale) {
    Utils::SetSpriteFrame(image, atlas, frame);
    engine::GameObject* g = image->gameObject();
    // With an empty or unknown frame the rect keeps its old size; only the scale below is still
    // applied.
    if (const engine::Sprite* s = frame.empty() ? nullptr : Utils::GetSpriteFrame(atlas, frame))
        if (auto* rect = g->GetComponent<engine::UIRect>()) rect->size = {static_cast<float>(s->w), static_cast<float>(s->h)};
    g->localScale = {scale, scale, 1.f};
}
