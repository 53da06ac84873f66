#pragma once
#include "engine/scene/Component.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
class Graphic;
class Label;
}  // namespace engine

// A one-line caption that teaches a rule the first time it comes up in play:
// drawing a line, grass, animals of one kind fighting, a refused line. Each is
// shown once per player; the ones shown are kept in storage under a key of
// their own.
class RuleCaption : public engine::Component {
public:
    static constexpr const char* kStorageKey = "RuleCaptionsShown";
    static constexpr float kFadeSeconds = 0.25f;
    static constexpr float kRefusedSeconds = 3.5f;
    enum class Rule { Draw, Grass, OneKind, Refused };

    engine::Label* lblCaption = nullptr;

    void Bind(engine::PrefabRefs& refs) override;
    void Awake() override;

    // At a level's start: the first rule this level brings that the player
    // has not been taught, if any. Stays until the player draws.
    void OnLevelStart(int levelId, bool hasGrass, bool oneKind);
    void OnDrawStarted();
    void OnLineRefused();

    static bool WasShown(Rule rule);
    static std::string KeyOf(Rule rule);  // its text's key in the string tables

private:
    bool ShowOnce(Rule rule);
    // Fades every picture and text of the caption from its present share of
    // its template's opacity to `to` (0 hides the caption at the end).
    void FadeTo(float to, float seconds);
    void ApplyShare(float share);
    bool untilDrawn_ = false;
    float share_ = 0.f;
    std::vector<std::pair<engine::Graphic*, float>> parts_;  // with the template's alpha
};
