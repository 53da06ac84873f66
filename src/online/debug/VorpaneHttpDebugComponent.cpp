/*
 * Sends leaderboard and login requests by hand, one per button. Most pass no callback, so the
 * panel itself shows nothing of the outcome. The random button is the exception: it stores a new
 * identity, logs in with it and then posts a small star count, which adds a varied entry to the
 * boards.
 */
#include "online/debug/VorpaneHttpDebugComponent.h"

#include "core/AudioPlayer.h"
#include "core/StorageManager.h"
#include "core/Utils.h"
#include "engine/scene/Prefab.h"
#include "online/HttpMan.h"
#include "progression/AppConstant.h"

#include <random>

namespace {
int RandomIn(int lo, int hi) {
    // Seeded once, on the first call, and then shared, so later calls continue one sequence.
    static std::mt19937 rng{std::random_device{}()};
    // Both ends are included: RandomIn(1, 5) can return 1 and 5.
    return std::uniform_int_distribution<int>(lo, hi)(rng);
}

// The three board buttons differ only in `type`; the country is passed along for each of them, the
// world board included.
void FetchBoard(LeaderboardType type) {
    HttpMan::Instance()->FetchLeaderboardList(type, Utils::GetCountry(), VorpaneHttpDebugComponent::kFetchCount, false,
                                              nullptr);
}
}  // namespace

VorpaneHttpDebugComponent* VorpaneHttpDebugComponent::CreateAndPop() {
    return Open<VorpaneHttpDebugComponent>(AppConstant::GamePrefix + kTemplate, "server panel");
}

void VorpaneHttpDebugComponent::Bind(engine::PrefabRefs& refs) {
    refs.BindButton("btnLogin", this, &VorpaneHttpDebugComponent::OnLogin);
    refs.BindButton("btnUpdate", this, &VorpaneHttpDebugComponent::OnUpdate);
    refs.BindButton("btnFetchWorld", this, &VorpaneHttpDebugComponent::OnFetchWorld);
    refs.BindButton("btnFetchCountry", this, &VorpaneHttpDebugComponent::OnFetchCountry);
    refs.BindButton("btnFetchCountryInner", this, &VorpaneHttpDebugComponent::OnFetchCountryInner);
    refs.BindButton("btnFetchMe", this, &VorpaneHttpDebugComponent::OnFetchMe);
    refs.BindButton("btnRandom", this, &VorpaneHttpDebugComponent::OnRamdom);
    refs.BindButton("btnConfirm", this, &VorpaneHttpDebugComponent::ConfirmClicked);
    refs.BindButton("btnClose", this, &VorpaneHttpDebugComponent::CloseClicked);
}

void VorpaneHttpDebugComponent::OnLogin() { HttpMan::Instance()->Login("", nullptr); }

void VorpaneHttpDebugComponent::OnUpdate() { HttpMan::Instance()->UpdateLeaderboard(kUpdateStars, nullptr); }

void VorpaneHttpDebugComponent::OnFetchWorld() { FetchBoard(LeaderboardType::World); }

void VorpaneHttpDebugComponent::OnFetchCountry() { FetchBoard(LeaderboardType::Country); }

void VorpaneHttpDebugComponent::OnFetchCountryInner() { FetchBoard(LeaderboardType::InnerCountry); }

void VorpaneHttpDebugComponent::OnFetchMe() { HttpMan::Instance()->FetchMyLeaderboard(LeaderboardType::World, nullptr); }

void VorpaneHttpDebugComponent::OnRamdom() {
    // The next login then counts as a new device from another country.
    StorageManager::SetString("deviceId", Utils::CreateRandomCode());
    // The upper bound is the size less one because the range includes it; with three countries the
    // index runs from 0 to 2.
    StorageManager::SetString("country", kTestCountries[static_cast<size_t>(RandomIn(0, kTestCountries.size() - 1))]);
    // The update waits for the login's answer, so the stars are sent under the new identity, and
    // nothing is sent when the login fails.
    HttpMan::Instance()->Login("", [](bool ok) {
        if (ok) HttpMan::Instance()->UpdateLeaderboard(RandomIn(1, 5), nullptr);
    });
}

// Does the same as the close button; neither sends a request.
void VorpaneHttpDebugComponent::ConfirmClicked() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    Close();
}

void VorpaneHttpDebugComponent::CloseClicked() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    Close();
}
