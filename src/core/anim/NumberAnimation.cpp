/*
 * Works out each number from the total time elapsed instead of adding to the last one shown, so
 * rounding does not build up. PlayNumAnim fixes the step from the current time setting, so SetTime
 * has to come before it.
 */
#include "core/anim/NumberAnimation.h"

#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/UI.h"

#include <algorithm>
#include <cmath>
#include <sstream>

void NumberAnimation::Init(const std::string& p, const std::string& s) {
    label = gameObject()->GetComponent<engine::Label>();
    prefix = p;
    suffix = s;
}

void NumberAnimation::SetTime(float seconds) { time = seconds; }

void NumberAnimation::PlayNumAnim(int32_t start, int32_t end, std::function<void()> endAction) {
    if (!label) label = gameObject()->GetComponent<engine::Label>();
    startNum = start;
    endNum = end;
    elapsedTime = 0.f;
    animing = true;
    endCallback = std::move(endAction);
    // A zero duration jumps to the end on the next frame instead of dividing by zero.
    step = time > 0.f ? static_cast<float>((static_cast<double>(end) - start) / time) : 0.f;
}

void NumberAnimation::Write(long long value) {
    if (label) label->SetText(prefix + std::to_string(value) + suffix);
}

void NumberAnimation::Update() {
    if (!animing) return;
    elapsedTime += engine::Time::deltaTime();
    // Doubles keep large counts exact; the last step does not overshoot the end.
    double t = std::min<double>(elapsedTime, std::max(time, 0.f));
    // From 0 to 100 in 0.8 s the step is 125, so 0.4 s shows 50.
    Write(static_cast<long long>(std::floor(startNum + t * step)));
    if (elapsedTime < time) return;
    std::ostringstream line;
    line << "elapsedTime:" << elapsedTime;
    engine::Log::Info(line.str());
    // The floored product may fall one short, so the end number is written outright.
    Write(endNum);
    animing = false;
    // The state is cleared and the callback moved to a local first, so the callback can start
    // another count without losing its new end action.
    if (auto done = std::move(endCallback)) {
        endCallback = nullptr;
        done();
    }
}

void NumberAnimation::OnDestroy() { label = nullptr; }
