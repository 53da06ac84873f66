/*
 * Lays out a tab bar and the pages that belong to it. Load reads the object names, Bind turns them
 * into objects and hooks up the buttons, and Start places everything without animation at tab 2. A
 * click moves the highlight and runs Layout again with tweens. Buttons, names, lines and pages are
 * matched by their position in the lists.
 */
#include "progression/LevelBottomTabs.h"

#include "core/AudioPlayer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Props.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UI.h"

namespace {

void Place(engine::GameObject* g, glm::vec3 pos, float scale, bool animate) {
    if (!animate) {
        g->localPosition = pos;
        g->localScale = {scale, scale, 1.f};
        return;
    }
    // Tweens still running from an earlier click would pull the object towards the old place.
    engine::Timeline::Get().KillTarget(g);
    // Callers give local positions, while the tween takes a world target, so the point goes
    // through the parent first.
    glm::vec3 world = g->parent() ? glm::vec3(g->parent()->TransformPoint({pos.x, pos.y}), pos.z) : pos;
    engine::Tween move;
    move.MoveTo(g, world, 0.2f);
    engine::Timeline::Get().Play(std::move(move));
    engine::Tween grow;
    grow.ScaleTo(g, {scale, scale, 1.f}, 0.2f);
    engine::Timeline::Get().Play(std::move(grow));
}

}  // namespace

void ButtonConfig::Load(const engine::Props& p) { index = p.Int("index", index); }

void LevelBottomTabs::Load(const engine::Props& p) {
    pageNames_ = p.Strings("ndPages");
    buttonNames_ = p.Strings("ndButtons");
    nameNames_ = p.Strings("ndNames");
    lineNames_ = p.Strings("ndLines");
}

void LevelBottomTabs::Bind(engine::PrefabRefs& refs) {
    auto bindAll = [&](const std::vector<std::string>& names, std::vector<engine::GameObject*>& out) {
        for (auto& n : names)
            if (auto* g = refs.Object(n)) out.push_back(g);
    };
    bindAll(pageNames_, ndPages);
    bindAll(buttonNames_, ndButtons);
    bindAll(nameNames_, ndNames);
    bindAll(lineNames_, ndLines);
    ndSelectBg = refs.Object("ndSelectBg");
    for (auto* b : ndButtons)
        if (auto* button = b->GetComponent<engine::Button>()) button->onClick = [this, b] { OnButtonClicked(b); };
}

void LevelBottomTabs::Start() {
    // Kept before Layout raises the selected button by 20; measuring from the moved button later
    // would let the row creep upwards.
    if (!ndButtons.empty()) startButtonPos = ndButtons[0]->localPosition;
    Layout(2, false);
}

void LevelBottomTabs::OnButtonClicked(engine::GameObject* target) {
    auto* config = target->GetComponent<ButtonConfig>();
    // Layout has already stored 2 at the start, so a click on that tab does nothing until another
    // is chosen.
    if (!config || config->index == currentTabIndex) return;
    AudioPlayer::Instance()->PlayEffectByKey("button");
    glm::vec3 bg = ndSelectBg->localPosition;
    // The centre of the selected button: the narrow ones before it plus half of the wide one. With
    // the default sizes, index 2 gives 270 + 90 - 360 = 0.
    Place(ndSelectBg, {config->index * minWidth + 90.f - wholeWidth / 2.f, bg.y, bg.z}, ndSelectBg->localScale.x, true);
    Layout(config->index, true);
}

void LevelBottomTabs::Layout(int s, bool animate) {
    currentTabIndex = s;
    float left = -wholeWidth / 2.f;
    // Lines, names and pages take y and z from their first entry, so each kind stays in one row; x
    // is worked out below.
    glm::vec3 line0 = ndLines.empty() ? glm::vec3(0.f) : ndLines[0]->localPosition;
    glm::vec3 name0 = ndNames.empty() ? glm::vec3(0.f) : ndNames[0]->localPosition;
    glm::vec3 page0 = ndPages.empty() ? glm::vec3(0.f) : ndPages[0]->localPosition;
    for (size_t i = 0; i < ndButtons.size(); ++i) {
        bool selected = static_cast<int>(i) == s;
        // Five buttons fill the default bar exactly: 4 * 135 + 180 = 720.
        float width = selected ? maxWidth : minWidth;
        float g = left + width / 2.f;
        glm::vec3 pos{g, startButtonPos.y + (selected ? 20.f : 0.f), startButtonPos.z};
        Place(ndButtons[i], pos, selected ? 1.3f : 1.f, animate);
        // Lines sit on the borders between buttons, so none is placed after the last.
        if (i + 1 < ndButtons.size() && i < ndLines.size())
            Place(ndLines[i], {left + width, line0.y, line0.z}, ndLines[i]->localScale.x, animate);
        if (i < ndNames.size()) {
            Place(ndNames[i], {g, name0.y, name0.z}, ndNames[i]->localScale.x, animate);
            ndNames[i]->SetActive(selected);
        }
        left += width;
    }
    // With five pages and tab 3 selected, page 3 gets 3 - 1 + 0.5 - 2.5 = 0 and page 4 lies one
    // page width to the right.
    float pages = static_cast<float>(ndPages.size());
    for (size_t i = 0; i < ndPages.size(); ++i)
        Place(ndPages[i], {(static_cast<float>(i) + static_cast<float>(2 - s) + 0.5f - pages / 2.f) * pageWidth, page0.y, page0.z}, ndPages[i]->localScale.x,
              animate);
}
