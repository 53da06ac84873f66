// The rules taught in play: each caption once per player, at the level that
// first needs it.
#include "engine/i18n/Localization.h"
#include "engine/scene/GameObject.h"
#include "engine/storage/KeyValueStorage.h"
#include "engine/ui/UI.h"
#include "game/RuleCaption.h"
#include "game/VorpaneGameScene.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace {

// The caption a level shows when it starts, or "" for none.
std::string CaptionAtStart(GameHarness& game, int level) {
    game.PlayLevel(level);
    game.RunSeconds(0.4f);
    RuleCaption* c = game.scene()->ruleCaption;
    if (!c || !c->gameObject()->activeSelf()) return "";
    return c->lblCaption->text;
}

TEST(RuleCaptions, EachRuleIsTaughtOnceAtTheFirstLevelThatBringsIt) {
    GameHarness game;
    std::map<int, std::string> taught;
    for (int level = 1; level <= 40; ++level)
        if (auto text = CaptionAtStart(game, level); !text.empty()) taught[level] = text;
    ASSERT_EQ(taught.size(), 3u) << "draw, grass and one kind, once each";
    EXPECT_EQ(taught.begin()->first, 1);
    EXPECT_EQ(taught[1], engine::Localization::Get("rule_draw"));
    std::vector<std::string> texts;
    for (auto& [level, text] : taught) texts.push_back(text);
    EXPECT_NE(std::find(texts.begin(), texts.end(), engine::Localization::Get("rule_grass")), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), engine::Localization::Get("rule_one_kind")), texts.end());
    // Kept for the player, not for the run: a new run teaches nothing again.
    EXPECT_TRUE(RuleCaption::WasShown(RuleCaption::Rule::Draw));
    EXPECT_EQ(CaptionAtStart(game, 1), "");
}

TEST(RuleCaptions, TheDrawCaptionGoesWhenThePlayerDrawsAndARefusedLineTeachesOnce) {
    GameHarness game;
    EXPECT_NE(CaptionAtStart(game, 1), "");
    auto* s = game.scene();
    game.DrawLine({-3.2f, -0.8f}, {-1.0f, 0.2f}, 0.1f);  // across the wolf: refused
    EXPECT_EQ(s->ruleCaption->lblCaption->text, engine::Localization::Get("rule_refused"));
    game.RunSeconds(RuleCaption::kRefusedSeconds + RuleCaption::kFadeSeconds + 0.1f);
    EXPECT_FALSE(s->ruleCaption->gameObject()->activeSelf());
    game.DrawLine({-3.2f, -0.8f}, {-1.0f, 0.2f}, 0.1f);
    game.RunSeconds(0.1f);
    EXPECT_FALSE(s->ruleCaption->gameObject()->activeSelf()) << "taught once";
    EXPECT_NE(engine::KeyValueStorage::Get().GetString(RuleCaption::kStorageKey).find("rule_refused"),
              std::string::npos);
}

}  // namespace
