/*
 * Fills two labels with the starter pack's contents. Load picks the label names, Bind finds them,
 * and Awake looks up the store entry and writes the texts. The entry is only kept in `config`; the
 * numbers do not depend on it.
 */
#include "store/StarterPackContents.h"

#include "engine/scene/Prefab.h"
#include "engine/scene/Props.h"
#include "engine/ui/UI.h"
#include "progression/Constant.h"
#include "store/StoreMan.h"

void SpecialOfferView::Load(const engine::Props& p) {
    hintName_ = p.String("lblHintCount", hintName_);
    diamondName_ = p.String("lblDiamondCount", diamondName_);
}

void SpecialOfferView::Bind(engine::PrefabRefs& refs) {
    lblHintCount = refs.Get<engine::Label>(hintName_);
    lblDiamondCount = refs.Get<engine::Label>(diamondName_);
}

void SpecialOfferView::Awake() {
    config = StoreMan::Instance()->GetStoreConfigByType(StoreType::SpecialOffer);
    ShowContents(lblHintCount, lblDiamondCount);
}

void SpecialOfferView::ShowContents(engine::Label* hintCount, engine::Label* diamondCount) {
    const auto& pack = Constant::limitOfferConfig;
    // Either label may be null, so a caller can show just one of the two counts.
    if (hintCount) hintCount->SetText("x" + std::to_string(pack.hintCount));
    if (diamondCount) diamondCount->SetText("+" + std::to_string(pack.diamondsCount));
}
