/*
 * Keeps the chosen row of the size table and passes changes on. The plus and minus buttons go
 * through Step, which may ask first, while SetSize and waking go straight to Apply, where the row
 * is clamped and onRefresh called.
 */
#include "editor/EditorSize.h"

#include "core/NoticeComponent.h"
#include "editor/EditorAddSub.h"
#include "editor/EditorParts.h"
#include "editor/EditorTexts.h"
#include "engine/i18n/Localization.h"
#include "engine/scene/Object.h"
#include "progression/Constant.h"

#include <algorithm>

void EditorSize::Awake() {
    lblSize = EditorParts::Get<engine::Label>(gameObject(), "lblSize");
    EditorParts::OnPress(gameObject(), "btnAdd", [this] { OnAddSize(); });
    EditorParts::OnPress(gameObject(), "btnSub", [this] { OnSubSize(); });
    Apply(sizeId);
}

void EditorSize::SetSize(int columns, int rows) {
    const auto& table = Constant::BrickSize;
    // Only columns are compared; without a match the current size stays and no refresh is sent.
    for (size_t i = 0; i < table.size(); ++i)
        if (table[i][0] == columns) {
            Apply(static_cast<int>(i));
            return;
        }
}

void EditorSize::Step(int delta) {
    if (blockCounter && blockCounter->count > 0) {
        // The answer comes later, so the callback holds a Ref and tests it before use. It adds
        // delta to the sizeId of that moment.
        engine::Ref<EditorSize> self(this);
        NoticeComponent::CreateAndPopYesNo(engine::Localization::Get(EditorTexts::kResizeConfirmKey), EditorTexts::kYes,
                                           EditorTexts::kNo, [self, delta] {
                                               if (auto* s = self.get()) s->Apply(s->sizeId + delta);
                                           },
                                           nullptr);
        return;
    }
    Apply(sizeId + delta);
}

void EditorSize::Apply(int id) {
    const auto& table = Constant::BrickSize;
    // Stepping down from row 0 gives -1, clamped back to 0; onRefresh still runs. The table must
    // not be empty.
    sizeId = std::clamp(id, 0, static_cast<int>(table.size()) - 1);
    width = table[sizeId][0];
    height = table[sizeId][1];
    if (lblSize) lblSize->SetText(std::to_string(width) + "x" + std::to_string(height));
    if (onRefresh) onRefresh();
}
