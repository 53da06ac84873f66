/*
 * Checks the shop dialog from the placing of its cells to the outcome of a click. Store entries go
 * into ConfigMan, a shop is opened and builds its cells from them, and Layout reads the active
 * cells back as ids and positions to compare with the expected grid. Clicks go through buttons
 * found by name, and their effect is read from the player's balance and items, the dialog stack
 * and the store. Tables and purchase flags must be set before a shop opens, because an open one
 * does not rebuild. Tests on the Shop fixture share its loaded start scene, while the plain ones
 * create their own harness.
 */
#include "core/DialogManager.h"
#include "engine/ads/AdNetwork.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "engine/ui/UI.h"
#include "profile/PlayerMan.h"
#include "progression/ConfigMan.h"
#include "progression/Constant.h"
#include "services/AdNetworkSetup.h"
#include "services/AppsMan.h"
#include "services/MaxManager.h"
#include "store/GetItemComponent.h"
#include "store/ShopCellComponent.h"
#include "store/ShopEntryRules.h"
#include "store/VorpaneShopItemComponent.h"
#include "store/VorpaneShopComponent.h"
#include "store/StoreMan.h"
#include "store/VorpaneShopPageComponent.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using engine::GameObject;

// Most fields follow from the id, so an entry can be recognised in a failure: id 2 gives pid
// "test.2" and count 20. A price of 0 makes the entry free, which turns its click into a request
// for a video.
StoreConfigPtr Entry(int id, StoreType type, float price = 0.99f) {
    auto e = std::make_shared<StoreConfig>();
    e->id = id;
    e->type = type;
    e->pid = "test." + std::to_string(id);
    e->count = 10 * id;
    e->price = price;
    e->image = "diamond_pack_1";
    return e;
}

// A store table: the starter pack first when `withPack`, then `diamonds` packs.
std::vector<StoreConfigPtr> Table(bool withPack, int diamonds) {
    std::vector<StoreConfigPtr> t;
    if (withPack) t.push_back(Entry(1, StoreType::SpecialOffer, 2.99f));
    // Ids count up from 1 in table order. With the pack, the pack is 1 and the first diamonds
    // entry is 2; without it the diamonds start at 1.
    for (int k = 0; k < diamonds; ++k) t.push_back(Entry(static_cast<int>(t.size()) + 1, StoreType::Diamonds));
    return t;
}

// The defaulted comparison is exact, floats included. That works because the expected positions
// are whole numbers, which a float holds exactly.
struct Placed {
    int id;
    float x, y;
    bool wide;  // the pack cell, across the row
    bool operator==(const Placed&) const = default;
};

// Lets the test framework print a readable position when two layouts differ.
std::ostream& operator<<(std::ostream& os, const Placed& p) {
    return os << "{id " << p.id << " at " << p.x << "," << p.y << (p.wide ? " wide" : "") << "}";
}

// Returns the cells in the page's own order, so a comparison checks the order as well as the
// places. Inactive cells are left out, which is how unused places at the end of the grid drop from
// the result.
std::vector<Placed> Layout(const VorpaneShopPageComponent& page) {
    std::vector<Placed> out;
    for (GameObject* cell : page.cells()) {
        if (!cell->activeSelf()) continue;
        auto* c = cell->GetComponent<ShopCellComponent>();
        // Columns are 200 apart, so a width above 400 marks the pack cell that spans the row.
        out.push_back({c->storeConfig->id, cell->localPosition.x, cell->localPosition.y,
                       cell->GetComponent<engine::UIRect>()->size.x > 400.f});
    }
    return out;
}

// The grid of three by three, row by row from the top left.
Placed At(int id, int row, int col) { return {id, (col - 1) * 200.f, (1 - row) * 236.f, false}; }

class Shop : public ::testing::Test {
protected:
    void SetUp() override { game.LoadScene("StartScene"); }
    // Runs one frame after the dialog is created, before the caller looks at it. A second call
    // opens another shop over the first, which some tests use.
    VorpaneShopComponent* Open(ShopType type) {
        auto* shop = VorpaneShopComponent::CreateAndPop(type);
        game.RunFrames(1);
        return shop;
    }
    // Clicks without running a frame, so a check right after it sees what the click did at once.
    // Tests that need the next frame run it themselves.
    static void Press(const std::string& name) {
        engine::Button* b = engine::EventSystem::FindButton(name);
        ASSERT_NE(b, nullptr) << "no active button " << name;
        b->Click();
    }
    // Must stay above player: members are initialised in the order they are declared, so the
    // harness exists before PlayerMan is asked for.
    GameHarness game;
    PlayerMan* player = PlayerMan::Instance();
};

TEST(ShopPage, DiamondsPageLayout) {
    struct Case {
        const char* what;
        std::vector<StoreConfigPtr> table;
        bool packGranted, adsRemoved;
        std::vector<Placed> want;
    };
    std::vector<StoreConfigPtr> withAds = Table(true, 5);
    // Table(true, 5) has used ids 1 to 6, so the entry for removing ads is 7.
    withAds.push_back(Entry(7, StoreType::RemoveAds, 3.99f));
    // Positions are measured from the middle of the grid: At(2, 1, 0) is x -200, y 0, and At(6, 2,
    // 1) is x 0, y -236. The pack sits at 0, 236, the middle of the top row, and takes that row's
    // three places, which leaves six for the other entries.
    const std::vector<Case> cases = {
        {"the pack alone in the top row, the next six below", Table(true, 8), false, false,
         {{1, 0.f, 236.f, true}, At(2, 1, 0), At(3, 1, 1), At(4, 1, 2), At(5, 2, 0), At(6, 2, 1), At(7, 2, 2)}},
        {"without the pack, nine cells", Table(false, 10), false, false,
         {At(1, 0, 0), At(2, 0, 1), At(3, 0, 2), At(4, 1, 0), At(5, 1, 1), At(6, 1, 2), At(7, 2, 0), At(8, 2, 1),
          At(9, 2, 2)}},
        {"fewer entries leave the last cells empty", Table(false, 4), false, false,
         {At(1, 0, 0), At(2, 0, 1), At(3, 0, 2), At(4, 1, 0)}},
        {"once the pack is granted it is not listed", withAds, true, false,
         {At(2, 0, 0), At(3, 0, 1), At(4, 0, 2), At(5, 1, 0), At(6, 1, 1), At(7, 1, 2)}},
        {"once ads are removed their entry is not listed", withAds, false, true,
         {{1, 0.f, 236.f, true}, At(2, 1, 0), At(3, 1, 1), At(4, 1, 2), At(5, 2, 0), At(6, 2, 1)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameHarness game;
        game.LoadScene("StartScene");
        // The table and the flags are put in place before the shop opens, since it picks its
        // entries while it is being built.
        ConfigMan::Instance()->storeConfigList = c.table;
        auto* p = PlayerMan::Instance();
        if (c.packGranted) p->SetSpecialOfferPurchased();
        if (c.adsRemoved) p->SetRemoveAds();
        auto* shop = VorpaneShopComponent::CreateAndPop(ShopType::Diamonds);
        ASSERT_NE(shop, nullptr);
        EXPECT_EQ(Layout(*shop->diamondsPage()), c.want);
    }
}

TEST_F(Shop, TheShippedTablesFillBothPagesAndTheContainersSitLower) {
    auto* shop = Open(ShopType::Diamonds);
    ASSERT_NE(shop, nullptr);
    auto& store = ConfigMan::Instance()->storeConfigList;
    // The expected layout below relies on this: the first entry is taken to be the wide pack and
    // the other six are counted from the row beneath it.
    ASSERT_EQ(store.front()->type, StoreType::SpecialOffer);
    std::vector<Placed> want = {{store[0]->id, 0.f, 236.f, true}};
    // Rows start at 1 because the pack fills row 0. For k = 5 the row is 1 + 4 / 3 = 2 and the
    // column 4 % 3 = 1.
    for (int k = 1; k < 7; ++k) want.push_back(At(store[k]->id, 1 + (k - 1) / 3, (k - 1) % 3));
    EXPECT_EQ(Layout(*shop->diamondsPage()), want);
    auto& items = ConfigMan::Instance()->GetStoreItemConfigList();
    std::vector<Placed> wantItems;
    // The items page has no pack, so its places count from the top left: k = 4 gives row 1, column
    // 1.
    for (int k = 0; k < static_cast<int>(items.size()); ++k) wantItems.push_back(At(items[k]->id, k / 3, k % 3));
    EXPECT_EQ(Layout(*shop->itemsPage()), wantItems);
    EXPECT_FLOAT_EQ(shop->ndDiamondsContainer->localPosition.y, -VorpaneShopComponent::kContainerDrop);
    EXPECT_FLOAT_EQ(shop->ndItemsContainer->localPosition.y, -VorpaneShopComponent::kContainerDrop);
}

// Opens one shop before the purchases and one after, and leaves the first open beneath the second
// so that both can be compared.
TEST_F(Shop, NewlyOpenedShopDropsThePackOnceGrantedButAnOpenOneKeepsIt) {
    auto* before = Open(ShopType::Diamonds);
    size_t listed = Layout(*before->diamondsPage()).size();
    player->SetSpecialOfferPurchased();
    player->SetRemoveAds();
    EXPECT_EQ(Layout(*before->diamondsPage()).size(), listed) << "an open shop does not rebuild";
    auto* after = Open(ShopType::Diamonds);
    std::set<StoreType> types;
    for (GameObject* cell : after->diamondsPage()->cells()) types.insert(cell->GetComponent<ShopCellComponent>()->storeConfig->type);
    EXPECT_EQ(types, std::set<StoreType>{StoreType::Diamonds});
    // The shipped table lists seven cells with the pack. Without the pack the page has nine
    // places, yet the count falls to five: the pack and the ads entry are gone and no further
    // entry fills the room.
    EXPECT_EQ(Layout(*after->diamondsPage()).size(), listed - 2);
}

// A tab has an On and an Off button, of which the one matching its state is shown. Pressing an Off
// button switches to that tab; pressing the On button of the current tab changes nothing, which
// the fifth case passes through. Item2 shows none of the six objects compared here.
TEST_F(Shop, TabsSwitch) {
    struct Case {
        ShopType open;
        std::vector<std::string> press;
        ShopType want;
        std::set<std::string> shown;
    };
    const std::set<std::string> diamonds = {"btnDiamondsOn", "btnItemOff", "ndDiamondsView"};
    const std::set<std::string> item = {"btnItemOn", "btnDiamondsOff", "ndItemsView"};
    const std::vector<Case> cases = {
        {ShopType::Diamonds, {}, ShopType::Diamonds, diamonds},
        {ShopType::Item, {}, ShopType::Item, item},
        {ShopType::Diamonds, {"btnItemOff"}, ShopType::Item, item},
        {ShopType::Item, {"btnDiamondsOff"}, ShopType::Diamonds, diamonds},
        {ShopType::Diamonds, {"btnItemOff", "btnItemOn", "btnDiamondsOff"}, ShopType::Diamonds, diamonds},
        {ShopType::Item2, {}, ShopType::Item2, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "opened on " << static_cast<int>(c.open) << ", " << c.press.size()
                                        << " presses");
        auto* shop = Open(c.open);
        ASSERT_NE(shop, nullptr);
        for (const auto& name : c.press) Press(name);
        EXPECT_EQ(shop->currentType, c.want);
        // Compares the full set of visible objects, so one left showing from the previous tab
        // fails the case just as a missing one does.
        std::set<std::string> shown;
        for (GameObject* g : {shop->btnDiamondsOn, shop->btnDiamondsOff, shop->btnItemOn, shop->btnItemOff,
                              shop->ndDiamondsView, shop->ndItemsView})
            if (g->activeSelf()) shown.insert(g->name);
        EXPECT_EQ(shown, c.shown);
        // Closes the shop so that dialogs do not pile up from case to case.
        shop->Close();
    }
    // From the items tab, Item2 shows no page at all.
    auto* shop = Open(ShopType::Item);
    // Called directly rather than through a button. The table above covers opening on Item2; this
    // covers switching to it from a tab whose page is showing.
    shop->Item2TabClicked();
    EXPECT_FALSE(shop->ndItemsView->activeSelf());
    EXPECT_FALSE(shop->ndDiamondsView->activeSelf());
}

TEST_F(Shop, CellsShowPriceCountVideoAndBadge) {
    auto& store = ConfigMan::Instance()->storeConfigList;
    auto& items = ConfigMan::Instance()->GetStoreItemConfigList();
    auto* shop = Open(ShopType::Diamonds);
    // Shared by both pages, which differ in their prices: the diamonds page shows money, the items
    // page a whole number of diamonds. The flag money picks the form expected.
    auto check = [](VorpaneShopPageComponent* page, const std::vector<StoreConfigPtr>& entries, bool money) {
        for (GameObject* cell : page->cells()) {
            auto* c = cell->GetComponent<ShopCellComponent>();
            const StoreConfig& e = *c->storeConfig;
            SCOPED_TRACE(e.pid);
            // A free entry shows the video mark and hides both the purchase part and the price, so
            // its price text is not checked.
            bool free = e.price <= 0.f;
            EXPECT_EQ(c->ndWatchAds->activeSelf(), free);
            EXPECT_EQ(c->ndPurchase->activeSelf(), !free);
            EXPECT_EQ(c->lblPrice->gameObject()->activeSelf(), !free);
            if (!free)
                EXPECT_EQ(c->lblPrice->text, money ? ShopEntryRules::MoneyText(e.price)
                                                   : std::to_string(static_cast<int>(e.price)));
            // The pack is left out here because its cell lists contents instead of a count and
            // picture; it is checked separately at the end.
            if (e.type != StoreType::SpecialOffer) {
                EXPECT_EQ(c->lblCount->text, "+" + std::to_string(e.count));
                EXPECT_EQ(c->imgItem->sprite, e.image);
            }
            // Cells without this object are skipped, so the badge is compared where the cell has
            // one.
            if (GameObject* badge = cell->Find("ndPopular")) EXPECT_EQ(badge->activeSelf(), e.popular);
        }
        EXPECT_FALSE(entries.empty());
    };
    check(shop->diamondsPage(), store, true);
    check(shop->itemsPage(), items, false);
    // The pack's cell: its price, and the contents the game gives every pack.
    auto* pack = shop->diamondsPage()->cells()[0]->GetComponent<VorpaneShopItemComponent>();
    ASSERT_NE(pack, nullptr);
    EXPECT_EQ(pack->lblPrice->text, "$2.99");
    // The expected contents come from Constant::limitOfferConfig, not from the count of the store
    // entry.
    EXPECT_EQ(pack->lblPackHints->text, "x" + std::to_string(Constant::limitOfferConfig.hintCount));
    EXPECT_EQ(pack->lblPackDiamonds->text, "x" + std::to_string(Constant::limitOfferConfig.diamondsCount));
}

// The text has the fewest digits that still identify the float. 2.99f is not exactly 2.99 but
// prints as "$2.99", and nothing is padded to two decimals, so 3 gives "$3" and 0.5 gives "$0.5".
TEST(ShopMoneyText, TheFloatsShortestForm) {
    const std::vector<std::pair<float, std::string>> cases = {
        {0.99f, "$0.99"}, {2.99f, "$2.99"}, {14.99f, "$14.99"}, {3.f, "$3"}, {0.5f, "$0.5"}, {1234.5f, "$1234.5"}};
    for (const auto& [price, text] : cases) EXPECT_EQ(ShopEntryRules::MoneyText(price), text) << price;
}

TEST_F(Shop, AnItemDearerThanTheBalanceOpensTheDiamondsTabAndChargesNothing) {
    auto* first = Open(ShopType::Item);
    const StoreConfig& hints = *first->itemsPage()->cells()[1]->GetComponent<ShopCellComponent>()->storeConfig;
    // Keeps the balance set below above zero, so the test covers a player who has some diamonds
    // but too few.
    ASSERT_GT(hints.price, 1.f);
    // AddDiamonds takes a change, not a target, so the current balance is subtracted. At a price
    // of 100 with 30 held it adds 100 - 1 - 30 = 69, which leaves 99, one short.
    player->AddDiamonds(static_cast<int>(hints.price) - 1 - player->GetDiamonds(), "test", "none", 0, false);
    int hintsBefore = player->GetItemCount(ItemType::HINT);
    Press("itemCell1");
    game.RunFrames(1);
    auto* top = DialogManager::Instance()->Top();
    ASSERT_NE(top, nullptr);
    auto* second = top->GetComponent<VorpaneShopComponent>();
    ASSERT_NE(second, nullptr) << "a new shop opens over the first";
    EXPECT_NE(second, first);
    EXPECT_EQ(second->currentType, ShopType::Diamonds);
    // The first shop stays on its items tab underneath; the move to diamonds happens in the new
    // one.
    EXPECT_EQ(first->currentType, ShopType::Item);
    EXPECT_EQ(player->GetDiamonds(), static_cast<int>(hints.price) - 1);
    EXPECT_EQ(player->GetItemCount(ItemType::HINT), hintsBefore);
}

TEST_F(Shop, AnItemPricedAtTheBalanceIsBoughtAndLeavesNothing) {
    auto* shop = Open(ShopType::Item);
    const StoreConfig& hints = *shop->itemsPage()->cells()[1]->GetComponent<ShopCellComponent>()->storeConfig;
    ASSERT_EQ(hints.type, StoreType::Hint);
    int price = static_cast<int>(hints.price);
    // Sets the balance to exactly the price, the lowest at which the purchase goes through.
    // Together with the test above, which is one diamond short, this fixes the limit on both
    // sides.
    player->AddDiamonds(price - player->GetDiamonds(), "test", "none", 0, false);
    EXPECT_EQ(shop->lblDiamonds->text, std::to_string(price));
    Press("itemCell1");
    EXPECT_EQ(player->GetDiamonds(), 0) << "the diamonds go at the click";
    EXPECT_EQ(shop->lblDiamonds->text, "0");
    int shops = 0;
    // Stack entries may be empty, hence the test of d first. The result is a bool and adds 0 or 1.
    for (const auto& d : DialogManager::Instance()->dialogStack()) shops += d && d->GetComponent<VorpaneShopComponent>();
    EXPECT_EQ(shops, 1) << "no second shop for an item the balance covers";
    // The hints come with the reward popup, when it closes.
    int held = player->GetItemCount(ItemType::HINT);
    ASSERT_NE(DialogManager::Instance()->Top()->GetComponent<GetItemComponent>(), nullptr);
    engine::EventSystem::FindButton("btnOk")->Click();
    EXPECT_EQ(player->GetItemCount(ItemType::HINT), held + hints.count);
    // Closing the popup leads back to the shop that was open before, not to an empty screen.
    EXPECT_NE(DialogManager::Instance()->Top()->GetComponent<VorpaneShopComponent>(), nullptr);
}

TEST_F(Shop, OpeningTakesTheBannerAwayAndClosingDoesNotBringItBack) {
    // Adverts are started here because the fixture does not do it, and the banner gets up to 300
    // frames to load.
    AdNetworkSetup::Load();
    AppsMan::Instance()->Init();
    auto* max = MaxManager::Instance();
    for (int frames = 0; frames < 300 && !max->IsBannerReady(); ++frames) game.RunFrames(1);
    // The fixture loaded this scene before the adverts were started, so it is loaded again now
    // that a banner can be shown.
    game.LoadScene("StartScene");
    auto& ads = engine::AdNetwork::Get();
    ASSERT_TRUE(ads.BannerShowing()) << "the home screen's banner";
    auto* shop = Open(ShopType::Diamonds);
    EXPECT_FALSE(ads.BannerShowing());
    shop->CloseClicked();
    game.RunFrames(2);
    EXPECT_FALSE(ads.BannerShowing());
}

TEST(ShopFreeEntries, EachAsksForAVideoLabelledByItsType) {
    struct Case {
        StoreType type;
        bool itemsPage;
        const char* label;
    };
    // The labels do not all follow from the type's name: RemoveAds has no "store_" in front,
    // Memory becomes "store_remember", and SpecialOffer and PigBank share "store_none".
    const std::vector<Case> cases = {
        {StoreType::RemoveAds, false, "remove_ads"},  {StoreType::Diamonds, false, "store_diamonds"},
        {StoreType::SpecialOffer, false, "store_none"}, {StoreType::Hint, true, "store_hint"},
        {StoreType::Memory, true, "store_remember"},  {StoreType::Magnet, true, "store_magnet"},
        {StoreType::Shield, true, "store_shield"},    {StoreType::StepBack, true, "store_step_back"},
        {StoreType::PigBank, true, "store_none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        GameHarness game;
        game.LoadScene("StartScene");
        auto* config = ConfigMan::Instance();
        (c.itemsPage ? config->itemStoreConfigs : config->storeConfigList) = {Entry(1, c.type, 0.f)};
        auto* shop = VorpaneShopComponent::CreateAndPop(c.itemsPage ? ShopType::Item : ShopType::Diamonds);
        ASSERT_NE(shop, nullptr);
        int diamonds = PlayerMan::Instance()->GetDiamonds();
        // The table holds a single entry, so its cell has index 0 on either page.
        engine::Button* cell = engine::EventSystem::FindButton(c.itemsPage ? "itemCell0" : "diamondsCell0");
        ASSERT_NE(cell, nullptr);
        cell->Click();
        // The store keeps the label of the request, so it can be read even though the test starts
        // no adverts and no video plays.
        EXPECT_EQ(StoreMan::Instance()->rewardVideoName(), c.label);
        game.RunSeconds(1.f);
        EXPECT_EQ(PlayerMan::Instance()->GetDiamonds(), diamonds) << "no video was watched: nothing is granted";
    }
}

// A plain test rather than one on the Shop fixture, whose SetUp would load a scene and with it a
// place for the dialog.
TEST(ShopWithoutCanvas, OpensNothingAndSaysSo) {
    GameHarness game;  // no scene yet: nothing to put a dialog on
    EXPECT_EQ(VorpaneShopComponent::CreateAndPop(ShopType::Diamonds), nullptr);
    // One frame is run so that a dialog appearing late would be noticed too.
    game.RunFrames(1);
    EXPECT_FALSE(DialogManager::Instance()->HasDialog());
    EXPECT_EQ(engine::EventSystem::FindButton("diamondsCell0"), nullptr);
}

}  // namespace
