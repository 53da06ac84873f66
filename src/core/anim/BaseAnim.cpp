/*
 * Steps a sprite renderer through named frames, timed by a clock that each update adds to.
 * PlayAnim copies one type's list and shows its first frame at once; from then on Update calls
 * ShowFrame whenever the interval has passed. A type with a missing or empty list ends the
 * animation inside ShowFrame.
 */
#include "core/anim/BaseAnim.h"

#include "engine/render/Renderers.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

void BaseAnim::Awake() {
    if (!image) image = gameObject()->GetComponent<engine::SpriteRenderer>();
}

void BaseAnim::Start() { EnsureInit(); }

void BaseAnim::EnsureInit() {
    if (inited_) return;
    // Set before the call, so an Init that itself uses PlayAnim does not run twice.
    inited_ = true;
    Init();
}

void BaseAnim::AddAnims(const std::vector<int>& indexs, const std::string& prefix, int type) {
    std::vector<std::string> frames;
    frames.reserve(indexs.size());
    for (int i : indexs) frames.push_back(prefix + std::to_string(i));
    baseAnimDict[type] = std::move(frames);
}

void BaseAnim::AddTime(int type, float time) { baseTimeDict[type] = time; }

void BaseAnim::PlayAnim(int type, bool loop) {
    // A caller may ask before the start hook: the lists must exist first.
    EnsureInit();
    animIndex = 0;
    animing = true;
    looping = loop;
    lastAnimTime = 0.f;
    auto list = baseAnimDict.find(type);
    currentAnimList = list != baseAnimDict.end() ? list->second : std::vector<std::string>();
    // A type with no time of its own keeps the interval already in force, 0.06 s at first.
    if (auto t = baseTimeDict.find(type); t != baseTimeDict.end()) animInterval = t->second;
    ShowFrame();
}

void BaseAnim::StopAnim() { animing = false; }

const std::string& BaseAnim::currentFrame() const {
    static const std::string none;
    return image ? image->sprite : none;
}

void BaseAnim::ShowFrame() {
    if (currentAnimList.empty()) {
        animing = false;
        return;
    }
    // Counting restarts from now, so time beyond the interval is dropped and a long frame skips no
    // pictures.
    lastAnimTime = elpasedTime;
    if (image) image->SetSprite(kAtlas, currentAnimList[static_cast<size_t>(animIndex)]);
    if (++animIndex >= static_cast<int>(currentAnimList.size())) {
        animIndex = 0;
        if (!looping) animing = false;  // the last frame stays
    }
}

void BaseAnim::Update() {
    elpasedTime += engine::Time::deltaTime();
    if (animing && elpasedTime - lastAnimTime >= animInterval) ShowFrame();
}
