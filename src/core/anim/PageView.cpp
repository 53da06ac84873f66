/*
 * Adds page snapping on top of a ScrollView. OnStart lays the pages side by side and records their
 * scroll positions in posList; the drag hooks choose a target from that list, and Update eases
 * towards it. isDrag and stopMove hold Update back during a drag and once the target is reached.
 * Until OnStart has filled the list, no page can be chosen.
 */
#include "core/anim/PageView.h"

#include "core/anim/ScrollView.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Props.h"
#include "engine/time/Time.h"
#include "engine/ui/UI.h"

#include <algorithm>
#include <cmath>

void PageView::Load(const engine::Props& p) {
    smooting = p.Float("smooting", smooting);
    sensitivity = p.Float("sensitivity", sensitivity);
}

void PageView::Bind(engine::PrefabRefs& refs) {
    content = refs.Object("content");
    toggleList = refs.Optional("toggleList");
}

void PageView::Awake() { Hook(); }

// Runs from Awake and again from OnStart, so it reuses a ScrollView it has already found or added.
// The hooks replace those set on it before.
void PageView::Hook() {
    if (!rect) rect = gameObject()->GetComponent<ScrollView>();
    if (!rect) rect = gameObject()->AddComponent<ScrollView>();
    if (content) rect->content = content;
    rect->onBeginDrag = [this] { OnBeginDrag(); };
    rect->onEndDrag = [this] { OnEndDrag(); };
}

float PageView::position() const { return rect ? rect->horizontalNormalizedPosition() : 0.f; }

void PageView::SetPosition(float p) {
    if (rect) rect->SetHorizontalNormalizedPosition(p);
}

void PageView::OnStart() {
    Hook();
    auto* own = gameObject()->GetComponent<engine::UIRect>();
    glm::vec2 size = own ? own->size : engine::UIRect::Of(*gameObject()).size;
    int pages = content ? static_cast<int>(content->childCount()) : 0;
    posList.clear();
    if (!content) return;
    auto* box = content->GetComponent<engine::UIRect>();
    if (!box) box = content->AddComponent<engine::UIRect>();
    // Without stretch, ScrollView takes the width straight from this size.
    box->stretch = false;
    box->anchor = {0.f, 0.f};
    box->size = {size.x * pages, size.y};
    // Three pages 900 wide make a box of 2700 and a travel of 1800: the positions are 0, 0.5 and
    // 1, the page centres -900, 0 and 900.
    float travel = box->size.x - size.x;  // C - W
    for (int i = 0; i < pages; ++i) {
        // With one page there is nowhere to scroll (C - W = 0): it sits at 0.
        posList.push_back(travel > 0.f ? size.x * i / travel : 0.f);
        engine::GameObject* page = content->child(static_cast<size_t>(i));
        page->localPosition.x = -box->size.x * 0.5f + size.x * (i + 0.5f);
        page->localPosition.y = 0.f;
    }
    // The width may have changed, so the content is placed anew for the position already held.
    rect->Refresh();
}

void PageView::Choose(int index) {
    // The index starts at -1, so even a first choice of page 0 is reported.
    if (index == currentPageIndex) return;
    currentPageIndex = index;
    if (OnPageChanged) OnPageChanged(index);
}

void PageView::pageTo(int index) {
    if (index < 0 || index >= GetMaxPageCount()) return;
    targethorizontal = posList[static_cast<size_t>(index)];
    stopMove = true;  // a jump ends any snap in progress
    SetPosition(targethorizontal);
    Choose(index);
}

void PageView::OnBeginDrag() {
    isDrag = true;
    startDragHorizontal = position();
}

void PageView::OnEndDrag() {
    isDrag = false;
    if (posList.empty()) return;
    float pos = position();
    // With sensitivity 1, a drag from 0 to 0.2 counts as 0.4 and goes on to a page at 0.5; with 0
    // it counts as 0.2 and falls back.
    float p = std::clamp(pos + (pos - startDragHorizontal) * sensitivity, 0.f, 1.f);
    int nearest = 0;
    for (int i = 1; i < GetMaxPageCount(); ++i)  // strictly nearer: a tie keeps the lower page
        if (std::abs(posList[static_cast<size_t>(i)] - p) < std::abs(posList[static_cast<size_t>(nearest)] - p)) nearest = i;
    Choose(nearest);
    targethorizontal = posList[static_cast<size_t>(nearest)];
    startTime = 0.f;
    stopMove = false;
}

void PageView::Update() {
    if (isDrag || stopMove) return;
    startTime += engine::Time::deltaTime();
    float k = smooting > 0.f ? startTime * smooting : 1.f;
    float pos = position();
    // The factor grows as the distance shrinks. With smooting 4 it reaches 1 after 0.25 s, which
    // puts the view on the target and ends the snap.
    SetPosition(pos + std::clamp(k, 0.f, 1.f) * (targethorizontal - pos));
    if (k >= 1.f) stopMove = true;
}
