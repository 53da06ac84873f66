#pragma once
#include "engine/ui/UI.h"

namespace engine {

class AdNetwork;

// The full-screen house advert on screen (interstitial or rewarded video): it
// covers the whole window and takes every press.
class FullScreenAdView : public OverlayLayer {
public:
    explicit FullScreenAdView(AdNetwork& network) : network_(network) {}
    bool Covers(glm::vec2) const override { return true; }
    void OnClick(glm::vec2 canvasPoint) override;
    void DrawOverlay() override;
    // The close button, in canvas units.
    static glm::vec2 CloseCentre();
    static constexpr float kCloseRadius = 40.f;

private:
    void DrawInterstitial();
    void DrawRewarded();
    void DrawCloseButton();
    AdNetwork& network_;
};

// The banner strip at the top or bottom of the window.
class BannerAdView : public OverlayLayer {
public:
    explicit BannerAdView(AdNetwork& network) : network_(network) {}
    bool Covers(glm::vec2 canvasPoint) const override;
    void OnClick(glm::vec2 canvasPoint) override;
    void DrawOverlay() override;

private:
    UIRect::Rect Strip() const;
    AdNetwork& network_;
};

}  // namespace engine
