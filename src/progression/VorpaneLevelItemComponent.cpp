/*
 * Fills one tile of the level list from a config and starts the level when clicked. Bind must have
 * found the child objects before Init stores the config and slot and calls Refresh. Refresh
 * compares the level's id with GameMan's unlock level to choose between won, current and locked.
 * Tiles are reused, so it sets the visible state afresh for every config.
 */
#include "progression/VorpaneLevelItemComponent.h"

#include "engine/i18n/Localization.h"
#include "core/AudioPlayer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UI.h"
#include "progression/GameMan.h"
#include "progression/LevelsMan.h"
#include "profile/PlayerMan.h"

#include <algorithm>

namespace {
// A star not earned yet: the same star, dark and see-through.
constexpr glm::vec4 kUnearnedStar{0.28f, 0.3f, 0.4f, 0.55f};
}  // namespace

void VorpaneLevelItemComponent::Bind(engine::PrefabRefs& refs) {
    ndLock = refs.Object("ndLock");
    ndUnLock = refs.Object("ndUnLock");
    ndLevel = refs.Object("ndLevel");
    lblLevel = refs.Get<engine::Label>("lblLevel");
    lblLevel2 = refs.Get<engine::Label>("lblLevel2");
    mask = refs.Object("mask");
    ndCurrent = refs.Object("ndCurrent");
    ndStars = refs.Object("ndStars");
    ndDone = refs.Object("ndDone");
    for (int i = 0; i < 3; ++i) stars[i] = refs.Get<engine::Image>("star" + std::to_string(i + 1));
    if (auto* b = gameObject()->GetComponent<engine::Button>()) b->onClick = [this] { LevelClicked(); };
}

void VorpaneLevelItemComponent::Init(const LevelConfigPtr& config, int slot) {
    levelConfig = config;
    index = slot;
    Refresh();
}

void VorpaneLevelItemComponent::Refresh() {
    // A slot without a level hides the whole tile; a later Init with a config shows it again.
    if (!levelConfig) {
        gameObject()->SetActive(false);
        return;
    }
    gameObject()->SetActive(true);
    ndLock->SetActive(false);
    ndUnLock->SetActive(false);
    // With unlock level 5, levels 1 to 4 are won, 5 is the current one and 6 onwards are locked.
    ndCurrent->SetActive(levelConfig->id == GameMan::Instance()->GetUnlockLevel());
    int best = IsWon() ? BestStars() : 0;
    ndStars->SetActive(best > 0);
    // A win with no stars on record shows the tick in place of an empty row of stars.
    ndDone->SetActive(IsWon() && best == 0);
    for (int i = 0; i < 3; ++i)
        if (stars[i]) stars[i]->color = i < best ? glm::vec4(1.f) : kUnearnedStar;
    std::string name = engine::Localization::Format("level_short", {std::to_string(levelConfig->id)});
    lblLevel->SetText(name);
    lblLevel2->SetText(name);
    if (IsLocked()) {
        // Locked tiles stop here, so no preview is built for them.
        ndLock->SetActive(true);
        return;
    }
    ndUnLock->SetActive(true);
    // Clears the preview left by the level this tile showed before; otherwise previews would pile
    // up as pages turn.
    for (auto& child : ndLevel->children()) engine::GameObject::Destroy(child.get());
    LevelsMan::Instance()->CreateLevel(levelConfig, 0.28f, ndLevel, index);
}

bool VorpaneLevelItemComponent::IsWon() const {
    return levelConfig && levelConfig->id < GameMan::Instance()->GetUnlockLevel();
}

int VorpaneLevelItemComponent::BestStars() const {
    // Stage lists keep separate counts per list, so the same id can have different stars. The
    // config must be set; Refresh makes sure by asking IsWon first.
    auto* gm = GameMan::Instance();
    auto* pm = PlayerMan::Instance();
    int n = gm->IsStageLevel() ? pm->GetStageLevelStarCount(gm->levelListType, levelConfig->id)
                               : pm->GetLevelStarCount(levelConfig->id);
    return std::clamp(n, 0, 3);
}

bool VorpaneLevelItemComponent::IsLocked() const {
    // No config counts as locked, which also keeps LevelClicked from reading the id of a missing
    // level.
    return !levelConfig || levelConfig->id > GameMan::Instance()->GetUnlockLevel();
}

void VorpaneLevelItemComponent::LevelClicked() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    if (IsLocked()) return;
    auto* gm = GameMan::Instance();
    gm->PlayLevel(gm->levelListType, levelConfig->id);
}
