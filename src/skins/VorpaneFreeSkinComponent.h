#pragma once
#include "core/DialogComponent.h"
#include "progression/ConfigRecords.h"

#include <functional>

namespace engine {
class Image;
class Label;
}  // namespace engine

// The try offer after every sixth level: a video lends the skin until the next
// win, when the keep dialog asks whether to buy it.
class VorpaneFreeSkinComponent : public DialogComponent {
public:
    static constexpr const char* kTemplate = "Prefabs/GetSkinView";
    // `closeCallback` runs once when the offer closes, whichever way.
    static VorpaneFreeSkinComponent* CreateAndPop(SkinConfigPtr skin, std::function<void()> closeCallback);

    engine::Image* skinImage = nullptr;
    engine::Label* lblFreeSkin = nullptr;
    std::function<void()> closeCallback;
    SkinConfigPtr skinConfig;

    void InitWith(SkinConfigPtr skin, std::function<void()> callback);
    void ClaimClicked();
    void CloseClicked();

    void Bind(engine::PrefabRefs& refs) override;

private:
    void CloseOffer();
};
