/*
 * Pays the diamonds of a won level, then leads on to retry, home or the next level. The claiming
 * buttons set `isClaiming` so that one press is handled at a time, and pay through `ClaimWin` and
 * `ShowClaimAnim`. Going on then runs `AfterClaim`, `AfterCheckTrySkin`, `AfterGetSkin` and
 * `CloseAndEnterNext`, each either opening a dialog that calls back later or falling straight
 * through. Those callbacks may outlive the dialog, so they hold a `Ref` and test it before
 * touching the component. `Bind` has to come before `InitWith`, which writes to the bound labels
 * unchecked.
 */
#include "progression/VorpaneSuccessComponent.h"

#include "core/AudioPlayer.h"
#include "engine/scene/Prefab.h"
#include "engine/app/FaultGuard.h"
#include "engine/i18n/Localization.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Props.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UI.h"
#include "online/LevelMan.h"
#include "profile/PlayerMan.h"
#include "progression/AppConstant.h"
#include "progression/Constant.h"
#include "progression/GameMan.h"
#include "services/AdsManager.h"
#include "services/AnalyseManager.h"
#include "skins/VorpanePurchaseSkinComponent.h"
#include "store/BoxComponent.h"
#include "store/CoinsManager.h"
#include "store/StoreMan.h"

#include <cmath>
#include <memory>

using engine::GameObject;
using Self = engine::Ref<VorpaneSuccessComponent>;

namespace {

// The number of pictures flown, whatever the amount: a claim of 3 diamonds still sends ten.
constexpr int kFlyingImages = 10;

void PlayButton() { AudioPlayer::Instance()->PlayEffectByKey("button"); }

void LoadScene(const char* name) { engine::SceneManager::Get().LoadScene(name); }

// A dialog's entry point that may fail to open: the flow goes on either way,
// exactly once.
std::function<void()> Once(std::function<void()> fn) {
    // The flag is shared because `std::function` copies its target; with a plain bool each copy
    // could run `fn` once.
    auto done = std::make_shared<bool>(false);
    return [done, fn = std::move(fn)] {
        if (*done) return;
        *done = true;
        if (fn) fn();
    };
}

}  // namespace

// Building these touches no singleton, since the lambdas look them up when called; that matters
// because `followUps` is filled during static initialisation.
VorpaneSuccessComponent::FollowUps VorpaneSuccessComponent::DefaultFollowUps() {
    FollowUps f;
    f.keepSkin = [](int skinId, ItemType kind, std::function<void(bool)> closed) {
        auto once = std::make_shared<std::function<void(bool)>>(std::move(closed));
        auto answer = [once](bool kept) {
            if (!*once) return;
            // Moved out and cleared before the call, so an answer given again from inside `fn`, or
            // by the fallback below, finds nothing to run.
            auto fn = std::move(*once);
            *once = nullptr;
            fn(kept);
        };
        // A dialog that cannot be made answers "not kept", so the tried skin still goes back.
        if (!VorpanePurchaseSkinComponent::CreateAndPop(skinId, kind, answer)) answer(false);
    };
    f.freeSkin = [](int levelId, Action closed) { return GameMan::Instance()->ShowNewSkin(levelId, std::move(closed)); };
    f.boxRoom = [](Action closed) {
        Action once = Once(std::move(closed));
        if (!BoxComponent::CreateAndPop(once)) once();
    };
    return f;
}

VorpaneSuccessComponent* VorpaneSuccessComponent::CreateAndPop(int levelId, bool challenge, bool hasReward, int diamonds,
                                                               Action next, Action retry) {
    // `next` and `retry` are copied into the dialog, not moved, because `next` is needed again
    // below when the dialog does not open.
    auto* dlg = Open<VorpaneSuccessComponent>(AppConstant::GamePrefix + kTemplate, "win dialog", [&](auto& d) {
        d.InitWith(levelId, challenge, hasReward, diamonds, next, retry);
    });
    if (dlg) return dlg;
    // Without its dialog a win still goes on, paying what it earned.
    if (hasReward) PlayerMan::Instance()->AddDiamonds(Constant::PassRewardDiamonds + diamonds, "pass", "none", 0, false);
    if (next) next();
    return nullptr;
}

// The present value is the fallback, so a prefab without the property keeps the default path.
void VorpaneSuccessComponent::Load(const engine::Props& p) { diamondPrefab = p.String("diamondPrefab", diamondPrefab); }

void VorpaneSuccessComponent::Bind(engine::PrefabRefs& refs) {
    lblWatchAdsDiamondsText = refs.Get<engine::Label>("lblWatchAdsDiamondsText");
    endEffect = refs.Object("endEffect");
    startEffect = refs.Object("startEffect");
    lblReward = refs.Get<engine::Label>("lblReward");
    ndReward = refs.Object("ndReward");
    lblTitle = refs.Get<engine::Label>("lblTitle");
    ndCollected = refs.Object("ndCollected");
    lblCollected = refs.Get<engine::Label>("lblCollected");
    ndStars = refs.Object("ndStars");
    btnNextWithoutClaim = refs.Object("btnNextWithoutClaim");
    refs.BindButton("btnNext", this, &VorpaneSuccessComponent::OnNextClicked);
    refs.BindButton("btnNextWithoutClaim", this, &VorpaneSuccessComponent::OnNextWithoutClaimClicked);
    refs.BindButton("btnRetry", this, &VorpaneSuccessComponent::OnRetryClicked);
    refs.BindButton("btnHome", this, &VorpaneSuccessComponent::HomeClicked);
    refs.BindButton("btnWatchAds", this, &VorpaneSuccessComponent::WatchAdsClaimClicked);
}

void VorpaneSuccessComponent::InitWith(int level, bool challenge, bool reward, int diamonds, Action next, Action retry) {
    levelId = level;
    isChallenge = challenge;
    hasReward = reward;
    // Without a reward both amounts are 0, so the claim buttons have nothing to pay and the
    // collected row stays hidden.
    diamondCount = reward ? Constant::PassRewardDiamonds : 0;
    collectedDiamonds = reward ? diamonds : 0;  // only a first win shows diamonds to collect
    nextCallback = std::move(next);
    retryCallback = std::move(retry);

    lblTitle->SetText(engine::Localization::Format("level_title", {std::to_string(levelId)}));
    lblReward->SetText("+" + std::to_string(diamondCount));
    ndReward->SetActive(hasReward);
    ndCollected->SetActive(collectedDiamonds > 0);
    lblCollected->SetText("+" + std::to_string(collectedDiamonds));
    btnNextWithoutClaim->SetActive(hasReward);
    // Has to agree with the test in `WatchAdsClaimClicked`, or the button would promise something
    // other than it gives: a reward of 5 is offered multiplied, one of 6 gets a separate random
    // amount.
    if (hasReward && diamondCount < 6) {
        auto range = Constant::MultiClaimRange;
        lblWatchAdsDiamondsText->SetText(engine::Localization::Format(
            "multi_claim_title", {std::to_string(range[0]), std::to_string(range[1])}));
    } else {
        auto range = Constant::MultiDiamondsRange;
        lblWatchAdsDiamondsText->SetText(engine::Localization::Format(
            "multi_diamonds_title", {std::to_string(range[0]), std::to_string(range[1])}));
    }
    // Hides the star row until `ShowStars` is called with the attempt's count.
    ShowStars(0);

    if (!isChallenge) engine::Timeline::Get().After(0.5f, [] { GameMan::Instance()->ShowRate(); }, this);
    AdsManager::Instance()->ShowBannerAd("bottom");
}

// Lights the stars numbered up to `count`: 2 lights star1 and star2 and hides star3, and 0 hides
// the whole row. A star absent from the prefab is skipped.
void VorpaneSuccessComponent::ShowStars(int count) {
    stars = count;
    ndStars->SetActive(count > 0);
    for (int i = 1; i <= 3; ++i) {
        GameObject* star = ndStars->Find("star" + std::to_string(i));
        if (!star) continue;
        bool lit = i <= count;
        star->SetActive(lit);
        if (!lit) continue;
        // Lit one after the other, each with a small bounce.
        glm::vec3 full = star->localScale;
        // The full size is read first, as the bounce has to end on it. Star 1 starts after 0.25 s,
        // star 2 after 0.43 s and star 3 after 0.61 s; each sound plays 0.24 s later, once its
        // star has settled.
        star->localScale = glm::vec3(0.f, 0.f, 1.f);
        engine::Tween t;
        t.Owner(star)
            .Wait(0.25f + 0.18f * static_cast<float>(i - 1))
            .ScaleTo(star, full * 1.25f, 0.14f)
            .ScaleTo(star, full, 0.1f)
            .Call([] { AudioPlayer::Instance()->PlayEffectByKey("scatter_1"); });
        engine::Timeline::Get().Play(std::move(t));
    }
}

// --- Buttons ----------------------------------------------------------------

void VorpaneSuccessComponent::OnNextClicked() {
    PlayButton();
    if (isClaiming) return;
    // A try level just closes here: no diamonds are paid and `nextCallback` is not run.
    if (GameMan::Instance()->tryLevel) {
        Close();
        return;
    }
    if (!hasReward) {
        isClaiming = true;  // going on, once
        AfterClaim();
        return;
    }
    isClaiming = true;
    Self self(this);
    ClaimWin(diamondCount, [self] {
        if (auto* s = self.get()) s->AfterClaim();
    });
}

// Goes on without paying either the reward or the collected diamonds, since `AfterClaim` pays
// nothing itself.
void VorpaneSuccessComponent::OnNextWithoutClaimClicked() {
    PlayButton();
    if (isClaiming) return;  // a claim under way goes on by itself
    isClaiming = true;
    if (isChallenge && LevelMan::Instance()->IsPlayingChallenge()) {
        // After the last challenge there is no next level to enter, so the challenge scene is
        // loaded in place of the follow-ups.
        if (!LevelMan::Instance()->HasNextChallenge()) {
            Close();
            LoadScene("EditorLevelScene");
            return;
        }
        AnalyseManager::Instance()->TrackEvent("EnterChallenge", {{"place", "next"}});
    }
    AfterClaim();
}

// A retry still pays the win first: with a reward, `retryCallback` waits until the diamonds have
// landed.
void VorpaneSuccessComponent::OnRetryClicked() {
    PlayButton();
    if (isClaiming) return;
    auto retry = [self = Self(this)] {
        auto* s = self.get();
        if (!s) return;
        if (s->retryCallback) s->retryCallback();
        s->Close();
    };
    isClaiming = true;
    if (!hasReward) retry();
    else ClaimWin(diamondCount, retry);
}

void VorpaneSuccessComponent::HomeClicked() {
    PlayButton();
    if (isClaiming) return;
    isClaiming = true;
    if (!hasReward) {
        GoHome();
        return;
    }
    ClaimWin(diamondCount, [self = Self(this)] {
        if (auto* s = self.get()) s->GoHome();
    });
}

void VorpaneSuccessComponent::GoHome() {
    // Chosen before `Close`, because `isChallenge` is a member and cannot be read once the dialog
    // is gone.
    const char* home = isChallenge ? "EditorLevelScene" : "StartScene";
    Close();  // the dialog is gone from here on
    LoadScene(home);
}

void VorpaneSuccessComponent::LobbyClicked() {
    PlayButton();
    Close();
    LoadScene("EditorLevelScene");
}

void VorpaneSuccessComponent::OnCloseClicked() {
    PlayButton();
    Close();
}

// The callback runs before `Close` because it is stored in the dialog that `Close` ends.
void VorpaneSuccessComponent::CloseAndEnterNext() {
    if (nextCallback) nextCallback();
    Close();
}

// Multiplies a reward of up to 5 and then leaves the dialog; otherwise pays a random amount on top
// and stays open. `isClaiming` holds the other claim buttons back until the video has answered.
void VorpaneSuccessComponent::WatchAdsClaimClicked() {
    if (isClaiming) return;
    PlayButton();
    isClaiming = true;
    Self self(this);
    if (hasReward && diamondCount <= 5) {
        StoreMan::Instance()->CheckAndGetRandomMulti("success_multi", [self](int multi) {
            if (auto* s = self.get()) s->ClaimMultiplied(multi);
        });
        return;
    }
    StoreMan::Instance()->CheckAndGetRandomDiamonds("success_diamonds", [self](int amount) {
        auto* s = self.get();
        if (!s) return;
        glm::vec3 from(engine::UIRect::Of(*s->lblWatchAdsDiamondsText->gameObject()).centre, 0.f);
        // Calls `ShowClaimAnim` directly, not `ClaimWin`, so the collected diamonds stay for the
        // win's own claim. An amount of 0 ends at once, and either way the buttons work again
        // afterwards.
        s->ShowClaimAnim(from, amount, [self] {
            if (auto* d = self.get()) d->isClaiming = false;
        });
    });
}

// --- Claiming ---------------------------------------------------------------

void VorpaneSuccessComponent::ClaimMultiplied(int multi) {
    if (multi <= 0) {
        isClaiming = false;  // no video or no payout: the base reward is still there
        return;
    }
    // With a reward of 5 and `multi` 3 the label shows 15; if 4 diamonds were collected,
    // `ClaimWin` pays 19.
    int reward = multi * diamondCount;
    lblReward->SetText(std::to_string(reward));
    ClaimWin(reward, [self = Self(this)] {
        if (auto* s = self.get()) s->AfterClaim();
    });
}

void VorpaneSuccessComponent::ClaimWin(int rewardDiamonds, Action endAction) {
    // The collected diamonds go with the win's first claim, never multiplied.
    int total = rewardDiamonds + collectedDiamonds;
    // Cleared as soon as it is in the total, so a later claim cannot pay it again.
    collectedDiamonds = 0;
    ShowClaimAnim(glm::vec3(engine::UIRect::Of(*startEffect).centre, 0.f), total, std::move(endAction));
}

// Builds two steps, `pay` and `finish`, and gives them to the flying pictures, or runs them itself
// when there are none. An amount of 0 or less skips both and calls `endAction` at once, without
// the half-second wait.
void VorpaneSuccessComponent::ShowClaimAnim(glm::vec3 start, int rewardDiamonds, Action endAction) {
    if (rewardDiamonds <= 0) {
        if (endAction) endAction();
        return;
    }
    Self self(this);
    auto pay = [self, rewardDiamonds] {
        auto* s = self.get();
        if (!s) return;
        engine::Log::Info("ClaimDiamonds:" + std::to_string(rewardDiamonds));
        PlayerMan::Instance()->AddDiamonds(rewardDiamonds, "pass", "none", 0, true);
    };
    // Made on the first claim and reused after that. `coins_` is set only once `Init` has
    // succeeded, so a throw leaves it null and the claim takes the path without pictures.
    if (!coins_) {
        try {
            auto* coins = gameObject()->AddComponent<CoinsManager>();
            coins->Init(kFlyingImages, gameObject(), AppConstant::GamePrefix + diamondPrefab);
            coins_ = coins;
        } catch (const std::exception& e) {
            engine::FaultGuard::Report("flying diamonds not shown", e);
        }
    }
    Action finish = [self, endAction] {
        // The wait lets the new balance be seen before the dialog moves on; if the dialog has
        // gone, `endAction` is dropped.
        if (auto* s = self.get()) engine::Timeline::Get().After(0.5f, [endAction] { if (endAction) endAction(); }, s);
    };
    if (!coins_) {
        // The diamonds are paid even when their pictures are missing.
        pay();
        finish();
        return;
    }
    coins_->AddCoins(glm::vec2(start), engine::UIRect::Of(*endEffect).centre, kFlyingImages, pay, finish);
}

// Takes down the banner that `InitWith` put up. No member is used after the base `Close`, since
// the dialog may no longer exist by then.
void VorpaneSuccessComponent::Close() {
    DialogComponent::Close();
    AdsManager::Instance()->RemoveBannerAd("bottom");
}

// --- Follow-ups -------------------------------------------------------------

void VorpaneSuccessComponent::AfterClaim() {
    auto* pm = PlayerMan::Instance();
    for (ItemType kind : {ItemType::SKIN, ItemType::EGG_SKIN}) {
        int tried = pm->GetTrySkinId(kind);
        if (tried <= 0) continue;
        Self self(this);
        followUps.keepSkin(tried, kind, [self, kind](bool kept) {
            auto* p = PlayerMan::Instance();
            // Settled before `self` is tested, so the trial ends even if the win dialog has gone
            // meanwhile. A skin not kept is replaced by skin 1 of the same kind.
            p->SetTrySkinId(0, kind);
            if (!kept) p->SetCurrentSkinId(1, kind, false);
            if (auto* s = self.get()) s->AfterGetSkin();
        });
        return;
    }
    AfterCheckTrySkin();
}

// Reached when no skin was on trial. A try level goes directly to the next step, with neither free
// skin nor box room.
void VorpaneSuccessComponent::AfterCheckTrySkin() {
    if (GameMan::Instance()->tryLevel) {
        CloseAndEnterNext();
        return;
    }
    // The free skin is offered by the normal level's number: never after a challenge.
    if (!isChallenge && !PlayerMan::Instance()->GetPlayer().removeAds) {
        Self self(this);
        Action closed = Once([self] {
            if (auto* s = self.get()) s->AfterGetSkin();
        });
        // True means the offer is open and `closed` will carry on. On false the flow goes on here,
        // but only if the dialog survived the call, as the next line uses `this`.
        if (followUps.freeSkin(levelId, closed) || !self.get()) return;
    }
    AfterGetSkin();
}

void VorpaneSuccessComponent::AfterGetSkin() {
    // The box room follows the first win of levels 8, 16, 24 and so on; level 12 goes straight on.
    // The test for above 0 is needed because 0 % 8 is also 0.
    if (hasReward && !isChallenge && levelId > 0 && levelId % 8 == 0) {
        Self self(this);
        followUps.boxRoom([self] {
            if (auto* s = self.get()) s->CloseAndEnterNext();
        });
        return;
    }
    CloseAndEnterNext();
}

void RegisterWinComponents() {
    engine::ComponentRegistry::Register<VorpaneSuccessComponent>("VorpaneSuccessComponent");
}
