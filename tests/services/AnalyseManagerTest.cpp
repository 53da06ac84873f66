/*
 * Drives the event tracker and reads back what it left behind, in two places: the log history and
 * the analytics file, which holds one JSON record per line. Each test gets its own temporary data
 * folder, so the number and order of records can be checked exactly. Scenes are unloaded and the
 * log cleared before a test starts, because the log checks search the whole history.
 */
#include "engine/json/Json.h"
#include "engine/log/Log.h"
#include "engine/scene/Scene.h"
#include "services/AnalyseManager.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace {

class AnalyseManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::SceneManager::Get().UnloadAll();
        engine::Log::ClearHistory();
    }
    void TearDown() override { engine::SceneManager::Get().UnloadAll(); }
    // Every record of the analytics file, in order.
    std::vector<engine::Json> Records() const {
        std::vector<engine::Json> out;
        std::istringstream in(folder.Read("analytics.jsonl"));
        for (std::string line; std::getline(in, line);) out.push_back(engine::Json::parse(line));
        return out;
    }
    TempDataFolder folder;
};

TEST_F(AnalyseManagerTest, ValuesBecomeAJsonObjectInInsertionOrder) {
    // A repeated key keeps one entry with the later value, and quotes and line breaks are escaped.
    // In the raw strings \n is a backslash and an n, as the output must have it.
    const std::vector<std::pair<TrackValues, std::string>> cases = {
        {{}, "{}"},
        {{{"name", "Pass"}, {"game", "Vorpane"}}, R"({"name":"Pass","game":"Vorpane"})"},
        {{{"region", "GB"}, {"name", "x"}, {"model", "m"}, {"language", "English"}},
         R"({"region":"GB","name":"x","model":"m","language":"English"})"},
        {{{"id", "1"}, {"id", "2"}}, R"({"id":"2"})"},
        {{{"msg", "say \"hi\"\n"}}, R"({"msg":"say \"hi\"\n"})"},
    };
    for (const auto& [values, json] : cases) EXPECT_EQ(AnalyseManager::ToJson(values), json);
}

TEST_F(AnalyseManagerTest, EventsAreLoggedAndRecordedInTheAnalyticsFile) {
    auto* am = AnalyseManager::Instance();
    am->TrackEvent("WatchISSourceStart", {{"name", "Pass"}, {"game", "Vorpane"}});
    // Leaving the values out still gives an empty object, in the log and in the record.
    am->TrackEvent("CrossShowed");

    EXPECT_TRUE(engine::Log::HasLineContaining(R"(trackEvent:WatchISSourceStart,param:{"name":"Pass","game":"Vorpane"})"));
    EXPECT_TRUE(engine::Log::HasLineContaining("trackEvent:CrossShowed,param:{}"));
    auto records = Records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0]["type"], "event");
    EXPECT_EQ(records[0]["name"], "WatchISSourceStart");
    EXPECT_EQ(records[0]["values"].dump(), R"({"name":"Pass","game":"Vorpane"})");
    EXPECT_TRUE(records[0]["ts"].is_number_integer());
    EXPECT_EQ(records[1]["name"], "CrossShowed");
    EXPECT_EQ(records[1]["values"].dump(), "{}");
}

TEST_F(AnalyseManagerTest, LoginAndTrackedValuesReachTheNativeLayer) {
    auto* am = AnalyseManager::Instance();
    am->TrackLoginEvent();
    am->SetTrackValue("Scene", "LoadingScene");
    // The second value for the same key adds a third record and does not overwrite the one before.
    am->SetValue("Scene", "GameScene7");
    auto records = Records();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0]["type"], "login");
    EXPECT_EQ(records[1]["type"], "value");
    EXPECT_EQ(records[1]["key"], "Scene");
    EXPECT_EQ(records[1]["value"], "LoadingScene");
    EXPECT_EQ(records[2]["value"], "GameScene7");
}

}  // namespace
