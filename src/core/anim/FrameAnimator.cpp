/*
 * Moves an index through a list of frame names and hands each name to the target found in Awake.
 * Update gathers time until the current frame has been up long enough, steps once in the direction
 * given by the sign of framerate, then wraps or switches itself off at the end. Pausing keeps
 * index and gathered time, while Stop rewinds both.
 */
#include "core/anim/FrameAnimator.h"

#include "engine/render/Renderers.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Props.h"
#include "engine/time/Time.h"
#include "engine/ui/UI.h"

#include <cmath>

void FrameAnimator::Load(const engine::Props& p) {
    atlas = p.String("atlas", atlas);
    frames = p.Strings("frames");
    framerate = p.Float("framerate", framerate);
    ignoreTimeScale = p.Bool("ignoreTimeScale", ignoreTimeScale);
    loop = p.Bool("loop", loop);
    if (p.Has("curve")) curve = p.Points("curve");
}

void FrameAnimator::Awake() {
    image_ = gameObject()->GetComponent<engine::Image>();
    if (!image_) renderer_ = gameObject()->GetComponent<engine::SpriteRenderer>();
}

void FrameAnimator::Start() { Show(); }

float FrameAnimator::Evaluate(float t) const {
    if (curve.empty()) return 1.f;
    if (t <= curve.front().x) return curve.front().y;
    for (size_t i = 1; i < curve.size(); ++i)
        if (t <= curve[i].x) {
            // The earlier keys lie below t, so it falls between a and b: from (0, 1) to (1, 3),
            // 0.25 gives 1.5.
            glm::vec2 a = curve[i - 1], b = curve[i];
            return b.x > a.x ? a.y + (b.y - a.y) * (t - a.x) / (b.x - a.x) : b.y;
        }
    return curve.back().y;
}

void FrameAnimator::Show() {
    if (frames.empty() || index_ < 0 || index_ >= static_cast<int>(frames.size())) return;
    const std::string& f = frames[static_cast<size_t>(index_)];
    if (image_) image_->SetSprite(atlas.empty() ? image_->atlas : atlas, f);
    else if (renderer_) renderer_->SetSprite(atlas.empty() ? renderer_->atlas : atlas, f);
}

void FrameAnimator::Reset() {
    // The check for an empty list keeps the index from becoming -1.
    index_ = framerate < 0.f && !frames.empty() ? static_cast<int>(frames.size()) - 1 : 0;
    sinceLast_ = 0.f;
    Show();
}

void FrameAnimator::Stop() {
    enabled = false;
    Reset();
}

void FrameAnimator::Update() {
    if (frames.empty()) {
        enabled = false;
        return;
    }
    int n = static_cast<int>(frames.size());
    // With ten frames at 20 a second, index 5 reads the curve at 0.5; a factor of 2 there makes
    // the rate 40, or 0.025 s for that frame.
    float rate = Evaluate(static_cast<float>(index_) / n) * framerate;
    sinceLast_ += engine::Time::deltaTime();
    // Zero is tested first to avoid the division; the frame then stays.
    if (rate == 0.f || sinceLast_ <= std::abs(1.f / rate)) return;
    sinceLast_ = 0.f;
    index_ += framerate < 0.f ? -1 : 1;
    if (index_ >= 0 && index_ < n) {
        Show();
        return;
    }
    if (FinishEvent) FinishEvent();
    if (loop) {
        index_ = index_ < 0 ? n - 1 : 0;
    } else {
        index_ = index_ < 0 ? 0 : n - 1;
        enabled = false;
    }
    Show();
}
