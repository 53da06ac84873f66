/*
 * Runs the skin screen: two tabs, each with its own pages of skins, and one button that draws a
 * random skin from the page in view. InitWith builds both tabs up front; after that, page changes,
 * tab changes and the diamond and skin events end in OnUpdateBottomButton, which sets the buttons
 * from the current state. A draw locks the screen, plays the page's animation, shows a popup and
 * settles skin and price when that closes. `isRandoming` spans this whole stretch and holds back
 * the button refresh in between.
 */
#include "skins/VorpaneSkinComponent.h"

#include "core/AudioPlayer.h"
#include "core/Utils.h"
#include "core/anim/PageView.h"
#include "core/anim/ScrollView.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UI.h"
#include "profile/PlayerMan.h"
#include "progression/AppConstant.h"
#include "progression/ConfigMan.h"
#include "progression/Constant.h"
#include "progression/GameMan.h"
#include "skins/VorpaneSkinItemComponent.h"
#include "skins/VorpaneSkinPageComponent.h"
#include "store/GetItemComponent.h"
#include "store/StoreMan.h"
#include "store/VorpaneShopComponent.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float kDotSpacing = 40.f;
constexpr float kDotSize = 28.f;
}  // namespace

VorpaneSkinComponent* VorpaneSkinComponent::CreateAndPop(ItemType type) {
    return Open<VorpaneSkinComponent>(AppConstant::GamePrefix + kTemplate, "skin screen",
                                      [&](auto& d) { d.InitWith(type); });
}

void VorpaneSkinComponent::Bind(engine::PrefabRefs& refs) {
    lbGetSkinDiamonds = refs.Get<engine::Label>("lbGetSkinDiamonds");
    lbFreeDiamonds = refs.Get<engine::Label>("lbFreeDiamonds");
    lbBalance = refs.Get<engine::Label>("lbBalance");
    btnRandomUnlock = refs.Get<engine::Button>("btnRandomUnlock");
    ndRandomUnlock = refs.Object("ndRandomUnlock");
    ndFreeDiamonds = refs.Object("ndFreeDiamonds");
    ndRandomUnlockNormal = refs.Object("ndRandomUnlockNormal");
    ndRandomUnlockAllUnlocked = refs.Object("ndRandomUnlockAllUnlocked");
    btnBirdOn = refs.Get<engine::Button>("btnBirdOn");
    btnBirdOff = refs.Get<engine::Button>("btnBirdOff");
    btnEggOn = refs.Get<engine::Button>("btnEggOn");
    btnEggOff = refs.Get<engine::Button>("btnEggOff");
    btnBack = refs.Get<engine::Button>("btnBack");
    birdView = refs.Object("birdView");
    eggView = refs.Object("eggView");
    refs.BindButton("btnBirdOn", this, &VorpaneSkinComponent::BirdTabClicked);
    // The On and Off buttons of a tab share a handler; a tap on the On one ends in SetCurrentTab,
    // which returns at once for the tab already shown.
    refs.BindButton("btnBirdOff", this, &VorpaneSkinComponent::BirdTabClicked);
    refs.BindButton("btnEggOn", this, &VorpaneSkinComponent::EggTabClicked);
    refs.BindButton("btnEggOff", this, &VorpaneSkinComponent::EggTabClicked);
    refs.BindButton("btnRandomUnlock", this, &VorpaneSkinComponent::DiamondGetSkinClicked);
    refs.BindButton("ndFreeDiamonds", this, &VorpaneSkinComponent::WatchAdsGetDiamondsClicked);
    refs.BindButton("btnBack", this, &VorpaneSkinComponent::CloseClicked);
}

void VorpaneSkinComponent::Awake() {
    auto* d = TTEventDispatcher::Instance();
    d->AddEventListener(Constant::UpdateDiamonds, TTListenerSelector::Make(this, &VorpaneSkinComponent::OnUpdateDiamonds));
    d->AddEventListener(Constant::UpdateSkin, TTListenerSelector::Make(this, &VorpaneSkinComponent::OnUpdateSkin));
}

// Each tab gets its own swipeable view (a view's parts find each other by name
// within their template, so the two tabs cannot share one).
PageView* VorpaneSkinComponent::MakePageView(engine::GameObject* tab, engine::GameObject*& dots) {
    engine::GameObject* g = engine::Prefab::Instantiate(AppConstant::GamePrefix + kPagesTemplate, tab);
    engine::GameObject* view = g->Find("pageView");
    dots = g->Find("indicators");
    PageView* pv = view ? view->GetComponent<PageView>() : nullptr;
    if (!pv || !dots || !pv->content) {
        // Removed before the throw, or the unusable view would stay under the tab.
        engine::GameObject::Destroy(g);
        throw std::runtime_error(std::string(kPagesTemplate) + " needs a PageView \"pageView\" and \"indicators\"");
    }
    return pv;
}

void VorpaneSkinComponent::OnDestroy() {
    StopPulse(ndFreeDiamonds, freeDiamondSequence);
    StopPulse(ndRandomUnlock, randomSequence);
    // The page callbacks capture a plain `this`, so they are cleared before the screen goes.
    if (pageView) pageView->OnPageChanged = nullptr;
    if (eggPageView) eggPageView->OnPageChanged = nullptr;
    auto* d = TTEventDispatcher::Instance();
    // Has to name the same events and methods as Awake, or a listener would stay behind.
    d->RemoveEventListener(Constant::UpdateDiamonds, TTListenerSelector::Make(this, &VorpaneSkinComponent::OnUpdateDiamonds));
    d->RemoveEventListener(Constant::UpdateSkin, TTListenerSelector::Make(this, &VorpaneSkinComponent::OnUpdateSkin));
}

// Order matters: the views must exist before their callbacks and pages are set, and the pages
// before a tab is chosen, since the button refresh asks the current page what is owned.
void VorpaneSkinComponent::InitWith(ItemType type) {
    pageView = MakePageView(birdView, indicators);
    eggPageView = MakePageView(eggView, eggIndicators);
    skinPageContent = pageView->content;
    eggSkinPageContent = eggPageView->content;
    pageView->OnPageChanged = [this](int i) { OnPageChanged(ItemType::SKIN, i); };
    eggPageView->OnPageChanged = [this](int i) { OnPageChanged(ItemType::EGG_SKIN, i); };
    BuildPages(ItemType::SKIN, skinPageContent, indicators, pageView, skinPageViews);
    // The start page is set here directly. An empty table leaves it null, which IsAllSkinUnlocked
    // reads as nothing left to draw.
    currentSkinPageView = skinPageViews.empty() ? nullptr : skinPageViews.front();
    currentPageIndex = 0;
    BuildPages(ItemType::EGG_SKIN, eggSkinPageContent, eggIndicators, eggPageView, eggSkinPageViews);
    currentEggSkinPageView = eggSkinPageViews.empty() ? nullptr : eggSkinPageViews.front();
    currentEggPageIndex = 0;
    lbFreeDiamonds->SetText("+" + std::to_string(kFreeDiamonds));
    SetCurrentTab(type == ItemType::EGG_SKIN ? ItemType::EGG_SKIN : ItemType::SKIN);
    // SetCurrentTab returns without a refresh when the tab was already current, so it is done here
    // in any case.
    OnUpdateBottomButton();
}

void VorpaneSkinComponent::BuildPages(ItemType type, engine::GameObject* content, engine::GameObject* dots,
                                      PageView* view, std::vector<VorpaneSkinPageComponent*>& pages) {
    const auto& table = ConfigMan::Instance()->GetSkinConfigs(type);
    // Rounds up, so a part-filled last page counts. If PageSkinCount were 9, 20 skins would give
    // (20 + 8) / 9 = 3 pages, the last with 2.
    int count = static_cast<int>((table.size() + PageSkinCount - 1) / PageSkinCount);
    for (int i = 0; i < count; ++i) {
        engine::GameObject* g = engine::Prefab::Instantiate(AppConstant::GamePrefix + kPageTemplate, content);
        auto* page = g->GetComponent<VorpaneSkinPageComponent>();
        if (!page) {
            engine::GameObject::Destroy(g);
            throw std::runtime_error(std::string(kPageTemplate) + " has no VorpaneSkinPageComponent");
        }
        size_t from = static_cast<size_t>(i) * PageSkinCount;
        size_t to = std::min(table.size(), from + PageSkinCount);
        page->InitWith(std::vector<SkinConfigPtr>(table.begin() + from, table.begin() + to), type);
        // Centres the row on zero: three pages stand at -1, 0 and 1 times kPageSpacing, four at
        // -1.5, -0.5, 0.5 and 1.5.
        g->localPosition = {(i - (count - 1) / 2.f) * kPageSpacing, 0.f, 0.f};
        g->localScale = {1.f, 1.f, 1.f};
        pages.push_back(page);
    }
    // One dot a page, centred under the pages.
    for (int i = 0; i < count; ++i) {
        engine::GameObject* dot = engine::GameObject::Create("dot" + std::to_string(i), dots);
        dot->localPosition = {(i - (count - 1) / 2.f) * kDotSpacing, 0.f, 0.f};
        dot->AddComponent<engine::UIRect>()->size = {kDotSize, kDotSize};
        dot->AddComponent<engine::Image>()->raycastTarget = false;
    }
    LightDot(dots, 0);
    view->OnStart();
    view->pageTo(0);
}

// Goes by child order, which is taken as page order because BuildPages adds the dots from first to
// last; the container must hold nothing ahead of them.
void VorpaneSkinComponent::LightDot(engine::GameObject* dots, int index) {
    for (size_t i = 0; i < dots->childCount(); ++i)
        if (auto* img = dots->child(i)->GetComponent<engine::Image>())
            img->SetSprite("UI", static_cast<int>(i) == index ? "page_dot_on" : "page_dot_off");
}

void VorpaneSkinComponent::OnPageChanged(ItemType type, int index) {
    auto& pages = type == ItemType::EGG_SKIN ? eggSkinPageViews : skinPageViews;
    // An index without a page is dropped, so the current page stays what it was.
    if (index < 0 || index >= static_cast<int>(pages.size())) return;
    if (type == ItemType::EGG_SKIN) {
        currentEggPageIndex = index;
        currentEggSkinPageView = pages[static_cast<size_t>(index)];
        LightDot(eggIndicators, index);
    } else {
        currentPageIndex = index;
        currentSkinPageView = pages[static_cast<size_t>(index)];
        LightDot(indicators, index);
    }
    // Ownership is judged per page, so a swipe alone can change what the button offers.
    OnUpdateBottomButton();
}

void VorpaneSkinComponent::SetCurrentTab(ItemType type) {
    if (type == currentType) return;
    currentType = type;
    // All four go off first, then two come on: with the egg tab chosen, btnEggOn and btnBirdOff.
    for (auto* b : {btnBirdOn, btnBirdOff, btnEggOn, btnEggOff}) b->gameObject()->SetActive(false);
    birdView->SetActive(false);
    eggView->SetActive(false);
    bool egg = type == ItemType::EGG_SKIN;
    (egg ? btnEggOn : btnBirdOn)->gameObject()->SetActive(true);
    (egg ? btnBirdOff : btnEggOff)->gameObject()->SetActive(true);
    (egg ? eggView : birdView)->SetActive(true);
    OnUpdateBottomButton();
}

VorpaneSkinPageComponent* VorpaneSkinComponent::CurrentPage() const {
    return currentType == ItemType::EGG_SKIN ? currentEggSkinPageView : currentSkinPageView;
}

int VorpaneSkinComponent::DrawPrice() const { return GameMan::GetRandomUnlockDiamonds(currentType); }

// Speaks of the page in view, not of the whole tab: another page may still have skins to draw.
// Having no page counts as all unlocked.
bool VorpaneSkinComponent::IsAllSkinUnlocked() const {
    auto* page = CurrentPage();
    return !page || GameMan::Instance()->IsSkinAllUnlocked(page->skinConfigs, currentType);
}

// `running` is the caller's flag for this node and keeps repeated refreshes from stacking a second
// loop on it. One round goes 1.05, 1, 0.95, 1 and repeats until stopped; the tag lets StopPulse
// end this pulse and leave the other node's alone.
void VorpaneSkinComponent::StartPulse(engine::GameObject* node, bool& running) {
    if (running) return;
    running = true;
    engine::Tween t;
    t.ScaleTo(node, glm::vec3(1.05f), kPulseStep, engine::Ease::InOutQuad)
        .ScaleTo(node, glm::vec3(1.f), kPulseStep, engine::Ease::InOutQuad)
        .ScaleTo(node, glm::vec3(0.95f), kPulseStep, engine::Ease::InOutQuad)
        .ScaleTo(node, glm::vec3(1.f), kPulseStep, engine::Ease::InOutQuad)
        .Loops(-1)
        .Tag(node)
        .Owner(gameObject());
    engine::Timeline::Get().Play(std::move(t));
}

// Leaves the node at whatever scale the pulse had reached, which is why callers that keep it on
// show set it back to 1.
void VorpaneSkinComponent::StopPulse(engine::GameObject* node, bool& running) {
    if (running && node) engine::Timeline::Get().KillTag(node);
    running = false;
}

void VorpaneSkinComponent::OnUpdateBottomButton() {
    if (lbBalance) lbBalance->SetText(Utils::GetCommaNum(PlayerMan::Instance()->GetDiamonds(), false));
    // The balance above is kept current even during a draw; the rest waits for OnDrawn, as the
    // line that sets `interactable` below would unlock the draw button midway. NONE means there is
    // no tab to price yet.
    if (isRandoming || currentType == ItemType::NONE) return;
    int price = DrawPrice();
    lbGetSkinDiamonds->SetText(std::to_string(price));
    // Stays pressable with too few diamonds, because the click then opens the shop.
    btnRandomUnlock->interactable = true;
    bool allOwned = IsAllSkinUnlocked();
    // The pulse marks the useful button: with a price of 500 and a balance of 300, free diamonds
    // pulse and the normal face stays; with the page fully owned, the face changes as well.
    if (allOwned || PlayerMan::Instance()->GetDiamonds() < price) {
        StopPulse(ndRandomUnlock, randomSequence);
        ndRandomUnlock->localScale = glm::vec3(1.f);
        StartPulse(ndFreeDiamonds, freeDiamondSequence);
        ndRandomUnlockAllUnlocked->SetActive(allOwned);
        ndRandomUnlockNormal->SetActive(!allOwned);
    } else {
        StartPulse(ndRandomUnlock, randomSequence);
        StopPulse(ndFreeDiamonds, freeDiamondSequence);
        ndFreeDiamonds->localScale = glm::vec3(1.f);
        ndFreeDiamonds->SetActive(true);
        ndRandomUnlockAllUnlocked->SetActive(false);
        ndRandomUnlockNormal->SetActive(true);
    }
}

// Covers the page views too, so that neither tab nor page changes by hand under a running draw.
void VorpaneSkinComponent::SetInteractable(bool on) {
    for (auto* b : {btnRandomUnlock, btnBirdOn, btnBirdOff, btnEggOn, btnEggOff, btnBack}) b->interactable = on;
    for (auto* v : {pageView, eggPageView})
        if (v && v->rect) v->rect->enabled = on;
}

void VorpaneSkinComponent::BirdTabClicked() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    SetCurrentTab(ItemType::SKIN);
}

void VorpaneSkinComponent::EggTabClicked() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    SetCurrentTab(ItemType::EGG_SKIN);
}

void VorpaneSkinComponent::DiamondGetSkinClicked() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    if (isRandoming) return;
    int price = DrawPrice();
    if (PlayerMan::Instance()->GetDiamonds() < price) {
        VorpaneShopComponent::CreateAndPop(ShopType::Diamonds);
        return;
    }
    auto* page = CurrentPage();
    if (!page) return;
    // Type and price are fixed at the click and passed along to OnDrawn, so the settlement does
    // not read them again later.
    ItemType type = currentType;
    SkinConfigPtr skin = GameMan::Instance()->GetRandomSkinCfg(page->skinConfigs, type);
    // With no skin to draw, nothing has been locked yet, so a plain return is enough.
    if (!skin) return;
    SetInteractable(false);
    StopPulse(ndRandomUnlock, randomSequence);
    ndRandomUnlock->localScale = glm::vec3(1.f);
    isRandoming = true;
    engine::Log::Info("RandomSkin:" + GameMan::GetItemName(type) + " " + std::to_string(skin->id));
    page->ShowRandomSkinAnim(skin, [this, price, type](SkinConfigPtr drawn) {
        engine::Timeline::Get().After(0.2f, [this, drawn, price, type] { OnDrawn(drawn, price, type); }, gameObject());
    });
}

void VorpaneSkinComponent::OnDrawn(SkinConfigPtr skin, int price, ItemType type) {
    const engine::Sprite* sprite = Utils::GetSpriteFrame(GameMan::GetItemAtlasName(type), skin->image);
    engine::Ref<VorpaneSkinComponent> self(this);
    GetItemComponent::CreateAndPop(sprite, "+1", [self, skin, price, type](bool) {
        // The skin and its price change hands only now the popup is closed.
        StoreMan::Instance()->OnRandomSkinOwned(skin, price, type);
        auto* s = self.get();
        // The skin is settled before this check, so that happens even if the screen has gone; only
        // the unlocking below needs it.
        if (!s) return;
        s->isRandoming = false;
        s->SetInteractable(true);
        s->OnUpdateBottomButton();
    });
}

void VorpaneSkinComponent::WatchAdsGetDiamondsClicked() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    // No callback is passed: a change in diamonds reaches this screen as the UpdateDiamonds event
    // instead.
    StoreMan::Instance()->CheckAndShowRewardVideo("skin_store", nullptr);
}

void VorpaneSkinComponent::CloseClicked() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    Close();
}

// Runs each frame because the content's position changes while a page slides.
void VorpaneSkinComponent::Update() {
    ShowOnlyVisiblePages(pageView, skinPageViews);
    ShowOnlyVisiblePages(eggPageView, eggSkinPageViews);
}

// Nothing clips the pages to the panel, so while they slide a cell shows only
// while all of it is inside the panel; at rest that is the current page's.
void VorpaneSkinComponent::ShowOnlyVisiblePages(PageView* view, const std::vector<VorpaneSkinPageComponent*>& pages) {
    if (!view || !view->content) return;
    float shift = view->content->localPosition.x;
    for (auto* page : pages) {
        float pageX = page->gameObject()->localPosition.x + shift;
        // Every cell, also those a running draw has left out of its list.
        for (size_t i = 0; i < page->skinContainer->childCount(); ++i) {
            engine::GameObject* g = page->skinContainer->child(i);
            auto* cell = g->GetComponent<VorpaneSkinItemComponent>();
            // Page, content and cell offsets add up to the cell's place in the panel: a page at -P
            // with the content shifted by P sits at 0, so its cells are judged by their own x
            // alone.
            bool inside = std::abs(pageX + g->localPosition.x) <= kVisibleCellX;
            g->SetActive(cell && cell->skinConfig && inside);
        }
    }
}

void VorpaneSkinComponent::OnUpdateDiamonds(const TTEvent&) { OnUpdateBottomButton(); }
void VorpaneSkinComponent::OnUpdateSkin(const TTEvent&) { OnUpdateBottomButton(); }
