/*
 * Plays a short run of random multipliers, then shows the one the caller already chose. InitWith
 * starts Roll, which schedules itself until the count runs out and then schedules Finish. The
 * random numbers are only for show and never reach the caller.
 */
#include "store/LuckySpinComponent.h"

#include "engine/i18n/Localization.h"
#include "core/AudioPlayer.h"
#include "engine/scene/Prefab.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UI.h"

#include <algorithm>
#include <string>

LuckySpinComponent* LuckySpinComponent::CreateAndPop(int multi, std::array<int, 2> range,
                                                     std::function<void()> endCallback) {
    auto* spin = Open<LuckySpinComponent>(kTemplate, "lucky spin",
                                          [&](auto& d) { d.InitWith(multi, range, endCallback); });
    // The value was drawn already: the reward goes on without the show.
    if (!spin && endCallback) endCallback();
    return spin;
}

void LuckySpinComponent::Bind(engine::PrefabRefs& refs) {
    lbMulti = refs.Get<engine::Label>("lbMulti");
    lbHint = refs.Get<engine::Label>("lbHint");
}

void LuckySpinComponent::InitWith(int multi, std::array<int, 2> range, std::function<void()> endCallback) {
    spinCount_ = kSpins;
    multiNum_ = multi;
    range_ = range;
    endCallback_ = std::move(endCallback);
    Roll();
}

void LuckySpinComponent::Roll() {
    // Read before it is lowered, so taken goes from 10 down to 1. Values 10 to 2 show nine random
    // numbers 0.3 s apart, and 1 settles the display after 2.7 s; Finish follows 1 s later.
    int taken = spinCount_--;
    AudioPlayer::Instance()->PlayEffectByKey("scatter_1");
    if (taken >= 2) {
        // The distribution needs its low bound first, and the range may come either way round: {5,
        // 2} draws from 2 to 5.
        int lo = std::min(range_[0], range_[1]), hi = std::max(range_[0], range_[1]);
        lbMulti->SetText("X" + std::to_string(std::uniform_int_distribution<int>(lo, hi)(rng_)));
        engine::Timeline::Get().After(kRollSeconds, [this] { Roll(); }, gameObject());
        return;
    }
    // The value shown last is the one paid.
    lbMulti->SetText("X" + std::to_string(multiNum_));
    lbHint->SetText(engine::Localization::Get("your_reward"));
    engine::Log::Info("LuckySpin: settled on " + std::to_string(multiNum_));
    engine::Timeline::Get().After(kSettleSeconds, [this] { Finish(); }, gameObject());
}

void LuckySpinComponent::Finish() {
    // Taken out before Close, so the callback runs after the dialog has closed and does not depend
    // on its members.
    auto end = std::move(endCallback_);
    endCallback_ = nullptr;
    Close();
    if (end) end();
}
