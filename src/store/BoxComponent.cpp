/*
 * Runs a dialog of nine boxes, from setup to payout. InitWith registers the room, resets the
 * counters on GameMan and builds the grid. The boxes spend keys from GameMan's shared count and
 * announce an opening by event, on which UpdateKeyState redraws keys, buttons and badges. Found
 * diamonds pile up in giftDiamonds until PayAndClose flies images to the counter: the first
 * arrival pays, the last starts the closing delay, and CloseAndRun then runs the caller's
 * callback.
 */
#include "store/BoxComponent.h"

#include "core/AudioPlayer.h"
#include "core/TTEventDispatcher.h"
#include "core/Utils.h"
#include "engine/app/FaultGuard.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UI.h"
#include "profile/PlayerMan.h"
#include "progression/AppConstant.h"
#include "progression/Constant.h"
#include "progression/GameMan.h"
#include "store/BoxItemComponent.h"
#include "store/CoinsManager.h"
#include "store/RewardSprites.h"
#include "store/StoreMan.h"


namespace {
constexpr float kCellStepX = 193.f;
constexpr float kCellStepY = 192.f;
constexpr float kCloseAfterLast = 0.5f;
constexpr const char* kDiamondTemplate = "Prefabs/Diamond";

engine::Ref<BoxComponent>& RoomRef() {
    static engine::Ref<BoxComponent> room;
    return room;
}
}  // namespace

BoxComponent* BoxComponent::Room() { return RoomRef().get(); }

BoxComponent* BoxComponent::CreateAndPop(std::function<void()> callback) {
    // InitWith gets a copy of the callback, so the original is still there to run if no room comes
    // back.
    auto* room = Open<BoxComponent>(AppConstant::GamePrefix + kTemplate, "box room",
                                    [&](auto& d) { d.InitWith(callback); });
    // The room could not open: the flow behind it goes on.
    if (!room && callback) callback();
    return room;
}

void BoxComponent::Bind(engine::PrefabRefs& refs) {
    imgTop = refs.Get<engine::Image>("imgTop");
    ndContainer = refs.Object("ndContainer");
    imgKeys.clear();
    for (int i = 1; i <= kKeys; ++i) imgKeys.push_back(refs.Get<engine::Image>("imgKey" + std::to_string(i)));
    btnWatchAds = refs.Object("btnWatchAds");
    btnAllCompleted = refs.Object("btnAllCompleted");
    btnClose = refs.Object("btnClose");
    ndOpenHint = refs.Object("ndOpenHint");
    ndEndEffect = refs.Object("ndEndEffect");
    refs.BindButton("btnWatchAds", this, &BoxComponent::WatchAdsClicked);
    refs.BindButton("btnAllCompleted", this, &BoxComponent::AllCompletedClicked);
    refs.BindButton("btnClose", this, &BoxComponent::CloseClicked);
}

void BoxComponent::InitWith(std::function<void()> callback) {
    callback_ = std::move(callback);
    RoomRef() = this;
    auto* events = TTEventDispatcher::Instance();
    events->AddEventListener(Constant::OpenKeyBox, TTListenerSelector::Make(this, &BoxComponent::OnOpenKeyBox));

    auto* gm = GameMan::Instance();
    // These counters live on GameMan and would carry over from an earlier room, so they are reset
    // before UpdateKeyState reads them.
    gm->giftDiamonds = 0;
    gm->boxConfigs = gm->GetBoxRewards();
    gm->unlockBoxCount = 0;
    // front() needs a non-empty list; the first entry is the one shown at the top.
    const BoxConfig& best = gm->boxConfigs->front();
    auto [atlas, frame] = best.GetSpriteName();
    ShowRewardSprite(imgTop, atlas, frame, best.type == ItemType::DIAMOND ? 2.f : 1.f);
    gm->currentKeyCount = kKeys;
    btnWatchAds->SetActive(false);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            engine::GameObject* g = engine::Prefab::Instantiate(AppConstant::GamePrefix + std::string(BoxItemComponent::kTemplate), ndContainer);
            // Each box's button gets a name of its own ("box1" .. "box9") for scripts.
            std::string number = std::to_string(cells_.size() + 1);
            g->name = "boxCell" + number;
            if (engine::GameObject* button = g->Find("btnBox")) button->name = "box" + number;
            // Column and row are centred on 1: the first box lands at (-193, 192), the fifth at
            // (0, 0) and the ninth at (193, -192).
            g->localPosition = {static_cast<float>(c - 1) * kCellStepX, static_cast<float>(1 - r) * kCellStepY, 0.f};
            g->localScale = {1.f, 1.f, 1.f};
            if (auto* cell = g->GetComponent<BoxItemComponent>()) {
                cell->ShowClosed();
                cells_.push_back(cell);
            }
        }
    UpdateKeyState();
    btnClose->SetActive(false);
    ndOpenHint->SetActive(true);
}

void BoxComponent::OnDestroy() {
    TTEventDispatcher::Instance()->RemoveAllEventListenersWithTarget(this);
    // A room opened since may hold the reference by now, so it is cleared only if it still points
    // here.
    if (RoomRef().getEvenIfDestroying() == this) RoomRef() = engine::Ref<BoxComponent>();
}

void BoxComponent::UpdateKeyState() {
    auto* gm = GameMan::Instance();
    bool keysLeft = gm->currentKeyCount > 0;
    // Both buttons are hidden first, then one is shown if the keys have run out. After three boxes
    // the count is 3 of 9 and the video button appears; after nine, the completed button takes its
    // place.
    btnWatchAds->SetActive(false);
    btnAllCompleted->SetActive(false);
    if (keysLeft) {
        ndOpenHint->SetActive(true);
        btnClose->SetActive(false);
    } else {
        if (gm->unlockBoxCount < kBoxes) btnWatchAds->SetActive(true);
        else btnAllCompleted->SetActive(true);
        ndOpenHint->SetActive(false);
        btnClose->SetActive(true);
    }
    for (size_t i = 0; i < imgKeys.size(); ++i)
        Utils::SetSpriteFrame(imgKeys[i], "UI", static_cast<int>(i) < gm->currentKeyCount ? "key" : "key_empty");
    for (BoxItemComponent* cell : cells_) cell->ShowWatchBadge(!keysLeft);
}

void BoxComponent::OnOpenKeyBox(const TTEvent&) {
    // The box has already spent its key when this event arrives, so the redraw sees the new count.
    ++GameMan::Instance()->unlockBoxCount;
    UpdateKeyState();
}

void BoxComponent::OnBoxOpened(const glm::vec3& canvasPos) {
    // Summed here and divided in PayAndClose: boxes opened at (100, 200) and (300, 200) make the
    // flight start at (200, 200).
    effectPos += canvasPos;
    ++effectCount;
}

void BoxComponent::WatchAdsClicked() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    if (isWatching) return;
    isWatching = true;
    // The answer can come after the room has gone, so the callback holds a reference and checks it
    // instead of using this.
    StoreMan::Instance()->CheckAndShowRewardVideo("get_new_key", [self = engine::Ref<BoxComponent>(this)](bool paid) {
        BoxComponent* room = self.get();
        if (!room) return;
        // Lowered for an unpaid answer too, or the button would stay dead.
        room->isWatching = false;
        if (!paid) return;
        GameMan::Instance()->currentKeyCount = kKeys;
        room->UpdateKeyState();
    });
}

void BoxComponent::CloseClicked() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    PayAndClose();
}

void BoxComponent::AllCompletedClicked() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    PayAndClose();
}

void BoxComponent::PayAndClose() {
    // The close and completed buttons both lead here; the flag keeps a second press from starting
    // another flight and close.
    if (isClaiming) return;
    isClaiming = true;
    // The found diamonds fly from the middle of the opened boxes to the
    // balance; the first to arrive pays them all, once.
    glm::vec3 from = effectCount > 0 ? effectPos / static_cast<float>(effectCount)
                                     : glm::vec3(engine::UIRect::Of(*ndContainer).centre, 0.f);
    auto self = engine::Ref<BoxComponent>(this);
    auto pay = [self] {
        if (BoxComponent* room = self.get()) room->PayFoundDiamonds();
    };
    // Leaves half a second between the last landing and the close; the reference is checked again
    // because the room may go in that time.
    auto finish = [self] {
        if (BoxComponent* room = self.get())
            engine::Timeline::Get().After(kCloseAfterLast, [self] {
                if (BoxComponent* r = self.get()) r->CloseAndRun();
            }, room);
    };
    CoinsManager* coins = nullptr;
    try {
        coins = gameObject()->AddComponent<CoinsManager>();
        coins->Init(kFlyingDiamonds, gameObject(), AppConstant::GamePrefix + std::string(kDiamondTemplate));
    } catch (const std::exception& e) {
        // No flight without its picture; the diamonds are paid all the same.
        engine::FaultGuard::Report("flying diamonds not shown", e);
        // Same order as in the flight: pay, then the delayed close.
        pay();
        finish();
        return;
    }
    coins->AddCoins(glm::vec2(from), engine::UIRect::Of(*ndEndEffect).centre, kFlyingDiamonds, pay, finish);
}

void BoxComponent::PayFoundDiamonds() {
    auto* gm = GameMan::Instance();
    int found = gm->giftDiamonds;
    gm->giftDiamonds = 0;  // paid once, whatever calls come after
    if (found > 0) PlayerMan::Instance()->AddDiamonds(found, "pass", "", 0, true);
    engine::Log::Info("BoxRoom: paid " + std::to_string(found) + " found diamonds");
}

void BoxComponent::CloseAndRun() {
    // Moved to a local because Close may end this object's life, after which callback_ must not be
    // touched. Emptying the member also makes a second call run nothing.
    std::function<void()> callback = std::move(callback_);
    callback_ = nullptr;
    Close();
    if (callback) callback();
}
