#pragma once
#include "core/DialogComponent.h"
#include "store/ShopType.h"

class TTEvent;
class VorpaneShopPageComponent;
namespace engine {
class GameObject;
class Label;
}  // namespace engine

// The shop dialog: the store entries on one tab, the items sold for diamonds
// on the other.
class VorpaneShopComponent : public DialogComponent {
public:
    static constexpr const char* kTemplate = "Prefabs/ShopView";
    static constexpr const char* kPageTemplate = "Prefabs/StorePageView";
    // Both pages sit this far below where the template puts their containers.
    static constexpr float kContainerDrop = 20.f;
    // Null when the template cannot be made or the screen cannot show dialogs
    // (reported, nothing else changes).
    static VorpaneShopComponent* CreateAndPop(ShopType type);

    engine::GameObject* ndDiamondsContainer = nullptr;
    engine::GameObject* ndItemsContainer = nullptr;
    engine::GameObject* ndDiamondsView = nullptr;
    engine::GameObject* ndItemsView = nullptr;
    engine::GameObject* btnDiamondsOn = nullptr;
    engine::GameObject* btnDiamondsOff = nullptr;
    engine::GameObject* btnItemOn = nullptr;
    engine::GameObject* btnItemOff = nullptr;
    engine::Label* lblDiamonds = nullptr;  // the balance, kept current while the shop is open
    ShopType currentType = ShopType::None;

    void Bind(engine::PrefabRefs& refs) override;
    void Awake() override;
    void OnDestroy() override;
    // Builds both pages (once; the shop never rebuilds them) and shows tab `type`.
    void InitWith(ShopType type);
    void SetCurrentTab(ShopType type);

    void DiamondsTabClicked();
    void ItemTabClicked();
    void Item2TabClicked();
    void CloseClicked();

    VorpaneShopPageComponent* diamondsPage() const { return diamondsPage_; }
    VorpaneShopPageComponent* itemsPage() const { return itemsPage_; }

private:
    VorpaneShopPageComponent* MakePage(engine::GameObject* container);
    void ShowBalance(int diamonds);
    void OnUpdateDiamonds(const TTEvent& e);

    VorpaneShopPageComponent* diamondsPage_ = nullptr;
    VorpaneShopPageComponent* itemsPage_ = nullptr;
};
