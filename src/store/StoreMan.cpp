#include "store/StoreMan.h"

// Interim: the store rules are being built; every video is refused once.
void StoreMan::Init() {}
void StoreMan::CheckAndShowRewardVideo(const std::string&, BoolAction resultAction) {
    if (resultAction) resultAction(false);
}
void StoreMan::OnShowVideoAdBegin() {}
void StoreMan::OnRewardedVideoFinished(bool) {}
void StoreMan::OnShowVideoAdEnd() {}
void StoreMan::CheckAndGetRandomDiamonds(const std::string&, IntAction callback) {
    if (callback) callback(0);
}
void StoreMan::CheckAndGetRandomMulti(const std::string&, IntAction callback) {
    if (callback) callback(0);
}
void StoreMan::ClaimSkin(const SkinConfigPtr&, ItemType) {}
void StoreMan::ClaimSkin(int, ItemType) {}
void StoreMan::OnRandomSkinOwned(const SkinConfigPtr&, int, ItemType) {}
void StoreMan::PopupRewardItemDlg(const ItemConfig&, const std::string&, Action callback) {
    if (callback) callback();
}
void StoreMan::ClaimItemReward(const ItemConfig&, const std::string&, Action callback) {
    if (callback) callback();
}
void StoreMan::ClaimBoxReward(const BoxConfig&) {}
void StoreMan::ShowDiamondsDlg(int, Action end) {
    if (end) end();
}
void StoreMan::ShowGetProItemDlg(ItemType, int, Action end) {
    if (end) end();
}
StoreConfigPtr StoreMan::GetStoreConfigByType(StoreType) const { return nullptr; }
void StoreMan::Purchase(const std::string&, BoolAction) {}
