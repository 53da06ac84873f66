// The reminder series on the desktop: kept in storage while the game is in
// the background, cleared at start and resume, shown by the wall clock
// through a notification service on a private bus, or its absence said once.
#include "engine/i18n/Localization.h"
#include "engine/json/Json.h"
#include "engine/log/Log.h"
#include "engine/notifications/DesktopNotificationService.h"
#include "engine/notifications/LocalNotifications.h"
#include "engine/scene/Scene.h"
#include "engine/storage/KeyValueStorage.h"
#include "engine/time/Clock.h"
#include "services/NotificationManager.h"
#include "startup/GamePrepare.h"
#include "support/GameHarness.h"
#include "support/NotificationBus.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <chrono>
#include <thread>

namespace {

constexpr int64_t kDayMs = 86400000;
using engine::LocalNotifications;

// The game at its home screen, the way a player starts it.
void StartGame(GameHarness& game) {
    game.LoadScene("LoadingScene");
    ASSERT_NE(GamePrepare::instance, nullptr);
}

// Frames until the desktop answered what was handed to it (bounded).
void RunUntilAnswered(GameHarness& game) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    game.RunFrames(1);
    while (engine::DesktopNotificationService::Get().waiting() && std::chrono::steady_clock::now() < deadline) {
        game.RunFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_FALSE(engine::DesktopNotificationService::Get().waiting()) << "no answer from the notification service";
}

engine::Json StoredSchedule() {
    auto& storage = engine::KeyValueStorage::Get();
    if (!storage.HasKey(LocalNotifications::kStorageKey)) return nullptr;
    return engine::Json::parse(storage.GetString(LocalNotifications::kStorageKey));
}

TEST(Reminders, TheScheduleIsKeptInStorageWhilePausedAndClearedOnResume) {
    GameHarness game;
    StartGame(game);
    const int64_t now = 1766500000000;
    engine::Clock::SetFixed(now);
    GamePrepare::instance->OnApplicationPause(true);
    game.RunFrames(1);  // kept by the end of the frame
    engine::Json kept = StoredSchedule();
    ASSERT_TRUE(kept.is_array());
    ASSERT_EQ(kept.size(), 13u);
    const int days[13] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 15, 20, 30};
    for (int i = 0; i < 13; ++i) {
        EXPECT_EQ(kept[i]["id"], 1001 + i);
        EXPECT_EQ(kept[i]["channel"], "channel_id");
        EXPECT_EQ(kept[i]["fireAt"], now + days[i] * kDayMs);
        EXPECT_EQ(kept[i]["text"], engine::Localization::Get("noti_tips" + std::to_string(i % 6 + 1)));
    }
    // What the game reads back is what storage keeps, not a copy of its own.
    LocalNotifications::Get().Reset();
    EXPECT_EQ(NotificationManager::Instance()->pending().size(), 13u);

    GamePrepare::instance->OnApplicationPause(false);
    game.RunFrames(1);
    EXPECT_TRUE(StoredSchedule().is_null()) << "resuming cancels every pending reminder";
    EXPECT_TRUE(NotificationManager::Instance()->pending().empty());
}

// A run that ended while in the background leaves its schedule behind (or a
// damaged one): the next start clears it, and nothing of it is ever shown.
TEST(Reminders, WhatAnEndedRunLeftIsClearedAtTheNextStart) {
    struct Case {
        const char* what;
        std::string stored;  // empty: the schedule the pause itself kept
    };
    const Case cases[] = {
        {"the run's own schedule", ""},
        {"text that is not JSON", "[{\"id\": 1001, \"fireAt\": "},
        {"a list with a damaged entry",
         "[{\"id\": \"x\"}, {\"id\": 1002, \"channel\": \"channel_id\", \"title\": \"t\", \"text\": \"b\", \"fireAt\": 1}]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDataFolder folder;
        {
            GameHarness first(GameHarness::InFolder{folder.dir().string()});
            StartGame(first);
            GamePrepare::instance->OnApplicationPause(true);
            first.RunFrames(1);
            if (!c.stored.empty()) engine::KeyValueStorage::Get().SetString(LocalNotifications::kStorageKey, c.stored);
            if (c.stored.empty()) ASSERT_FALSE(StoredSchedule().is_null());
        }  // the run ends paused
        GameHarness second(GameHarness::InFolder{folder.dir().string()});
        engine::Log::ClearHistory();
        StartGame(second);
        second.RunFrames(1);
        EXPECT_FALSE(engine::KeyValueStorage::Get().HasKey(LocalNotifications::kStorageKey));
        engine::Clock::Advance(40 * kDayMs);
        second.RunFrames(5);
        EXPECT_FALSE(engine::Log::HasLineContaining("local notification 10")) << "nothing left over is shown";
    }
}

TEST(Reminders, AReminderIsShownWhilePausedOnceTheWallClockPassesItsTime) {
    NotificationBus bus(NotificationBus::Service::Fake);
    ASSERT_TRUE(bus.ready()) << bus.problem();
    GameHarness game;
    StartGame(game);
    auto* n = NotificationManager::Instance();
    GamePrepare::instance->OnApplicationPause(true);

    // Game time alone brings nothing: only the wall clock counts.
    game.RunSeconds(3.f);
    engine::Clock::Advance(kDayMs - 1000);
    game.RunFrames(3);
    EXPECT_TRUE(bus.Notices().empty());
    EXPECT_EQ(n->pending().size(), 13u);

    engine::Clock::Advance(2000);
    RunUntilAnswered(game);
    auto notices = bus.Notices();
    ASSERT_EQ(notices.size(), 1u);
    engine::Json first = engine::Json::parse(notices[0]);
    EXPECT_EQ(first["app_name"], "Vorpane");
    EXPECT_EQ(first["summary"], engine::Localization::Get("app_name"));
    EXPECT_EQ(first["body"], engine::Localization::Get("noti_tips1"));
    EXPECT_EQ(first["hints"]["desktop-entry"], "io.github.vorpane.Vorpane");
    EXPECT_EQ(first["hints"]["urgency"], 1);
    EXPECT_EQ(n->pending().size(), 12u) << "a shown reminder leaves the schedule";
    EXPECT_TRUE(engine::Log::HasLineContaining("local notification 1001 shown"));

    // A month later every other one is due at once: only the latest is shown.
    engine::Clock::Advance(30 * kDayMs);
    RunUntilAnswered(game);
    notices = bus.Notices();
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(engine::Json::parse(notices[1])["body"], engine::Localization::Get("noti_tips1")) << "the 13th is tip 1";
    EXPECT_TRUE(engine::Log::HasLineContaining("local notification 1013 shown"));
    EXPECT_TRUE(engine::Log::HasLineContaining("local notification 1002 passed over"));
    EXPECT_TRUE(n->pending().empty());

    GamePrepare::instance->OnApplicationPause(false);
    game.RunFrames(3);
    EXPECT_EQ(bus.Notices().size(), 2u);
}

TEST(Reminders, TextThatIsNotUtf8IsShownMended) {
    NotificationBus bus(NotificationBus::Service::Fake);
    ASSERT_TRUE(bus.ready()) << bus.problem();
    GameHarness game;
    StartGame(game);
    NotificationManager::Instance()->ScheduleNotification(0, "Come \xff back \xc3", "Vorpane\xe2\x82", 1);
    RunUntilAnswered(game);
    auto notices = bus.Notices();
    ASSERT_EQ(notices.size(), 1u);
    engine::Json j = engine::Json::parse(notices[0]);
    EXPECT_EQ(j["body"], "Come \xef\xbf\xbd back \xef\xbf\xbd");
    EXPECT_EQ(j["summary"], "Vorpane\xef\xbf\xbd\xef\xbf\xbd");  // one mark a byte of the cut sequence
}

TEST(Reminders, WithoutANotificationServiceTheGameSaysSoOnceAndGoesOn) {
    struct Case {
        const char* what;
        bool privateBus;  // a bus nobody serves notifications on; else no bus at all
    };
    for (const auto& c : {Case{"a bus without the service", true}, Case{"no session bus", false}}) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<NotificationBus> bus;
        if (c.privateBus) {
            bus = std::make_unique<NotificationBus>(NotificationBus::Service::None);
            ASSERT_TRUE(bus->ready()) << bus->problem();
        }
        // No bus: an address that refuses, as a session without one has.
        const char* saved = ::getenv("DBUS_SESSION_BUS_ADDRESS");
        std::string savedAddress = saved ? saved : "";
        if (!c.privateBus) ::setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
        {
            GameHarness game;
            StartGame(game);
            GamePrepare::instance->OnApplicationPause(true);
            for (int day = 0; day < 3; ++day) {
                engine::Clock::Advance(kDayMs);
                RunUntilAnswered(game);
            }
            EXPECT_EQ(engine::Log::CountLinesContaining("no notification service"), 1);
            EXPECT_EQ(NotificationManager::Instance()->pending().size(), 10u) << "due reminders still leave";
            GamePrepare::instance->OnApplicationPause(false);
            game.RunSeconds(2.f);
            EXPECT_EQ(engine::SceneManager::Get().CurrentSceneName(), "StartScene") << "the game goes on";
        }
        if (!c.privateBus) {
            if (saved) ::setenv("DBUS_SESSION_BUS_ADDRESS", savedAddress.c_str(), 1);
            else ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
        }
    }
}

}  // namespace
