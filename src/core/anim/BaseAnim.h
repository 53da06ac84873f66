#pragma once
#include "engine/scene/Component.h"

#include <map>
#include <string>
#include <vector>

namespace engine {
class SpriteRenderer;
}

// Plays lists of "SquareUI" frames on a sprite renderer, one list per
// animation type, each type with its own frame interval. Subclasses fill the
// lists in Init, which runs when the component starts (or on the first
// PlayAnim, whichever comes first).
class BaseAnim : public engine::Component {
public:
    static inline const std::string kAtlas = "SquareUI";

    engine::SpriteRenderer* image = nullptr;  // the renderer on the same object unless set
    std::map<int, std::vector<std::string>> baseAnimDict;
    std::map<int, float> baseTimeDict;
    bool animing = false;
    int animIndex = 0;  // the next frame
    std::vector<std::string> currentAnimList;
    float animInterval = 0.06f;
    float lastAnimTime = 0.f;
    float elpasedTime = 0.f;
    bool looping = false;

    virtual void Init() = 0;

    // Frames named prefix + index, for each index in order; replaces the type's list.
    void AddAnims(const std::vector<int>& indexs, const std::string& prefix, int type);
    void AddTime(int type, float time);
    void PlayAnim(int type, bool loop);
    void StopAnim();
    // The frame on show, empty before the first.
    const std::string& currentFrame() const;

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void EnsureInit();
    void ShowFrame();
    bool inited_ = false;
};
