#include "services/VorpaneRateComponent.h"

#include "core/AudioPlayer.h"
#include "engine/app/FaultGuard.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "profile/PlayerMan.h"
#include "progression/AppConstant.h"
#include "services/ShareManager.h"

VorpaneRateComponent* VorpaneRateComponent::CreateAndPop() {
    try {
        engine::GameObject* g = engine::Prefab::Instantiate(AppConstant::GamePrefix + kTemplate);
        auto* r = g->GetComponent<VorpaneRateComponent>();
        if (!r) {
            engine::GameObject::Destroy(g);
            engine::Log::Error("rating template has no VorpaneRateComponent");
            return nullptr;
        }
        r->Popup();
        return r;
    } catch (const std::exception& e) {
        engine::FaultGuard::Report("rating dialog not shown", e);
        return nullptr;
    }
}

void VorpaneRateComponent::Bind(engine::PrefabRefs& refs) {
    refs.BindButton("btn5Star", this, &VorpaneRateComponent::On5StarClicked);
    refs.BindButton("btnClose", this, &VorpaneRateComponent::CloseClicked);
}

void VorpaneRateComponent::On5StarClicked() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    ShareManager::Instance()->OpenMarket(AppConstant::PackageName);
    PlayerMan::Instance()->SetRated();
    Close();
}

void VorpaneRateComponent::CloseClicked() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    Close();
}

void RegisterRateComponents() {
    engine::ComponentRegistry::Register<VorpaneRateComponent>("VorpaneRateComponent");
}
