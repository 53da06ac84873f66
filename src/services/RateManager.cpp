#include "services/RateManager.h"

#include "engine/log/Log.h"
#include "profile/PlayerMan.h"
#include "progression/GameMan.h"
#include "services/VorpaneRateComponent.h"

bool RateManager::MayAsk() const {
    return !GameMan::Instance()->showedRate && !PlayerMan::Instance()->GetPlayer().rated;
}

bool RateManager::AskForRating() {
    if (!MayAsk()) return false;
    // Marked before it opens: a template that cannot be shown is not tried again this run.
    GameMan::Instance()->showedRate = true;
    return VorpaneRateComponent::CreateAndPop() != nullptr;
}

bool RateManager::LaunchAppReview() {
    engine::Log::Info("RateManager LaunchAppReview");
    AskForRating();
    return true;
}
