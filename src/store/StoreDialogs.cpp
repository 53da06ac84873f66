/*
 * Answers requests for the two dialogs without showing anything: the callback runs at once and the
 * result is null. Callers must therefore expect their callback to run before CreateAndPop returns.
 */
#include "store/GetItemComponent.h"
#include "store/LuckySpinComponent.h"

// Interim: the reward popup and the lucky spin are being built.
GetItemComponent* GetItemComponent::CreateAndPop(const engine::Sprite*, const std::string&, EndAction endAction, float) {
    if (endAction) endAction(false);
    return nullptr;
}
GetItemComponent* GetItemComponent::CreateAndPop(const engine::Sprite* s, const std::string& c, EndAction e) {
    return CreateAndPop(s, c, std::move(e), 1.f);
}
LuckySpinComponent* LuckySpinComponent::CreateAndPop(int, std::array<int, 2>, std::function<void()> endCallback) {
    if (endCallback) endCallback();
    return nullptr;
}
