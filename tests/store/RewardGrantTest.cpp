// Grants of items, boxes, skins and diamonds, the reward popup they go
// through, and the lucky spin.
#include "core/Utils.h"
#include "engine/log/Log.h"
#include "progression/ConfigMan.h"
#include "store/LuckySpinComponent.h"
#include "store/StoreSupport.h"

#include <gtest/gtest.h>


namespace {

// Uses the store, player and game from StoreTest, so grants add up within one test. The checks
// therefore compare with a balance read just before and not with fixed totals.
class RewardGrantTest : public StoreTest {
protected:
    int SkinToGrant(ItemType kind) const {
        // A skin the new player does not own yet.
        const auto& table = kind == ItemType::EGG_SKIN ? ConfigMan::Instance()->skin2Configs
                                                       : ConfigMan::Instance()->skinConfigs;
        // Returns the first skin not owned yet. Once a grant has succeeded the same call gives a
        // different id, which lets one test grant several in turn. With all of them owned the
        // result is -1.
        for (const auto& s : table)
            if (!pm->HasSkin(s->id, kind)) return s->id;
        return -1;
    }
};

TEST_F(RewardGrantTest, AnItemRewardGrantsOnlyHelpsDiamondsAndSkinsWhileABoxAlsoGrantsMagnetsAndShields) {
    // GOLD_AIM and FIRE_BALL are granted by neither way, so their counts must stay the same after
    // both claims.
    struct Case {
        ItemType type;
        bool itemGrants;  // ClaimItemReward
        bool boxGrants;   // ClaimBoxReward
    };
    const Case cases[] = {
        {ItemType::MAGNET, false, true},   {ItemType::SHIELD, false, true},  {ItemType::HINT, true, true},
        {ItemType::REMEMBER, true, true},  {ItemType::DIAMOND, true, true},  {ItemType::GOLD_AIM, false, false},
        {ItemType::FIRE_BALL, false, false},
    };
    // Diamonds are a balance of their own and not an item count, so they are read through a
    // different call.
    auto held = [&](ItemType t) { return t == ItemType::DIAMOND ? pm->GetDiamonds() : pm->GetItemCount(t); };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        int before = held(c.type);
        ItemConfig item;
        item.type = c.type;
        // Differs from the box's 2, so a claim using the wrong record's count would show. A magnet
        // goes +0 then +2, a hint +3 then +2.
        item.count = 3;
        int called = 0;
        store->ClaimItemReward(item, "test", [&] { ++called; });
        EXPECT_EQ(called, 1) << "the callback runs whatever was granted";
        EXPECT_EQ(held(c.type), before + (c.itemGrants ? 3 : 0));

        BoxConfig box;
        box.type = c.type;
        box.count = 2;
        // Read again, because the item claim may already have added 3.
        before = held(c.type);
        store->ClaimBoxReward(box);
        EXPECT_EQ(held(c.type), before + (c.boxGrants ? 2 : 0));
    }
}

TEST_F(RewardGrantTest, SkinGrantsOwnTheSkinPutItOnAndNameTheKindInTheirEvent) {
    // The name is the ending of the tracked event: "Bird" gives ClaimSkinBird and
    // RandomGetSkinBird.
    struct Case {
        ItemType kind;
        const char* name;
    };
    const Case cases[] = {{ItemType::SKIN, "Bird"}, {ItemType::EGG_SKIN, "Egg"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One listener per kind, destroyed at the end of the pass, so the three UpdateSkin events
        // counted below belong to this kind alone.
        auto* events = ProfileEvents::Listen();
        // By id (item rewards), by record (boxes), bought with diamonds.
        int id = SkinToGrant(c.kind);
        ASSERT_GE(id, 0);
        ItemConfig item;
        item.type = c.kind;
        // For skins the id travels in extra. No callback is given here, so the claim must also
        // work with nullptr.
        item.extra = id;
        store->ClaimItemReward(item, "daily_bonus", nullptr);
        EXPECT_TRUE(pm->HasSkin(id, c.kind));
        EXPECT_EQ(pm->GetCurrentSkinId(c.kind), id);
        // Spells out the logged parameters: id 4 would give ,param:{"skinId":"4"}, with the number
        // as a quoted string.
        std::string param = ",param:{\"skinId\":\"" + std::to_string(id) + "\"}";
        EXPECT_TRUE(engine::Log::HasLineContaining(std::string("trackEvent:ClaimSkin") + c.name + param));

        id = SkinToGrant(c.kind);
        BoxConfig box;
        box.type = c.kind;
        box.count = 1;
        // A box carries the whole skin record, and the id is the one field the test fills in.
        box.skinConfig = std::make_shared<SkinConfig>();
        box.skinConfig->id = id;
        store->ClaimBoxReward(box);
        EXPECT_TRUE(pm->HasSkin(id, c.kind));
        EXPECT_EQ(pm->GetCurrentSkinId(c.kind), id);

        id = SkinToGrant(c.kind);
        // Makes sure the price of 200 can be paid. The balance is read after this, so the purchase
        // alone must lower it by 200.
        pm->AddDiamonds(300, "test", "", 0, false);
        int diamonds = pm->GetDiamonds();
        auto skin = std::make_shared<SkinConfig>();
        skin->id = id;
        store->OnRandomSkinOwned(skin, 200, c.kind);
        EXPECT_TRUE(pm->HasSkin(id, c.kind));
        EXPECT_EQ(pm->GetCurrentSkinId(c.kind), id);
        EXPECT_EQ(pm->GetDiamonds(), diamonds - 200);
        EXPECT_TRUE(engine::Log::HasLineContaining(std::string("trackEvent:RandomGetSkin") + c.name +
                                                   ",param:{\"skinId\":\"" + std::to_string(id) + "\"}"));
        // One event for each of the three ways. The diamond changes may record other names, so
        // only this one is counted.
        EXPECT_EQ(std::count(events->seen.begin(), events->seen.end(), "UpdateSkin"), 3);
        engine::GameObject::Destroy(events->gameObject());
    }
    // A wall skin ends in "Wall". A kind that is no skin, such as HINT, is still logged, with the
    // ending "None".
    store->ClaimSkin(1, ItemType::WALL_SKIN);
    EXPECT_TRUE(engine::Log::HasLineContaining("trackEvent:ClaimSkinWall,param:{\"skinId\":\"1\"}"));
    store->ClaimSkin(1, ItemType::HINT);
    EXPECT_TRUE(engine::Log::HasLineContaining("trackEvent:ClaimSkinNone,param:{\"skinId\":\"1\"}"));
}

TEST_F(RewardGrantTest, ThePopupShowsTheRewardAndGrantsWhenClosedByEitherButton) {
    // The text shows how counts are shortened: 1234 gets a separator, and 1000000 is written in
    // thousands as 1,000K. The grant still adds the full count.
    struct Case {
        const char* button;
        int count;
        const char* text;
    };
    const Case cases[] = {{"btnOk", 1234, "+1,234"}, {"btnClose", 7, "+7"}, {"btnOk", 1000000, "+1,000K"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ItemConfig item;
        item.type = ItemType::DIAMOND;
        item.count = c.count;
        item.atlas = "UI";
        item.image = "carrot";
        int diamonds = pm->GetDiamonds();
        int called = 0;
        store->PopupRewardItemDlg(item, "daily_bonus", [&] { ++called; });
        auto* popup = TopDialog<GetItemComponent>();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->lbCount->text, c.text);
        EXPECT_EQ(popup->spriteFrame(), "carrot");
        // A second passes with the popup open, so a grant made by a timer instead of the closing
        // would be noticed.
        game.RunSeconds(1);
        EXPECT_EQ(pm->GetDiamonds(), diamonds) << "granted only when the popup closes";
        ASSERT_TRUE(Press(game, c.button));
        EXPECT_EQ(pm->GetDiamonds(), diamonds + c.count);
        EXPECT_EQ(called, 1);
        EXPECT_FALSE(DialogManager::Instance()->HasDialog());
    }
}

TEST_F(RewardGrantTest, TheStoresOwnPopupsShowTheirSpriteAndGrantOnClose) {
    int diamonds = pm->GetDiamonds(), remember = pm->GetItemCount(ItemType::REMEMBER);
    int ends = 0;
    // This popup writes 1500 as "+1500" without a separator, unlike the reward popup above, which
    // writes "+1,234".
    store->ShowDiamondsDlg(1500, [&] { ++ends; });
    auto* popup = TopDialog<GetItemComponent>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->lbCount->text, "+1500");
    EXPECT_EQ(popup->spriteFrame(), "diamond");
    EXPECT_FLOAT_EQ(popup->spriteScale(), 1.f);
    ASSERT_TRUE(Press(game, "btnOk"));
    EXPECT_EQ(pm->GetDiamonds(), diamonds + 1500);

    store->ShowGetProItemDlg(ItemType::REMEMBER, 3, [&] { ++ends; });
    // Fetched again, because the first popup was closed and this is a new one.
    popup = TopDialog<GetItemComponent>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->lbCount->text, "+3");
    EXPECT_EQ(popup->spriteFrame(), "remember");
    EXPECT_FLOAT_EQ(popup->spriteScale(), 1.2f);
    // The scale has to reach the image's node and not just be stored in the popup.
    EXPECT_FLOAT_EQ(popup->imgItem->gameObject()->localScale.x, 1.2f);
    ASSERT_TRUE(Press(game, "btnClose"));
    EXPECT_EQ(pm->GetItemCount(ItemType::REMEMBER), remember + 3);
    // Both popups share the counter, so 2 means that each closing ran its callback once.
    EXPECT_EQ(ends, 2);
}

TEST_F(RewardGrantTest, RecordsGiveTheSpriteOfTheirImage) {
    ItemConfig item;
    item.atlas = "SkinsUI";
    item.image = "skin_1";
    EXPECT_NE(item.GetSprite(), nullptr);
    // An unknown frame name gives nullptr and not an error, so callers have to expect a missing
    // sprite.
    item.image = "no_such_frame";
    EXPECT_EQ(item.GetSprite(), nullptr);
    const PropConfig* hint = ConfigMan::Instance()->GetPropItemConfig(ItemType::HINT);
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->GetSprite(), Utils::GetSpriteFrame("UI", "hint"));

    struct Case {
        ItemType type;
        const char* atlas;
        const char* frame;  // "" for none
    };
    // With skin id 2 the two skin kinds build their frame names from the id, "skin_2" and
    // "toilet_2". A REMEMBER box has no sprite, so nullptr is expected.
    const Case cases[] = {{ItemType::DIAMOND, "UI", "carrot"}, {ItemType::SKIN, "SkinsUI", "skin_2"},
                          {ItemType::EGG_SKIN, "SkinsUI", "toilet_2"}, {ItemType::HINT, "UI", "hint"},
                          {ItemType::REMEMBER, "", ""}};
    for (const Case& c : cases) {
        BoxConfig box;
        box.type = c.type;
        box.skinConfig = std::make_shared<SkinConfig>();
        box.skinConfig->id = 2;
        const engine::Sprite* want = *c.frame ? Utils::GetSpriteFrame(c.atlas, c.frame) : nullptr;
        EXPECT_EQ(box.GetSprite(), want) << static_cast<int>(c.type);
        if (*c.frame) {
            // Without this check a frame missing from the atlas would make both sides null and the
            // comparison would pass.
            EXPECT_NE(want, nullptr) << c.frame;
        }
    }
}

TEST_F(RewardGrantTest, TheLuckySpinRollsInItsRangeThenSettlesOnItsValueAndClosesAfterAboutThreePointSevenSeconds) {
    struct Case {
        int multi;
        std::array<int, 2> range;
    };
    // The second value lies outside its range: it can only come from the settling.
    const Case cases[] = {{37, {20, 100}}, {500, {5, 20}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.multi);
        int ends = 0;
        auto* spin = LuckySpinComponent::CreateAndPop(c.multi, c.range, [&] { ++ends; });
        ASSERT_NE(spin, nullptr);
        // The spin destroys itself at the end, so the raw pointer must not be used then. This
        // reference turns false once the component is gone.
        engine::Ref<LuckySpinComponent> live(spin);
        std::string settled = "X" + std::to_string(c.multi);
        // Frame by frame: nine rolled values over 2.7 s, each in the range,
        // then the given value for a second, then the spin is gone.
        for (int frame = 0; frame < 225; ++frame) {
            // 225 frames reach t = 224 / 60 = 3.73 s, just past the end. The gaps of 0.02 s on
            // either side of 2.7 and 3.7 leave the frames of the change unchecked, as rounding may
            // move it by a frame.
            double t = frame / 60.0;
            if (t > 3.72) {
                EXPECT_FALSE(live) << t;
                EXPECT_EQ(ends, 1) << t;
            } else if (t < 3.68) {
                // An ASSERT, because the label is read through the reference just below.
                ASSERT_TRUE(live) << t;
                EXPECT_EQ(ends, 0) << t;
                std::string shown = live->lbMulti->text;
                if (t > 2.72) {
                    EXPECT_EQ(shown, settled) << t;
                } else if (t < 2.68) {
                    // Tests that the text begins with "X" before the rest is read as a number:
                    // "X37" gives 37.
                    ASSERT_EQ(shown.rfind("X", 0), 0u) << shown;
                    int v = std::stoi(shown.substr(1));
                    EXPECT_GE(v, c.range[0]) << t;
                    EXPECT_LE(v, c.range[1]) << t;
                }
            }
            // Stepping after the checks means that the first pass sees the spin as it was created,
            // which must already show a value in the range.
            game.RunFrames(1);
        }
        // The spin's dialog must be off the stack too, otherwise the next case would open on top
        // of it.
        EXPECT_FALSE(DialogManager::Instance()->HasDialog());
    }
}

}  // namespace
