/*
 * Steps through the frames of a GIF by elapsed time and draws the current one inside the object's
 * rectangle. Update turns game time into whole milliseconds for Advance, which picks frame_, and
 * DrawUI makes that frame's texture when it is first needed. Play must drop the old textures along
 * with the old animation, because textures_ is matched to the frames by index.
 */
#include "engine/ui/AnimatedImage.h"

#include "engine/render/Graphics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Props.h"
#include "engine/time/Time.h"

#include <cmath>

namespace engine {

AnimatedImage::~AnimatedImage() { ReleaseTextures(); }

void AnimatedImage::Load(const Props& p) { LoadCommon(p); }

void AnimatedImage::OnDestroy() { ReleaseTextures(); }

void AnimatedImage::ReleaseTextures() {
    // Textures of an earlier renderer went with it.
    if (Graphics::Get().generation() == texturesGeneration_)
        for (Texture* t : textures_)
            if (t) Graphics::Get().ReleaseImage(t);
    textures_.clear();
}

void AnimatedImage::Play(GifAnimation animation) {
    ReleaseTextures();
    animation_ = std::move(animation);
    frame_ = 0;
    intoFrameMs_ = 0;
    carryMs_ = 0.0;
}

void AnimatedImage::Clear() { Play(GifAnimation{}); }

void AnimatedImage::Advance(int ms) {
    const int total = animation_.TotalMs();
    if (animation_.frames.size() < 2 || total <= 0 || ms <= 0) return;
    // Whole loops change nothing and are dropped: with delays of 100 and 50 ms, a step of 320 ms
    // counts as 20. This also bounds the loop below.
    intoFrameMs_ += ms % total;
    while (intoFrameMs_ >= animation_.frames[frame_].delayMs) {
        intoFrameMs_ -= animation_.frames[frame_].delayMs;
        frame_ = (frame_ + 1) % int(animation_.frames.size());
    }
}

void AnimatedImage::Update() {
    // The fraction is carried over, or playback would run slow: at 1/60 s the first two updates
    // advance 16 and then 17 ms.
    carryMs_ += Time::deltaTime() * 1000.0;
    int whole = int(std::floor(carryMs_));
    carryMs_ -= whole;
    Advance(whole);
}

void AnimatedImage::DrawUI() {
    if (animation_.frames.empty()) return;
    Graphics& g = Graphics::Get();
    // A new renderer generation makes the stored pointers useless, so the slots are emptied and
    // filled again as frames come up.
    if (textures_.size() != animation_.frames.size() || texturesGeneration_ != g.generation()) {
        ReleaseTextures();
        texturesGeneration_ = g.generation();
        textures_.assign(animation_.frames.size(), nullptr);
    }
    Texture*& tex = textures_[frame_];
    // A slot that stays null after a failed creation is tried again at the next draw.
    if (!tex) tex = g.CreatePicture(animation_.width, animation_.height, animation_.frames[frame_].pixels.data());
    if (!tex) return;
    UIRect::Rect r = UIRect::Of(*gameObject());
    const float s = Canvas::Scale();
    glm::vec2 half = r.size * s * 0.5f;
    const float aspect = float(animation_.width) / float(animation_.height);
    if (half.x / half.y > aspect) half.x = half.y * aspect;
    else half.y = half.x / aspect;
    const glm::vec2 centre = Canvas::ToOutput(r.centre);
    const glm::vec2 c[4] = {centre - half, {centre.x + half.x, centre.y - half.y}, centre + half, {centre.x - half.x, centre.y + half.y}};
    g.DrawQuad(tex, c, {0.f, 0.f, 1.f, 1.f}, color * Button::TintFor(*gameObject()));
}

}  // namespace engine
