#pragma once
#include "engine/gif/GifAnimation.h"
#include "engine/ui/UI.h"

#include <vector>

namespace engine {

struct Texture;

// Plays an animated picture in its rectangle (kept to the picture's aspect),
// each frame for its delay, looping, scaled with nearest filtering so pixel
// art stays sharp. Draws nothing until it has something to play.
class AnimatedImage : public Graphic {
public:
    AnimatedImage() { raycastTarget = false; }
    ~AnimatedImage() override;
    void Load(const Props& p) override;
    void Update() override;
    void DrawUI() override;
    void OnDestroy() override;

    void Play(GifAnimation animation);
    void Clear();
    bool playing() const { return !animation_.frames.empty(); }
    int currentFrame() const { return frame_; }
    const GifAnimation& animation() const { return animation_; }
    // Moves the animation on by `ms` (what a frame's Update does with its time).
    void Advance(int ms);

private:
    void ReleaseTextures();
    GifAnimation animation_;
    std::vector<Texture*> textures_;  // one per frame, made when first drawn
    unsigned texturesGeneration_ = 0;
    int frame_ = 0;
    int intoFrameMs_ = 0;
    double carryMs_ = 0.0;
};

}  // namespace engine
