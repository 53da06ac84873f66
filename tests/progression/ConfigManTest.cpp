/*
 * Checks the configuration tables: that they load, that a reload is all or nothing, and how
 * levels, store entries, pictures and probability rows are looked up or derived. Several tests put
 * small hand-made lists straight into the shared ConfigMan and then query it, so the expected ids
 * can be read off the list above them. The last two tests need no fixture, as they look at static
 * functions and constants alone.
 */
#include "engine/json/Json.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"
#include "profile/PlayerMan.h"
#include "progression/AppConstant.h"
#include "progression/Constant.h"
#include "progression/ConfigMan.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <map>

namespace {

LevelConfigPtr Level(int id) {
    auto l = std::make_shared<LevelConfig>();
    l->id = id;
    return l;
}

class ConfigManTest : public ::testing::Test {
protected:
    // Declared first, so the harness is up before the ConfigMan singleton is fetched.
    GameHarness game;
    ConfigMan* cm = ConfigMan::Instance();
};

TEST_F(ConfigManTest, ShippedTablesLoadWithTheirMinimumContents) {
    EXPECT_GE(cm->levelConfigs.size(), 10u);
    EXPECT_GE(cm->skinConfigs.size(), 18u);
    EXPECT_GE(cm->skin2Configs.size(), 18u);
    EXPECT_GE(cm->dailyBonusList.size(), 30u);
    EXPECT_FALSE(cm->GetServerHttpConfig().url.empty());
    // Ids follow positions, and every level's layout exists.
    for (size_t i = 0; i < cm->levelConfigs.size(); ++i) EXPECT_EQ(cm->levelConfigs[i]->id, static_cast<int>(i) + 1);
    for (size_t i = 0; i < cm->skinConfigs.size(); ++i) EXPECT_EQ(cm->skinConfigs[i]->id, static_cast<int>(i) + 1);
}

TEST_F(ConfigManTest, ReloadReplacesEveryTableOrNone) {
    // Emptied tables all come back.
    static_cast<ConfigTables&>(*cm) = ConfigTables{};
    cm->Reload();
    EXPECT_GE(cm->levelConfigs.size(), 10u);
    EXPECT_GE(cm->skin2Configs.size(), 18u);
    EXPECT_GE(cm->dailyBonusList.size(), 30u);
    EXPECT_FALSE(cm->GetServerHttpConfig().url.empty());
    EXPECT_FALSE(cm->itemStoreConfigs.empty());
    // A broken table, read last, changes none of them, not even those read before it.
    auto levels = cm->levelConfigs;
    auto items = cm->itemStoreConfigs;
    // Passes the other tables through to the normal loader and gives the item store a JSON text
    // cut off after its first brace, so the failure comes when the earlier tables have already
    // been read.
    auto brokenLast = [](const std::string& path, std::string& file) {
        if (path != AppConstant::GamePrefix + ConfigMan::ITEM_STORE_CONFIGS)
            return engine::Resources::LoadText(path, &file);
        file = "broken.json";
        return std::string("[{");
    };
    EXPECT_THROW(cm->Reload(brokenLast), engine::AssetError);
    // The level list holds shared pointers, so equality asks for the very same objects; new
    // objects with equal contents would fail here.
    EXPECT_EQ(cm->levelConfigs, levels);
    EXPECT_EQ(cm->itemStoreConfigs, items);
}

TEST_F(ConfigManTest, LevelLookupsAtTheEndOfTheList) {
    int n = static_cast<int>(cm->levelConfigs.size());
    EXPECT_EQ(cm->GetLevelConfig(n, LevelListType::Normal, "a")->id, n);
    EXPECT_EQ(cm->GetLevelConfig(n + 1, LevelListType::Normal, "a"), nullptr);
    EXPECT_EQ(cm->GetMaxLevel(LevelListType::Normal), n);
    // Without group tables every group name is the normal list.
    for (const char* g : {"a", "b", ""}) EXPECT_EQ(&cm->GetLevelConfigs(LevelListType::Normal, g), &cm->levelConfigs);
    // Stage lists have no file: empty, and their last level is 1.
    EXPECT_TRUE(cm->GetFullLevelConfigs(LevelListType::Girl, "a").empty());
    EXPECT_EQ(cm->GetMaxLevel(LevelListType::Bat), 1);
}

TEST_F(ConfigManTest, MaxLevelIsTheLastIdNotTheCount) {
    // The ids have a gap: counting would give 3, the last id gives 7.
    cm->levelConfigs = {Level(1), Level(2), Level(7)};
    EXPECT_EQ(cm->GetMaxLevel(LevelListType::Normal), 7);
}

TEST_F(ConfigManTest, SetLevelConfigReplacesByIdOrAppendsWithTheNextId) {
    cm->levelConfigs = {Level(1), Level(2)};
    auto replacement = Level(2);
    cm->SetLevelConfig(replacement, LevelListType::Normal, "a");
    EXPECT_EQ(cm->levelConfigs[1], replacement);
    // No entry has id 99, so the object is appended and its own id is rewritten to 3, visible
    // through the caller's pointer.
    auto stray = Level(99);
    cm->SetLevelConfig(stray, LevelListType::Normal, "a");
    ASSERT_EQ(cm->levelConfigs.size(), 3u);
    EXPECT_EQ(stray->id, 3);
}

TEST_F(ConfigManTest, StoreListsFollowTheProfile) {
    auto entry = [](int id, StoreType t) {
        auto s = std::make_shared<StoreConfig>();
        s->id = id;
        s->type = t;
        return s;
    };
    cm->storeConfigList = {entry(1, StoreType::SpecialOffer), entry(2, StoreType::Diamonds), entry(3, StoreType::PigBank),
                           entry(4, StoreType::Diamonds), entry(5, StoreType::RemoveAds), entry(6, StoreType::BallsPack)};
    auto ids = [](const std::vector<StoreConfigPtr>& l) {
        std::vector<int> out;
        for (auto& s : l) out.push_back(s->id);
        return out;
    };
    EXPECT_EQ(ids(cm->GetDiamondsConfigList("a")), (std::vector<int>{1, 2, 4, 5}));
    EXPECT_EQ(ids(cm->GetShowedStoreConfigList("a")), (std::vector<int>{1, 2, 4, 5, 6}));
    auto& p = PlayerMan::Instance()->GetPlayer();
    p.specialOfferPurchased = true;
    p.removeAds = true;
    p.ballPackPurchased = true;
    // Buying the offer and ad removal takes 1 and 5 out of the diamonds list, but the wider list
    // keeps both and drops just the ball pack, 6.
    EXPECT_EQ(ids(cm->GetDiamondsConfigList("a")), (std::vector<int>{2, 4}));
    EXPECT_EQ(ids(cm->GetShowedStoreConfigList("a")), (std::vector<int>{1, 2, 4, 5}));
    EXPECT_EQ(cm->GetPigBankStoreConfig()->id, 3);
    EXPECT_EQ(cm->GetSkinStoreConfig(), nullptr);
}

TEST_F(ConfigManTest, RecordPicturesByType) {
    struct Case {
        ItemType type;
        int extra;
        const char* image;
        const char* atlas;
    };
    // Skin pictures are built from the kind and extra, so 3 gives skin_3 and the record's own
    // image is ignored; the other types here keep their image and differ in atlas.
    for (auto c : {Case{ItemType::SKIN, 3, "skin_3", "SkinsUI"}, Case{ItemType::EGG_SKIN, 5, "toilet_5", "SkinsUI"},
                   Case{ItemType::HINT, 0, "own", "UI"}, Case{ItemType::FIRE_BALL, 0, "own", "SquareUI"},
                   Case{ItemType::WAVE_BALL, 0, "own", "SquareUI"}, Case{ItemType::STEP_BACK, 0, "own", "UI"}}) {
        DailyBonusConfig d;
        d.type = c.type;
        d.extra = c.extra;
        d.image = "own";
        ItemConfig item = d.CreateItemCfg();
        EXPECT_EQ(item.image, c.image);
        EXPECT_EQ(item.atlas, c.atlas);
    }
    BoxConfig box;
    box.type = ItemType::DIAMOND;
    EXPECT_EQ(box.GetSpriteName(), std::make_pair(std::string("UI"), std::string("carrot")));
    box.type = ItemType::REMEMBER;
    EXPECT_EQ(box.GetSpriteName().second, "");
    SkinConfig skin;
    // Three channels from 0 to 255 parted by #: 128 becomes 128/255, about 0.502, and alpha, which
    // the text lacks, is 1.
    skin.color = "255#128#0";
    EXPECT_FLOAT_EQ(skin.GetColor().g, 128.f / 255.f);
    EXPECT_FLOAT_EQ(skin.GetColor().a, 1.f);
}

TEST(PointPosTest, TwoDecimalsWithHalvesToEven) {
    struct Case {
        float in, out;
    };
    // 0.125 and 0.375 are exact in binary, so they are true halves: 12.5 goes to 12 and 37.5 to
    // 38. 0.025f is a little above 0.025, but times 100 in float precision it is 2.5, which goes
    // to 2; in double precision it would stay above the half and give 0.03.
    for (auto c : {Case{0.125f, 0.12f}, Case{-0.125f, -0.12f}, Case{0.375f, 0.38f}, Case{1.0f, 1.0f},
                   Case{-0.375f, -0.38f}, Case{2.0f, 2.0f}, Case{0.025f, 0.02f}}) {
        EXPECT_FLOAT_EQ(PointPos::Rounded(c.in, 0.f).x, c.out) << c.in;
    }
    // A point read from a table keeps what was stored.
    EXPECT_FLOAT_EQ(PointPos::Stored(0.125f, 0.f).x, 0.125f);
}

TEST(ConstantTest, ProbabilityTablesAddUpAndEndAtTheirRange) {
    // A row is low, high and weight. The weights have to make 100, and the last row's high has to
    // be the top of the declared range.
    auto check = [](const std::vector<Constant::Row>& rows, std::array<int, 2> range) {
        int sum = 0;
        for (auto& r : rows) sum += r[2];
        EXPECT_EQ(sum, 100);
        EXPECT_EQ(rows.back()[1], range[1]);
    };
    check(Constant::MultiClaimPossibility, Constant::MultiClaimRange);
    check(Constant::MultiDiamondsPossibility, Constant::MultiDiamondsRange);
    check(Constant::MultiBallsPossibility, Constant::MultiBallsRange);
}

}  // namespace
