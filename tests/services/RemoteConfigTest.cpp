/*
 * Writes remote_config.json, has the analytics SDK load it, and checks what RemoteConfigManager
 * serves from it; the last test reads back the events the SDK records. The file has to be in place
 * before Initialize or RefreshRemoteConfigs is called. Update notices reach the game's callback
 * only from the manager's Init until the scenes are unloaded. Config and event log both live in
 * the fixture's temporary folder, so tests don't see each other's files.
 */
#include "engine/analytics/AnalyticsSdk.h"
#include "engine/json/Json.h"
#include "engine/log/Log.h"
#include "engine/scene/Scene.h"
#include "services/RemoteConfigManager.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

class RemoteConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::SceneManager::Get().UnloadAll();
        engine::Log::ClearHistory();
    }
    void TearDown() override { engine::SceneManager::Get().UnloadAll(); }
    TempDataFolder folder;
};

TEST_F(RemoteConfigTest, MissingOrMalformedFileMeansNotReady) {
    auto* rc = RemoteConfigManager::Instance();
    engine::AnalyticsSdk::Get().Initialize();
    EXPECT_FALSE(rc->IsRemoteConfigReady());

    // A cut-off object, an array, a bare string and an empty file. The array and the string are
    // valid JSON, but only an object counts as a config.
    for (const char* text : {"{\"lv\": \"2\"", "[1, 2]", "\"lv\"", ""}) {
        // Cleared each round, so the line checked below must come from this text and not the one
        // before.
        engine::Log::ClearHistory();
        folder.Write("remote_config.json", text);
        engine::AnalyticsSdk::Get().Initialize();
        EXPECT_FALSE(rc->IsRemoteConfigReady()) << text;
        EXPECT_TRUE(engine::Log::HasLineContaining("remote config: not ready")) << text;
        // A key without a value gives nullopt rather than an empty string, and the lookup is
        // logged all the same.
        EXPECT_EQ(rc->GetRemoteConfig("lv"), std::nullopt);
        EXPECT_TRUE(engine::Log::HasLineContaining("remote config key:lv,value:"));
    }
}

TEST_F(RemoteConfigTest, ValuesAreServedAsText) {
    folder.Write("remote_config.json", R"({"lv": "2", "count": 3, "rate": 1.5, "on": true, "list": [1, 2]})");
    engine::AnalyticsSdk::Get().Initialize();
    auto* rc = RemoteConfigManager::Instance();
    ASSERT_TRUE(rc->IsRemoteConfigReady());
    EXPECT_EQ(rc->GetRemoteConfig("lv"), "2");
    EXPECT_TRUE(engine::Log::HasLineContaining("remote config key:lv,value:2"));
    EXPECT_EQ(rc->GetRemoteConfig("count"), "3");
    EXPECT_EQ(rc->GetRemoteConfig("rate"), "1.5");
    EXPECT_EQ(rc->GetRemoteConfig("on"), "true");
    // Strings are served without their quotes, other values as compact JSON, so the space in [1,
    // 2] is gone.
    EXPECT_EQ(rc->GetRemoteConfig("list"), "[1,2]");
    EXPECT_EQ(rc->GetRemoteConfig("absent"), std::nullopt);
}

TEST_F(RemoteConfigTest, UpdateNoticeRunsTheCallbackOnlyOnceSubscribed) {
    auto* rc = RemoteConfigManager::Instance();
    int runs = 0;
    rc->SetRemoteConfigReceivedCallback([&] { ++runs; });
    folder.Write("remote_config.json", R"({"lv": "1"})");
    engine::AnalyticsSdk::Get().RefreshRemoteConfigs();
    EXPECT_EQ(runs, 0) << "Init was not called: the notice does not reach the game";

    rc->Init();
    // If this call subscribed again, the single refresh below would raise runs to 2.
    rc->Init();  // subscribes once
    engine::AnalyticsSdk::Get().RefreshRemoteConfigs();
    EXPECT_EQ(runs, 1);
    folder.Write("remote_config.json", "{oops");
    engine::AnalyticsSdk::Get().RefreshRemoteConfigs();
    EXPECT_EQ(runs, 1) << "no values, no notice";

    // rc must not be used past this line.
    engine::SceneManager::Get().UnloadAll();  // the manager goes; its subscription with it
    folder.Write("remote_config.json", R"({"lv": "3"})");
    engine::AnalyticsSdk::Get().RefreshRemoteConfigs();
    EXPECT_EQ(runs, 1);
}

TEST_F(RemoteConfigTest, DesignAndAdEventsAreRecorded) {
    auto& sdk = engine::AnalyticsSdk::Get();
    sdk.SetBuild("0.1.0");
    sdk.AddDesignEvent("RewardedNoAdDouble:NoAdReady");
    sdk.AddAdEvent(engine::AdAction::FailedShow, engine::AdType::RewardedVideo, "Max", "Default");
    std::istringstream in(folder.Read("analytics.jsonl"));
    std::vector<engine::Json> records;
    for (std::string line; std::getline(in, line);) records.push_back(engine::Json::parse(line));
    // Stops the test here on a wrong count, since the checks below index both records.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0]["type"], "design");
    EXPECT_EQ(records[0]["eventId"], "RewardedNoAdDouble:NoAdReady");
    EXPECT_EQ(records[0]["build"], "0.1.0");
    EXPECT_EQ(records[1]["type"], "ad");
    EXPECT_EQ(records[1]["action"], "failed_show");
    EXPECT_EQ(records[1]["adType"], "rewarded_video");
    EXPECT_EQ(records[1]["network"], "Max");
    EXPECT_EQ(records[1]["placement"], "Default");
}

}  // namespace
