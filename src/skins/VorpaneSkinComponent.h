#pragma once
#include "core/DialogComponent.h"
#include "core/TTEventDispatcher.h"
#include "profile/ItemType.h"
#include "progression/ConfigRecords.h"

#include <string>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Label;
}  // namespace engine
class PageView;
class VorpaneSkinPageComponent;

// The skin screen: a tab of wolf skins and a tab of pig skins, each in pages of
// nine cells, a draw of a locked skin of the page for diamonds and a video for
// free diamonds.
class VorpaneSkinComponent : public DialogComponent {
public:
    static constexpr const char* kTemplate = "Prefabs/SkinView";
    static constexpr const char* kPageTemplate = "Prefabs/SkinPageView";
    static constexpr const char* kPagesTemplate = "Prefabs/SkinPagesView";
    static constexpr int PageSkinCount = 9;
    static constexpr float kPageSpacing = 600.f;
    static constexpr int kFreeDiamonds = 50;
    static constexpr float kPulseStep = 0.2f;
    // How far from the view's centre a cell may sit and still be drawn whole inside the panel.
    static constexpr float kVisibleCellX = 250.f;

    // Null when the template cannot be made (reported, nothing else changes).
    static VorpaneSkinComponent* CreateAndPop(ItemType type);

    engine::Label* lbGetSkinDiamonds = nullptr;
    engine::Label* lbFreeDiamonds = nullptr;
    engine::Label* lbBalance = nullptr;
    engine::Button* btnRandomUnlock = nullptr;
    engine::GameObject* ndRandomUnlock = nullptr;
    engine::GameObject* ndFreeDiamonds = nullptr;
    engine::GameObject* ndRandomUnlockNormal = nullptr;
    engine::GameObject* ndRandomUnlockAllUnlocked = nullptr;
    engine::GameObject* indicators = nullptr;
    engine::GameObject* eggIndicators = nullptr;
    engine::GameObject* skinPageContent = nullptr;
    engine::GameObject* eggSkinPageContent = nullptr;
    PageView* pageView = nullptr;
    PageView* eggPageView = nullptr;
    engine::Button* btnBirdOn = nullptr;
    engine::Button* btnBirdOff = nullptr;
    engine::Button* btnEggOn = nullptr;
    engine::Button* btnEggOff = nullptr;
    engine::Button* btnBack = nullptr;
    engine::GameObject* birdView = nullptr;
    engine::GameObject* eggView = nullptr;

    std::vector<VorpaneSkinPageComponent*> skinPageViews;
    std::vector<VorpaneSkinPageComponent*> eggSkinPageViews;
    VorpaneSkinPageComponent* currentSkinPageView = nullptr;
    int currentPageIndex = 0;
    VorpaneSkinPageComponent* currentEggSkinPageView = nullptr;
    int currentEggPageIndex = 0;
    ItemType currentType = ItemType::NONE;
    bool isRandoming = false;
    // Whether each pulse is running (the pulses are tagged tweens of these nodes).
    bool freeDiamondSequence = false;
    bool randomSequence = false;

    void InitWith(ItemType type);
    void SetCurrentTab(ItemType type);
    bool IsAllSkinUnlocked() const;
    void OnUpdateBottomButton();
    // The page of the current tab and its draw price.
    VorpaneSkinPageComponent* CurrentPage() const;
    int DrawPrice() const;

    void BirdTabClicked();
    void EggTabClicked();
    void DiamondGetSkinClicked();
    void WatchAdsGetDiamondsClicked();
    void CloseClicked();

    void Bind(engine::PrefabRefs& refs) override;
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    PageView* MakePageView(engine::GameObject* tab, engine::GameObject*& dots);
    void BuildPages(ItemType type, engine::GameObject* content, engine::GameObject* dots, PageView* view,
                    std::vector<VorpaneSkinPageComponent*>& pages);
    void OnPageChanged(ItemType type, int index);
    void LightDot(engine::GameObject* dots, int index);
    void SetInteractable(bool on);
    void StartPulse(engine::GameObject* node, bool& running);
    void StopPulse(engine::GameObject* node, bool& running);
    void ShowOnlyVisiblePages(PageView* view, const std::vector<VorpaneSkinPageComponent*>& pages);
    void OnUpdateDiamonds(const TTEvent& e);
    void OnUpdateSkin(const TTEvent& e);
    void OnDrawn(SkinConfigPtr skin, int price, ItemType type);
};
