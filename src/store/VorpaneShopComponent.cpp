/*
 * Runs the shop screen: a diamonds page and an items page, the tabs that switch between them, and
 * a balance label. InitWith builds both pages and picks the first tab; after that, tab presses
 * only change what is visible. The label is set once in Awake and then follows balance events, so
 * whatever changes the diamonds needs no link to this dialog. The subscription made in Awake ends
 * in OnDestroy.
 */
#include "store/VorpaneShopComponent.h"

#include "core/AudioPlayer.h"
#include "core/TTEventDispatcher.h"
#include "core/Utils.h"
#include "engine/json/Json.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "engine/ui/UI.h"
#include "profile/DiamondsUpdate.h"
#include "profile/PlayerMan.h"
#include "progression/AppConstant.h"
#include "progression/ConfigMan.h"
#include "progression/Constant.h"
#include "services/AdsManager.h"
#include "store/VorpaneShopPageComponent.h"

VorpaneShopComponent* VorpaneShopComponent::CreateAndPop(ShopType type) {
    auto* shop = Open<VorpaneShopComponent>(AppConstant::GamePrefix + kTemplate, "shop",
                                            [&](auto& d) { d.InitWith(type); });
    // A screen without a canvas cannot show dialogs; the manager has let it go.
    return shop && !shop->IsDestroyRequested() ? shop : nullptr;
}

void VorpaneShopComponent::Bind(engine::PrefabRefs& refs) {
    ndDiamondsContainer = refs.Object("ndDiamondsContainer");
    ndItemsContainer = refs.Object("ndItemsContainer");
    ndDiamondsView = refs.Object("ndDiamondsView");
    ndItemsView = refs.Object("ndItemsView");
    btnDiamondsOn = refs.Object("btnDiamondsOn");
    btnDiamondsOff = refs.Object("btnDiamondsOff");
    btnItemOn = refs.Object("btnItemOn");
    btnItemOff = refs.Object("btnItemOff");
    lblDiamonds = refs.Get<engine::Label>("lblDiamonds");
    // Each tab has an on and an off button with the same handler, as only one of the two is
    // visible at a time. Pressing the lit one plays the sound, and SetCurrentTab then returns
    // early.
    refs.BindButton("btnDiamondsOn", this, &VorpaneShopComponent::DiamondsTabClicked);
    refs.BindButton("btnDiamondsOff", this, &VorpaneShopComponent::DiamondsTabClicked);
    refs.BindButton("btnItemOn", this, &VorpaneShopComponent::ItemTabClicked);
    refs.BindButton("btnItemOff", this, &VorpaneShopComponent::ItemTabClicked);
    refs.BindButton("btnClose", this, &VorpaneShopComponent::CloseClicked);
}

void VorpaneShopComponent::Awake() {
    // The shop covers the top of the screen; the banner does not come back when it closes.
    AdsManager::Instance()->RemoveBannerAd("top");
    TTEventDispatcher::Instance()->AddEventListener(
        Constant::UpdateDiamonds, TTListenerSelector::Make(this, &VorpaneShopComponent::OnUpdateDiamonds));
    // Events bring later changes only, so the first balance is read directly.
    ShowBalance(PlayerMan::Instance()->GetDiamonds());
}

void VorpaneShopComponent::OnDestroy() {
    // Must mirror the registration in Awake, so that no balance event reaches the dialog after it
    // is destroyed.
    TTEventDispatcher::Instance()->RemoveEventListener(
        Constant::UpdateDiamonds, TTListenerSelector::Make(this, &VorpaneShopComponent::OnUpdateDiamonds));
}

VorpaneShopPageComponent* VorpaneShopComponent::MakePage(engine::GameObject* container) {
    engine::GameObject* g = engine::Prefab::Instantiate(AppConstant::GamePrefix + kPageTemplate, container);
    // Places the page at its container's origin and at full size, whatever the template holds.
    g->localPosition = glm::vec3(0.f);
    g->localScale = glm::vec3(1.f);
    auto* page = g->GetComponent<VorpaneShopPageComponent>();
    // InitWith uses the returned page without a test, so a template that lacks the component stops
    // here with its name in the error.
    if (!page) throw engine::AssetError(AppConstant::GamePrefix + kPageTemplate + ": no VorpaneShopPageComponent");
    return page;
}

void VorpaneShopComponent::InitWith(ShopType type) {
    auto* config = ConfigMan::Instance();
    // Both pages are built up front, whichever tab opens first, so switching tabs never has to
    // create anything.
    diamondsPage_ = MakePage(ndDiamondsContainer);
    diamondsPage_->InitWith(config->GetDiamondsConfigList("a"), "diamondsCell");
    itemsPage_ = MakePage(ndItemsContainer);
    itemsPage_->InitWith(config->GetStoreItemConfigList(), "itemCell");
    SetCurrentTab(type);
    // The drop is relative to the current position, and the pages above are created anew on each
    // call, so InitWith is meant to run once per dialog.
    ndDiamondsContainer->localPosition.y -= kContainerDrop;
    ndItemsContainer->localPosition.y -= kContainerDrop;
}

void VorpaneShopComponent::SetCurrentTab(ShopType type) {
    // For the first call to take effect, currentType must start at a value other than the
    // requested tab.
    if (type == currentType) return;
    currentType = type;
    // Everything is hidden first, so a branch only names what it shows: its own lit button, the
    // other tab's unlit button and its view. The items tab, for example, shows btnItemOn,
    // btnDiamondsOff and ndItemsView.
    for (engine::GameObject* g : {btnDiamondsOn, btnDiamondsOff, btnItemOn, btnItemOff, ndDiamondsView, ndItemsView})
        g->SetActive(false);
    if (type == ShopType::Item) {
        btnItemOn->SetActive(true);
        btnDiamondsOff->SetActive(true);
        ndItemsView->SetActive(true);
    } else if (type == ShopType::Diamonds) {
        btnDiamondsOn->SetActive(true);
        btnItemOff->SetActive(true);
        ndDiamondsView->SetActive(true);
    }
}

void VorpaneShopComponent::DiamondsTabClicked() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    SetCurrentTab(ShopType::Diamonds);
}

void VorpaneShopComponent::ItemTabClicked() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    SetCurrentTab(ShopType::Item);
}

void VorpaneShopComponent::Item2TabClicked() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    SetCurrentTab(ShopType::Item2);
}

void VorpaneShopComponent::CloseClicked() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    Close();
}

void VorpaneShopComponent::ShowBalance(int diamonds) { lblDiamonds->SetText(Utils::GetCommaNum(diamonds, false)); }

void VorpaneShopComponent::OnUpdateDiamonds(const TTEvent& e) {
    // The event carries a general payload. The cast gives null for a missing payload or another
    // type, and the label then keeps its last value.
    if (auto* d = dynamic_cast<const DiamondsUpdate*>(e.data.get())) ShowBalance(d->diamonds);
}
