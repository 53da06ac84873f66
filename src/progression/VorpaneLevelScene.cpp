/*
 * Shows the level list page by page with a fixed set of tiles. Start reads the list chosen in
 * GameMan, creates the tiles once and opens the page holding the unlock level. ShowPage refills
 * those same tiles, and the arrow handlers go through TurnPage to add the slide. Bind has to run
 * before Start, which needs the page object and the buttons.
 */
#include "progression/VorpaneLevelScene.h"

#include "core/AudioPlayer.h"
#include "core/DialogManager.h"
#include "core/Utils.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Props.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UI.h"
#include "profile/PlayerMan.h"
#include "progression/AppConstant.h"
#include "progression/ConfigMan.h"
#include "progression/GameMan.h"
#include "progression/VorpaneLevelItemComponent.h"

#include "engine/tween/Tween.h"

#include <algorithm>

namespace {
constexpr float kRowSpacing = 342.f;
constexpr float kTileScale = 0.92f;
}  // namespace

void VorpaneLevelScene::Load(const engine::Props& p) { levelItemPrefab = p.String("levelItemPrefab", levelItemPrefab); }

void VorpaneLevelScene::Bind(engine::PrefabRefs& refs) {
    ndLeftTop = refs.Object("ndLeftTop");
    levelPage = refs.Object("levelPage");
    leftButton = refs.Get<engine::Button>("leftButton");
    rightButton = refs.Get<engine::Button>("rightButton");
    lblPage = refs.Get<engine::Label>("lblPage");
    if (leftButton) leftButton->onClick = [this] { LeftClicked(); };
    if (rightButton) rightButton->onClick = [this] { RightClicked(); };
    if (auto* back = refs.Get<engine::Button>("btnBack")) back->onClick = [this] { BackClicked(); };
}

void VorpaneLevelScene::Start() {
    if (Utils::IsNotchScreen()) ndLeftTop->localPosition.y -= 40.f;
    auto* gm = GameMan::Instance();
    levelConfigs = ConfigMan::Instance()->GetFullLevelConfigs(gm->levelListType, PlayerMan::Instance()->GetLevelGroup());
    int count = static_cast<int>(levelConfigs.size());
    // Rounds up, so 13 levels need (13 + 5) / 6 = 3 pages.
    pageCount = (count + PageSkinCount - 1) / PageSkinCount;
    if (auto* rect = levelPage->GetComponent<engine::UIRect>()) levelPageWidth = rect->size.x;
    float w = levelPageWidth;
    for (int i = 0; i < ROW_COUNT; ++i)
        for (int j = 0; j < COL_COUNT; ++j) {
            engine::GameObject* tile = engine::Prefab::Instantiate(AppConstant::GamePrefix + levelItemPrefab, levelPage);
            // On a 720 wide page the columns stand at x -180 and 180, and the rows at y 342, 0 and
            // -342. Tiles are added row by row, which is the order ShowPage fills them in.
            tile->localPosition = {w / 2.f * (j - 0.5f), (1 - i) * kRowSpacing, 0.f};
            tile->localScale = glm::vec3(kTileScale);
            levelItems.push_back(tile->GetComponent<VorpaneLevelItemComponent>());
        }
    // Level ids count from 1 and pages from 0: level 6 gives page 0, level 7 gives page 1.
    int unlockPage = (gm->GetUnlockLevel() + PageSkinCount - 1) / PageSkinCount - 1;
    // An unlock level past the end opens the last page. With an empty list pageCount - 1 is -1,
    // and the outer max brings it back to 0.
    ShowPage(std::max(0, std::min(pageCount - 1, unlockPage)));
}

void VorpaneLevelScene::ShowPage(int page) {
    currentPageIndex = page;
    leftButton->interactable = page > 0;
    rightButton->interactable = page < pageCount - 1;
    for (int k = 0; k < PageSkinCount; ++k) {
        size_t at = static_cast<size_t>(page * PageSkinCount + k);
        // Slots past the end of the list get null, which hides their tiles on a partly filled last
        // page.
        levelItems[k]->Init(at < levelConfigs.size() ? levelConfigs[at] : nullptr, k);
    }
    // An empty list reads "1 / 1" rather than "1 / 0".
    if (lblPage) lblPage->SetText(std::to_string(page + 1) + " / " + std::to_string(std::max(1, pageCount)));
}

void VorpaneLevelScene::TurnPage(int page, int direction) {
    // A quick second click must stop the slide still running, or two tweens would set the same x.
    engine::Timeline::Get().KillTag(this);
    ShowPage(page);
    // Half a page to the side: 360 for a page 720 wide. The slide brings it back to 0 as t reaches
    // 1.
    float from = direction * levelPageWidth * 0.5f;
    levelPage->localPosition.x = from;
    engine::Tween slide;
    // The tween holds a Ref and checks it on each step, since the page object may be gone before
    // the slide ends.
    slide.Custom(kSlideSeconds, [page = engine::Ref<engine::GameObject>(levelPage), from](float t) {
        if (auto* g = page.get()) g->localPosition.x = from * (1.f - t);
    }, engine::Ease::OutQuad).Owner(this).Tag(this);
    engine::Timeline::Get().Play(std::move(slide));
}

void VorpaneLevelScene::LeftClicked() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    // The sound plays even at the first page, but the page index must not drop below 0.
    if (currentPageIndex <= 0) return;
    TurnPage(currentPageIndex - 1, -1);
}

void VorpaneLevelScene::RightClicked() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    if (currentPageIndex >= pageCount - 1) return;
    TurnPage(currentPageIndex + 1, 1);
}

void VorpaneLevelScene::BackClicked() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    engine::SceneManager::Get().LoadScene("StartScene");
}

void VorpaneLevelScene::OnDestroy() {
    // Leaving the scene also clears the audio player and closes the dialogs, both of which are
    // singletons that outlive this component.
    AudioPlayer::Instance()->ClearAll();
    DialogManager::Instance()->CloseAll();
    Utils::DoGC(false);
}
