/*
 * Shows a teaching caption once per rule and remembers in key-value storage which rules have been
 * shown. The level start, the first stroke and a refused line call in; each showing goes through
 * ShowOnce, which records the rule, sets the text and fades in. Opacity is kept as one share from
 * 0 to 1, applied to each part's own alpha, so a fade can be cut off and turned round at any
 * moment.
 */
#include "game/RuleCaption.h"

#include "engine/i18n/Localization.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "engine/storage/KeyValueStorage.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UI.h"

#include <algorithm>
#include <sstream>

namespace {

std::vector<std::string> Shown() {
    std::vector<std::string> out;
    std::stringstream in(engine::KeyValueStorage::Get().GetString(RuleCaption::kStorageKey));
    // Splits the comma-separated list; empty items are dropped, so empty storage gives an empty
    // list.
    for (std::string item; std::getline(in, item, ',');)
        if (!item.empty()) out.push_back(item);
    return out;
}

}  // namespace

// The same string is the text key and the mark in storage, so renaming one would show that caption
// again. It must not contain a comma.
std::string RuleCaption::KeyOf(Rule rule) {
    switch (rule) {
        case Rule::Draw: return "rule_draw";
        case Rule::Grass: return "rule_grass";
        case Rule::OneKind: return "rule_one_kind";
        case Rule::Refused: return "rule_refused";
    }
    return "";
}

bool RuleCaption::WasShown(Rule rule) {
    auto shown = Shown();
    return std::find(shown.begin(), shown.end(), KeyOf(rule)) != shown.end();
}

void RuleCaption::Bind(engine::PrefabRefs& refs) { lblCaption = refs.Get<engine::Label>("lblCaption"); }

void RuleCaption::Awake() {
    // The parts live as long as the caption, which owns them.
    for (auto* g : gameObject()->GetComponentsInChildren<engine::Graphic>()) parts_.emplace_back(g, g->color.a);
    // The alphas must be recorded before this call, which sets them to zero.
    ApplyShare(0.f);
    gameObject()->SetActive(false);
}

void RuleCaption::OnLevelStart(int levelId, bool hasGrass, bool oneKind) {
    // The || chain stops at the first caption shown. On level 1 with grass and nothing taught yet,
    // Draw appears and Grass stays unrecorded for a later level.
    untilDrawn_ = (levelId == 1 && ShowOnce(Rule::Draw)) || (hasGrass && ShowOnce(Rule::Grass)) ||
                  (oneKind && ShowOnce(Rule::OneKind));
}

void RuleCaption::OnDrawStarted() {
    if (!untilDrawn_) return;
    untilDrawn_ = false;
    FadeTo(0.f, kFadeSeconds);
}

void RuleCaption::OnLineRefused() {
    if (!ShowOnce(Rule::Refused)) return;
    // Keeps the next stroke from fading this caption before its 3.5 seconds are up.
    untilDrawn_ = false;
    engine::Ref<RuleCaption> self(this);
    engine::Timeline::Get().After(kRefusedSeconds, [self] {
        if (auto* c = self.get()) c->FadeTo(0.f, kFadeSeconds);
    }, this);
}

bool RuleCaption::ShowOnce(Rule rule) {
    // Without a label nothing is recorded, so the rule can still be taught later.
    if (!lblCaption) return false;
    auto shown = Shown();
    if (std::find(shown.begin(), shown.end(), KeyOf(rule)) != shown.end()) return false;
    shown.push_back(KeyOf(rule));
    std::string kept;
    for (const auto& s : shown) kept += (kept.empty() ? "" : ",") + s;
    engine::KeyValueStorage::Get().SetString(kStorageKey, kept);
    // Stops a running fade-out, whose end would hide the caption again.
    engine::Timeline::Get().KillTag(this);
    lblCaption->SetText(engine::Localization::Get(KeyOf(rule)));
    gameObject()->SetActive(true);
    FadeTo(1.f, kFadeSeconds);
    return true;
}

void RuleCaption::ApplyShare(float share) {
    share_ = share;
    // Multiplies the recorded alpha, not the present one, so repeated calls do not add up: 0.8 at
    // share 0.5 gives 0.4.
    for (auto& [g, alpha] : parts_) g->color.a = alpha * share;
}

void RuleCaption::FadeTo(float to, float seconds) {
    engine::Timeline::Get().KillTag(this);
    // Starts from the present share, so a fade interrupted at 0.4 goes on from 0.4 without a jump.
    float from = share_;
    engine::Ref<RuleCaption> self(this);
    engine::Tween t;
    t.Custom(seconds, [self, from, to](float k) {
        if (auto* c = self.get()) c->ApplyShare(from + (to - from) * k);
    }).Call([self, to] {
        if (auto* c = self.get(); c && to <= 0.f) c->gameObject()->SetActive(false);
    }).Owner(this).Tag(this);
    engine::Timeline::Get().Play(std::move(t));
}
