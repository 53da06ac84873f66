#pragma once
#include "cross/CrossPromoManager.h"
#include "engine/scene/Component.h"
#include "progression/AppConstant.h"

#include <optional>

namespace engine {
class AnimatedImage;
}

// A banner for another of the studio's titles: shows one downloaded banner
// when the catalogue is open, the player has reached its level and has not
// removed adverts; otherwise the banner hides itself. Pressing it opens the
// title's store address.
class CrossProm : public engine::Component {
public:
    engine::AnimatedImage* animatedImage = nullptr;  // the child named "animatedImage"
    CrossLocalCfg crossCfg;
    std::optional<CrossLocalItem> crossItem;

    void Start() override;
    void OnAdsClicked();

private:
    void Hide(const std::string& why);
};

// The shell's other ways of offering a title, from AppsMan's catalogue of titles.
// A title icon that would change every 3 s; hidden, since no icon may be shown.
class ImportComponent : public engine::Component {
public:
    void Start() override;
};

// A button that plays another title: picks one (none in this game: then nothing happens).
class PlayerOtherComponent : public engine::Component {
public:
    AppName excludeAppName = AppName::Vorpane;
    void Load(const engine::Props& p) override;
    void Start() override;
    void OnClick();
};

void RegisterCrossComponents();
