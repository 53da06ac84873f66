#pragma once
#include "engine/scene/Component.h"

#include <cstdint>
#include <functional>
#include <string>

namespace engine {
class Label;
}

// A label that counts from one whole number to another in `time` seconds,
// then shows the end number exactly and runs the end action.
class NumberAnimation : public engine::Component {
public:
    bool animing = false;
    int32_t startNum = 0;
    int32_t endNum = 0;
    float step = 0.f;   // units per second
    float time = 0.8f;  // seconds
    engine::Label* label = nullptr;
    std::function<void()> endCallback;
    std::string prefix, suffix;
    float elapsedTime = 0.f;

    // Takes the label on this object; `p` and `s` go around the number.
    void Init(const std::string& p, const std::string& s);
    void SetTime(float seconds);
    void PlayNumAnim(int32_t start, int32_t end, std::function<void()> endAction);

    void Update() override;
    void OnDestroy() override;

private:
    void Write(long long value);
};
