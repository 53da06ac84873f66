/*
 * Decides once, in Start, whether a cross-promotion banner appears, and opens its address when
 * pressed. Start checks the kept configuration and the player, draws a random item from
 * CrossPromoManager and decodes its GIF; a failed step ends in Hide. A set crossItem marks a
 * banner that is really showing, and the click handler relies on that. The two smaller components
 * work from AppsMan instead, and RegisterCrossComponents makes all three known by name.
 */
#include "cross/CrossProm.h"

#include "core/AudioPlayer.h"
#include "engine/gif/GifAnimation.h"
#include "engine/log/Log.h"
#include "engine/native/DesktopNativeLayer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Props.h"
#include "engine/scene/Scene.h"
#include "engine/ui/AnimatedImage.h"
#include "engine/ui/UI.h"
#include "profile/PlayerMan.h"
#include "services/AnalyseManager.h"
#include "services/AppsMan.h"

// Clearing crossItem also disarms OnAdsClicked. An empty reason hides without logging.
void CrossProm::Hide(const std::string& why) {
    if (!why.empty()) engine::Log::Info(why);
    crossItem.reset();
    gameObject()->SetActive(false);
}

void CrossProm::Start() {
    if (engine::GameObject* child = gameObject()->Find("animatedImage")) animatedImage = child->GetComponent<engine::AnimatedImage>();
    if (auto* button = gameObject()->GetComponent<engine::Button>()) button->onClick = [this] { OnAdsClicked(); };

    // This is a copy, so a catalogue that arrives later does not change a banner already decided
    // on.
    crossCfg = CrossPromoManager::Instance()->GetCrossCfg();
    if (!crossCfg.open) return Hide("Cross Prom UI Closed");
    const PlayerInfo& player = PlayerMan::Instance()->GetPlayer();
    if (player.level < crossCfg.level) return Hide("Cross Prom UI Closed: level limit:" + std::to_string(crossCfg.level));
    if (player.removeAds) return Hide("Cross Prom UI Closed: removed ads");
    std::optional<CrossLocalItem> item = CrossPromoManager::Instance()->GetLoadedCrossItem();
    if (!item) return Hide("Cross Prom UI No Items");
    engine::Log::Info("Cross Prom UI Random Item:" + item->name);
    try {
        // Thrown so that a missing image ends in the same catch as a banner file that ReadBanner
        // cannot read.
        if (!animatedImage) throw std::runtime_error("the banner has no animated image");
        animatedImage->Play(engine::GifAnimation::Decode(CrossPromoManager::ReadBanner(item->imageUrl)));
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Cross Prom UI Error:") + e.what());
        // The error is logged just above, so no second reason is passed.
        return Hide("");
    }
    // Set only after the GIF is playing, so a failed decode never leaves an item to click.
    crossItem = item;
    gameObject()->SetActive(true);
    AnalyseManager::Instance()->TrackEvent("CrossShowed");
    engine::Log::Info("Cross Prom UI Showed:" + item->name + ", Url:" + item->imageUrl);
}

void CrossProm::OnAdsClicked() {
    if (!crossItem || !crossItem->loaded) return;
    // The address comes from the downloaded catalogue: only a web page goes to the system.
    if (!CrossPromoManager::IsWebAddress(crossItem->url)) {
        engine::Log::Warning("Cross Prom: not a web address, not opened:" + crossItem->name);
        return;
    }
    engine::DesktopNativeLayer::OpenUrl(crossItem->url);
    AnalyseManager::Instance()->TrackEvent("CrossClicked");
}

void ImportComponent::Start() {
    if (!AppsMan::Instance()->crossOpened) gameObject()->SetActive(false);
}

void PlayerOtherComponent::Load(const engine::Props& p) {
    // The current value is the fallback, so without the property the exclusion stays at Vorpane.
    excludeAppName = static_cast<AppName>(p.Int("excludeAppName", static_cast<int>(excludeAppName)));
}

void PlayerOtherComponent::Start() {
    if (auto* button = gameObject()->GetComponent<engine::Button>()) button->onClick = [this] { OnClick(); };
}

void PlayerOtherComponent::OnClick() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    std::optional<PromCfg> picked = AppsMan::Instance()->GetRandomPromCfg(excludeAppName);
    if (!picked) return;  // the catalogue offers no other title
    AppsMan::LogAppAction("ZPlayOther", excludeAppName);
    // The choice is made before the scene change is requested, so the loading scene can find it.
    AppsMan::Instance()->SelectApp(picked->name);
    engine::SceneManager::Get().LoadScene("LoadingResourcesScene");
}

void RegisterCrossComponents() {
    engine::ComponentRegistry::Register<CrossProm>("CrossProm");
    engine::ComponentRegistry::Register<ImportComponent>("ImportComponent");
    engine::ComponentRegistry::Register<PlayerOtherComponent>("PlayerOtherComponent");
}
