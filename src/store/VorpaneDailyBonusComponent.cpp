/*
 * Shows a block of 25 days and claims them in order, with the player's lastClaimDailyBonusId as
 * the record of progress. Opening fills the cells, Start schedules the free claim, and a button
 * offers the following day for a rewarded video. Both ways meet in ClaimDay, which moves the
 * record on, redraws the cells and hands the reward to StoreMan's popup. Every closing path here
 * goes through CloseAndEnd, which returns control to the caller's action.
 */
#include "store/VorpaneDailyBonusComponent.h"

#include "core/AudioPlayer.h"
#include "core/Utils.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UI.h"
#include "profile/PlayerMan.h"
#include "progression/AppConstant.h"
#include "progression/ConfigMan.h"
#include "progression/GameMan.h"
#include "store/StoreMan.h"
#include "store/VorpaneDailyBonusItemComponent.h"

namespace {
constexpr float kCellStepX = 122.f;
constexpr float kCellStepY = 120.f;
}  // namespace

VorpaneDailyBonusComponent* VorpaneDailyBonusComponent::CreateAndPop(Action endAction) {
    auto* d = Open<VorpaneDailyBonusComponent>(AppConstant::GamePrefix + kTemplate, "daily bonus",
                                               [&](auto& dlg) { dlg.InitWith(endAction); });
    // The screen could not open: nothing was claimed and the flow behind it goes on.
    if (!d && endAction) endAction();
    return d;
}

int VorpaneDailyBonusComponent::FirstDayOfBlock(int day) {
    // Days below 1 count as day 1. The integer division drops the remainder: day 30 gives 29 / 25
    // * 25 + 1 = 26, while day 25 gives 24 / 25 * 25 + 1 = 1 and stays in the first block.
    if (day < 1) day = 1;
    return (day - 1) / kCells * kCells + 1;
}

void VorpaneDailyBonusComponent::Bind(engine::PrefabRefs& refs) {
    ndContainer = refs.Object("ndContainer");
    lbTime = refs.Get<engine::Label>("lbTime");
    btnClaimNextDay = refs.Object("btnClaimNextDay");
    refs.BindButton("btnClaimNextDay", this, &VorpaneDailyBonusComponent::OnClaimNextDay);
    refs.BindButton("btnClose", this, &VorpaneDailyBonusComponent::CloseClicked);
}

void VorpaneDailyBonusComponent::InitWith(Action endAction) {
    endAction_ = std::move(endAction);
    auto* cm = ConfigMan::Instance();
    // The calendar shows the block of days that holds the day to claim now;
    // once every day is claimed, the block of the last one.
    int next = PlayerMan::Instance()->GetPlayer().lastClaimDailyBonusId + 1;
    // With 50 days all claimed, next would be 51 and open a block of empty cells; held at 50, it
    // shows the block from 26.
    if (const DailyBonusConfig* last = cm->GetMaxDailyBonus(); last && next > last->id) next = last->id;
    firstDay_ = FirstDayOfBlock(next);
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            engine::GameObject* g = engine::Prefab::Instantiate(AppConstant::GamePrefix + std::string(VorpaneDailyBonusItemComponent::kTemplate), ndContainer);
            g->name = "day" + std::to_string(r * kColumns + c + 1);
            // Offsets are centred on the middle cell: x runs from -244 to 244 and y from 240 down
            // to -240. The 2 is the middle index of five, so it must change along with kColumns or
            // kRows.
            g->localPosition = {kCellStepX * static_cast<float>(c - 2), kCellStepY * static_cast<float>(2 - r), 0.f};
            g->localScale = {1.f, 1.f, 1.f};
            if (auto* cell = g->GetComponent<VorpaneDailyBonusItemComponent>()) cells_.push_back(cell);
        }
    RefreshCells();
}

void VorpaneDailyBonusComponent::Start() {
    // Started on every opening, because ClaimDay(false) checks for itself whether a free claim is
    // due.
    engine::Timeline::Get().After(kFreeClaimDelay, [this] { ClaimDay(false); }, this);
}

void VorpaneDailyBonusComponent::Update() {
    lbTime->SetText(Utils::GetFormatTime(GameMan::Instance()->GetDailyBonusLeftTimeSec(), false));
}

void VorpaneDailyBonusComponent::RefreshCells() {
    auto* cm = ConfigMan::Instance();
    int lastClaimed = PlayerMan::Instance()->GetPlayer().lastClaimDailyBonusId;
    // The position in cells_ gives the day, so cells must stay in the order they were made. Days
    // past the end of the table have no config, and null hides their cell.
    for (size_t i = 0; i < cells_.size(); ++i)
        cells_[i]->Refresh(cm->GetDailyBonusConfig(firstDay_ + static_cast<int>(i)), lastClaimed);
    // A video can only buy a day that exists.
    btnClaimNextDay->SetActive(cm->GetDailyBonusConfig(lastClaimed + 1) != nullptr);
}

void VorpaneDailyBonusComponent::ClaimDay(bool byVideo) {
    auto* gm = GameMan::Instance();
    auto* pm = PlayerMan::Instance();
    // Only the free claim has to wait for its time; a day paid for with a video skips this test.
    if (!byVideo && !gm->CanClaimDailyBonus()) return;
    const DailyBonusConfig* day = ConfigMan::Instance()->GetDailyBonusConfig(pm->GetPlayer().lastClaimDailyBonusId + 1);
    if (!day) return;
    ItemConfig reward = day->CreateItemCfg();
    // Recorded before the popup opens, so the same day cannot be claimed again while it is up.
    // RefreshCells has to follow, as it reads this id.
    pm->SetLastClaimDailyBonusId(day->id);
    RefreshCells();
    engine::Log::Info("DailyBonus: claimed day " + std::to_string(day->id) + (byVideo ? " for a video" : ""));
    // StoreMan grants the reward before it runs this callback, so the grant does not need the
    // dialog. The Ref is tested because the dialog may be gone by then.
    StoreMan::Instance()->PopupRewardItemDlg(reward, "daily_bonus", [self = engine::Ref<VorpaneDailyBonusComponent>(this), byVideo] {
        VorpaneDailyBonusComponent* d = self.get();
        if (!d) return;
        const DailyBonusConfig* last = ConfigMan::Instance()->GetMaxDailyBonus();
        bool allClaimed = !last || PlayerMan::Instance()->GetPlayer().lastClaimDailyBonusId >= last->id;
        // A free claim leaves the calendar open, so the next day can still be taken for a video. A
        // video claim, or having no day left, closes it.
        if (byVideo || allClaimed) d->CloseAndEnd();
    });
}

void VorpaneDailyBonusComponent::OnClaimNextDay() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    if (isWatching_) return;
    // Set before the request, because StoreMan answers at once when no video is ready. Set
    // afterwards, it would overwrite the reset and leave the button dead.
    isWatching_ = true;
    StoreMan::Instance()->CheckAndShowRewardVideo("daily_bonus", [self = engine::Ref<VorpaneDailyBonusComponent>(this)](bool paid) {
        VorpaneDailyBonusComponent* d = self.get();
        if (!d) return;
        d->isWatching_ = false;
        if (paid) d->ClaimDay(true);
    });
}

void VorpaneDailyBonusComponent::CloseClicked() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    CloseAndEnd();
}

void VorpaneDailyBonusComponent::CloseAndEnd() {
    // The close button and the reward callback can both get here; only the first one closes the
    // dialog and runs the end action.
    if (ended_) return;
    ended_ = true;
    // Taken out of the member before Close, so running it does not depend on what closing does to
    // the dialog.
    Action end = std::move(endAction_);
    Close();
    if (end) end();
}
