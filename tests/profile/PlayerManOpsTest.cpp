/*
 * Runs PlayerMan's operations on a started profile and checks three effects of each: the record in
 * memory, the text in storage and the events sent. EventLog listens to the dispatcher and decodes
 * the stored profile while an event is being delivered, which shows whether an operation writes
 * before or after it announces. The large table test resets the profile for each case, so cases
 * don't depend on one another. The smaller tests cover balances, defaults, test groups, day
 * counting and logging.
 */
#include "core/TTEventDispatcher.h"
#include "engine/scene/GameObject.h"
#include "profile/DiamondsUpdate.h"
#include "profile/PlayerInfoCodec.h"
#include "profile/ProfileTestEnv.h"
#include "progression/Constant.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Hears every profile event and notes what storage held at that moment.
class EventLog : public engine::Component {
public:
    // storedThen is decoded from storage during delivery, not copied from memory. diamonds and
    // delta stay 0 for events that carry no DiamondsUpdate.
    struct Heard {
        std::string name;
        PlayerInfo storedThen;
        int diamonds = 0, delta = 0;
    };
    std::vector<Heard> heard;
    void OnEvent(const TTEvent& e) {
        Heard h{e.eventType, PlayerInfoCodec::Read(engine::KeyValueStorage::Get().GetString(PlayerStore::kKey)).player};
        // The cast gives null when the event has other data or none, so one handler can serve all
        // the events.
        if (auto* d = dynamic_cast<DiamondsUpdate*>(e.data.get())) {
            h.diamonds = d->diamonds;
            h.delta = d->delta;
        }
        heard.push_back(std::move(h));
    }
    // An event name missing from this list goes unheard, and the comparison with a case's expected
    // events could not notice it. New profile events have to be added here.
    void Listen() {
        for (const char* name : {Constant::UpdateDiamonds, Constant::UpdateItem, Constant::UpdateSkin,
                                 Constant::RemoveAds, Constant::SpecialOffer, Constant::UpdateDarkMode,
                                 Constant::UpdatePigBank, Constant::UpdateVIP, Constant::UpdatePackPurchase})
            TTEventDispatcher::Instance()->AddEventListener(name, TTListenerSelector::Make(this, &EventLog::OnEvent));
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (auto& h : heard) out.push_back(h.name);
        return out;
    }
};

class PlayerManOps : public ::testing::Test {
protected:
    // The listener is added last, so events sent while the profile starts are not recorded.
    void SetUp() override {
        pm = env.Start();
        pm->FlushToStorage();  // something stored, so "no write" can be seen
        events = engine::GameObject::Create("events")->AddComponent<EventLog>();
        events->Listen();
    }
    // Decodes the stored text anew at each call, so it shows what was written and not what pm
    // holds in memory.
    PlayerInfo Stored() { return PlayerInfoCodec::Read(env.Stored()).player; }
    ProfileTestEnv env;
    PlayerMan* pm = nullptr;
    EventLog* events = nullptr;
};

// One operation each: what it changes, whether it writes and what it sends.
TEST_F(PlayerManOps, EachOperationWritesAndAnnouncesAsItsRuleSays) {
    // setup may be null when the default profile will do. after is applied to the record in memory
    // and also to the copies decoded during events. events lists the expected names in order.
    struct Case {
        std::string name;
        std::function<void(PlayerMan&)> setup;
        std::function<void(PlayerMan&)> act;
        std::function<bool(const PlayerInfo&)> after;
        bool writes;
        std::vector<std::string> events;
    };
    using P = PlayerMan&;
    using I = const PlayerInfo&;
    // Operations that change nothing must neither write nor announce: SetLevel(5) at level 7
    // leaves 7, and setting a stage to 1 creates no entry because an absent stage already reads as
    // 1. Using an item that is at 0 or was never held returns false and makes no entry either.
    // Keys and times are worked out: Wasp with level 12 becomes 40012, and a skin's loan ends
    // 43'200'000 ms, or 12 hours, after the fixed start time.
    const std::vector<Case> cases = {
        {"SetLevel lower", [](P m) { m.ForceSetLevel(7); }, [](P m) { m.SetLevel(5); }, [](I p) { return p.level == 7; }, false, {}},
        {"SetLevel higher", nullptr, [](P m) { m.SetLevel(5); }, [](I p) { return p.level == 5; }, true, {}},
        {"ForceSetLevel lower", [](P m) { m.ForceSetLevel(7); }, [](P m) { m.ForceSetLevel(5); }, [](I p) { return p.level == 5; }, true, {}},
        {"SetStageLevel lower", [](P m) { m.SetStageLevel(LevelListType::Girl, 4); },
         [](P m) { m.SetStageLevel(LevelListType::Girl, 3); }, [](I p) { return p.stageLevelMap->at(LevelListType::Girl) == 4; }, false, {}},
        {"SetStageLevel first", nullptr, [](P m) { m.SetStageLevel(LevelListType::Bat, 2); },
         [](I p) { return p.stageLevelMap->at(LevelListType::Bat) == 2; }, true, {}},
        {"SetStageLevel to 1", nullptr, [](P m) { m.SetStageLevel(LevelListType::Bat, 1); },
         [](I p) { return p.stageLevelMap->empty(); }, false, {}},
        {"UpdateStarCount worse", [](P m) { m.UpdateStarCount(3, 2); }, [](P m) { m.UpdateStarCount(3, 1); },
         [](I p) { return p.starCountMap->at(3) == 2; }, false, {}},
        {"UpdateStageStarCount better", nullptr, [](P m) { m.UpdateStageStarCount(LevelListType::Stone, 3, 2); },
         [](I p) { return p.stageLevelStarMap->at(LevelListType::Stone).at(3) == 2; }, true, {}},
        {"UseItem last hint", nullptr, [](P m) { EXPECT_TRUE(m.UseItem(ItemType::HINT)); },
         [](I p) { return p.itemMap->at(ItemType::HINT) == 0; }, true, {"UpdateItem"}},
        {"UseItem none left", [](P m) { m.SetItem(ItemType::HINT, 0); }, [](P m) { EXPECT_FALSE(m.UseItem(ItemType::HINT)); },
         [](I p) { return p.itemMap->at(ItemType::HINT) == 0; }, false, {}},
        {"UseItem never held", nullptr, [](P m) { EXPECT_FALSE(m.UseItem(ItemType::MAGNET)); },
         [](I p) { return !p.itemMap->count(ItemType::MAGNET); }, false, {}},
        {"AddItem new kind", nullptr, [](P m) { m.AddItem(ItemType::MAGNET, 3); },
         [](I p) { return p.itemMap->at(ItemType::MAGNET) == 3; }, true, {"UpdateItem"}},
        {"SetItem", nullptr, [](P m) { m.SetItem(ItemType::REMEMBER, 9); },
         [](I p) { return p.itemMap->at(ItemType::REMEMBER) == 9; }, true, {"UpdateItem"}},
        {"SetItemUse on a stage", nullptr, [](P m) { m.SetItemUse(ItemType::HINT, LevelListType::Wasp, 12); },
         [](I p) { return p.itemUseDict->at(ItemType::HINT).at(40012); }, true, {}},
        {"SetCurrentSkinId same", nullptr, [](P m) { m.SetCurrentSkinId(1, ItemType::SKIN, true); },
         [](I p) { return p.currentSkinMap->at(ItemType::SKIN) == 1; }, false, {}},
        {"SetCurrentSkinId notify", nullptr, [](P m) { m.SetCurrentSkinId(4, ItemType::EGG_SKIN, true); },
         [](I p) { return p.currentSkinMap->at(ItemType::EGG_SKIN) == 4; }, true, {"UpdateSkin"}},
        {"SetCurrentSkinId quiet", nullptr, [](P m) { m.SetCurrentSkinId(4, ItemType::SKIN, false); },
         [](I p) { return p.currentSkinMap->at(ItemType::SKIN) == 4; }, true, {}},
        {"RemoveClaimedSkin", nullptr, [](P m) { m.RemoveClaimedSkin(1, ItemType::WALL_SKIN); },
         [](I p) { return !p.allSkinMap->at(ItemType::WALL_SKIN).at(1); }, true, {}},
        {"AddRandomSkinCount egg", nullptr, [](P m) { m.AddRandomSkinCount(ItemType::EGG_SKIN); },
         [](I p) { return p.randomSkin2Count == 1 && p.randomSkinCount == 0; }, true, {}},
        {"SetRemoveAds", nullptr, [](P m) { m.SetRemoveAds(); }, [](I p) { return p.removeAds; }, true, {"RemoveAds"}},
        {"SetSpecialOfferPurchased", nullptr, [](P m) { m.SetSpecialOfferPurchased(); },
         [](I p) { return p.specialOfferPurchased; }, true, {"SpecialOffer"}},
        {"SetDarkMode", nullptr, [](P m) { m.SetDarkMode(true); }, [](I p) { return p.darkMode; }, true, {"UpdateDarkMode"}},
        {"SetBallPackPurchased", nullptr, [](P m) { m.SetBallPackPurchased(); },
         [](I p) { return p.ballPackPurchased; }, true, {"UpdatePackPurchase"}},
        {"SetPropPackPurchased", nullptr, [](P m) { m.SetPropPackPurchased(); },
         [](I p) { return p.propPackPurchased; }, true, {"UpdatePackPurchase"}},
        {"SetVIP", nullptr, [](P m) { m.SetVIP(true); }, [](I p) { return p.isVIP && p.hasBeenVIP; }, true, {"UpdateVIP"}},
        {"ResetPigBankCount", [](P m) { m.player.pigBankCount = 40; }, [](P m) { m.ResetPigBankCount(); },
         [](I p) { return p.pigBankCount == 0; }, true, {"UpdatePigBank"}},
        {"SetPlayedChallenge again", [](P m) { m.SetPlayedChallenge(77); }, [](P m) { m.SetPlayedChallenge(77); },
         [](I p) { return p.playedChallengeList == std::vector<int32_t>{77}; }, false, {}},
        {"SetLiked", nullptr, [](P m) { m.SetLiked(8); }, [](I p) { return p.likedMap->at(8); }, true, {}},
        {"SetLastClaimDailyBonusId", nullptr, [](P m) { m.SetLastClaimDailyBonusId(3); },
         [](I p) { return p.lastClaimDailyBonusId == 3 && p.lastClaimDailyBonusTime == ProfileTestEnv::kStart; }, true, {}},
        {"SetSkinTime", nullptr, [](P m) { m.SetSkinTime(ItemType::SKIN, 5); },
         [](I p) { return p.skinTimeMap->at(ItemType::SKIN).at(5) == ProfileTestEnv::kStart + 43'200'000; }, true, {}},
        {"AddRewardedAdCount", nullptr, [](P m) { m.AddRewardedAdCount(); }, [](I p) { return p.rewardedAdCount == 1; }, true, {}},
    };
    // The grants that announce before writing; every other event comes after the write.
    const std::vector<std::string> early = {"UpdatePackPurchase", "UpdateVIP", "UpdatePigBank"};

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Storage and memory are both reset, so neither can carry over a value from the case
        // before.
        engine::KeyValueStorage::Get().DeleteKey(PlayerStore::kKey);
        pm->player = PlayerInfo::CreateDefault(ProfileTestEnv::kStart);
        if (c.setup) c.setup(*pm);
        // Brings storage level with memory after setup. The pig bank case needs this, as its setup
        // assigns the field directly and nothing else would store the 40.
        pm->FlushToStorage();
        std::string before = env.Stored();
        // Drops the events that setup caused, so that only those of act are compared.
        events->heard.clear();

        c.act(*pm);

        EXPECT_TRUE(c.after(pm->player)) << "in memory";
        // A write is recognised by changed text, so each case marked as writing has to alter the
        // profile.
        EXPECT_EQ(env.Stored() != before, c.writes);
        if (c.writes) {
            // An operation stores the whole profile, not just the field it changed.
            EXPECT_EQ(env.Stored(), PlayerInfoCodec::Write(pm->player));
        }
        EXPECT_EQ(events->Names(), c.events);
        for (const auto& h : events->heard) {
            bool isEarly = std::find(early.begin(), early.end(), h.name) != early.end();
            // The case's own check tells whether storage had the change yet. For the last hint,
            // UpdateItem arrives with 0 already stored, so after holds; for SetVIP, UpdateVIP
            // arrives while storage still has isVIP false, so it must not.
            EXPECT_EQ(c.after(h.storedThen), !isEarly) << h.name << " stored when dispatched";
        }
    }
}

TEST_F(PlayerManOps, DiamondsCarryTheBalanceAndTheChangeAndHaveNoFloor) {
    pm->AddDiamonds(50, "pass", "none", 0, false);
    // From 50 this goes to 50 - 200 = -150. The event must carry the full -200, not a change cut
    // off at zero.
    pm->AddDiamonds(-200, "item", "hint", 1, true);
    ASSERT_EQ(events->heard.size(), 2u);
    EXPECT_EQ(events->heard[0].diamonds, 50);
    EXPECT_EQ(events->heard[0].delta, 50);
    // The balance is in storage by the time its event is delivered.
    EXPECT_EQ(events->heard[0].storedThen.diamonds, 50);
    EXPECT_EQ(events->heard[1].diamonds, -150);
    EXPECT_EQ(events->heard[1].delta, -200);
    EXPECT_EQ(Stored().diamonds, -150);
}

TEST_F(PlayerManOps, ReadingsOfAbsentEntriesHaveTheirDefaults) {
    EXPECT_EQ(pm->GetStageLevel(LevelListType::Hidding), 1);
    EXPECT_FALSE(pm->IsStageUnlocked(LevelListType::Girl));
    EXPECT_EQ(pm->GetLevelStarCount(9), 0);
    EXPECT_EQ(pm->GetItemCount(ItemType::SHIELD), 0);
    EXPECT_FALSE(pm->HasSkin(2, ItemType::SKIN));
    EXPECT_TRUE(pm->HasSkin(1, ItemType::EGG_SKIN));
    EXPECT_EQ(pm->GetTrySkinId(ItemType::WALL_SKIN), 0);
    // On the Normal list the key is the level itself, so level 1 finds the entry 1 that a new
    // profile has for HINT. The same level on the Girl list has another key and is not found.
    EXPECT_TRUE(pm->IsItemUse(ItemType::HINT, LevelListType::Normal, 1));
    EXPECT_FALSE(pm->IsItemUse(ItemType::HINT, LevelListType::Girl, 1));
    // The name is made from the player id when none is set, so HasPlayerName stays false although
    // GetPlayerName returns text.
    EXPECT_EQ(pm->GetPlayerName(), "User_0");
    EXPECT_FALSE(pm->HasPlayerName());
    pm->UpdatePlayerId(31);
    EXPECT_EQ(pm->GetPlayerName(), "User_31");

    // Reading a stage's stars or a kind's loan times makes the empty map, unwritten.
    std::string before = env.Stored();
    // These getters change the record in memory: the inner map is created but nothing is stored
    // until some later write.
    EXPECT_EQ(pm->GetStageLevelStarCount(LevelListType::Water, 2), 0);
    EXPECT_EQ(pm->GetSkinTime(ItemType::EGG_SKIN, 3), 0);
    EXPECT_TRUE(pm->player.stageLevelStarMap->at(LevelListType::Water).empty());
    EXPECT_TRUE(pm->player.skinTimeMap->at(ItemType::EGG_SKIN).empty());
    EXPECT_EQ(env.Stored(), before);
}

TEST_F(PlayerManOps, GroupsDefaultToAAndAreTrackedWhenSet) {
    EXPECT_EQ(pm->GetGroup(ABTestType::Level), "a");
    // GetRealGroup tells an unset group from a set one, which GetGroup hides by answering "a" for
    // both.
    EXPECT_EQ(pm->GetRealGroup(ABTestType::Level), "");
    std::string before = env.Stored();
    // An empty name is ignored altogether, with no write and no tracking event.
    pm->SetGroup(ABTestType::Level, "");
    EXPECT_EQ(env.Stored(), before);
    EXPECT_FALSE(engine::Log::HasLineContaining("trackEvent:AB"));

    pm->SetGroup(ABTestType::Level, "b");
    pm->SetGroup(ABTestType::ManRange, "c");
    pm->SetGroup(ABTestType::PurchaseSkin2, "d");
    EXPECT_TRUE(engine::Log::HasLineContaining("trackEvent:ABLevel,param:{\"group\":\"b\"}"));
    EXPECT_TRUE(engine::Log::HasLineContaining("trackEvent:ABManRange,param:{\"group\":\"c\"}"));
    // The tracked name is not simply "AB" plus the enumerator: PurchaseSkin2 is reported as
    // ABNonePurchaseSkin2.
    EXPECT_TRUE(engine::Log::HasLineContaining("trackEvent:ABNonePurchaseSkin2,param:{\"group\":\"d\"}"));
    EXPECT_EQ(pm->GetLevelGroup(), "b");
    // The groups are stored under the enumerators' numbers, here 1, 2 and 12.
    EXPECT_NE(env.Stored().find("\"abTest\":{\"1\":\"b\",\"2\":\"c\",\"12\":\"d\"}"), std::string::npos);
}

TEST_F(PlayerManOps, TheRegisterDayCountsFromOneAndTurnsWithTheDay) {
    const int64_t day = 86'400'000;
    // The integer division rounds down to the start of the day containing kStart, and adding day -
    // 1 gives its last millisecond.
    pm->player.createDt = (ProfileTestEnv::kStart / day) * day + day - 1;  // the last moment of a day
    engine::Clock::SetFixed(pm->player.createDt);
    EXPECT_EQ(pm->GetRegisterDay(), 1);
    // One millisecond crosses into the next day, so the count is 2 although almost no time has
    // passed. Three more days make it 5.
    engine::Clock::Advance(1);
    EXPECT_EQ(pm->GetRegisterDay(), 2);
    engine::Clock::Advance(day * 3);
    EXPECT_EQ(pm->GetRegisterDay(), 5);
}

TEST_F(PlayerManOps, ALoginTokenNeverReachesTheLog) {
    pm->UpdatePlayerName("Cy", "cy@example.org", "fb-9", "tok-LOGSAFE-1");
    // Shows that the call did write a log line; without that, the absence of the token below would
    // prove little.
    EXPECT_TRUE(engine::Log::HasLineContaining("UpdatePlayerName:Cy"));
    EXPECT_FALSE(engine::Log::HasLineContaining("tok-LOGSAFE-1"));
}

}  // namespace
