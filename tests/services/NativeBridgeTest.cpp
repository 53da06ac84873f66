/*
 * Calls native methods by name through the AndroidUtils bridge and checks what the desktop does in
 * their place. The outcome shows in the returned value, in the engine log, or in the URL handed to
 * an opener that the fixture replaces with a recorder. Opener, mail answer and screen state are
 * process-wide, so the fixture puts them back after each test. The store page test leaves the
 * bridge alone and feeds settings files to AppConstant::LoadSettings.
 */
#include "engine/json/Json.h"
#include "engine/log/Log.h"
#include "engine/native/DesktopNativeLayer.h"
#include "engine/native/MailHandler.h"
#include "engine/native/NativeBridge.h"
#include "engine/render/Screen.h"
#include "engine/scene/Scene.h"
#include "progression/AppConstant.h"
#include "services/AndroidUtils.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

class NativeBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::SceneManager::Get().UnloadAll();
        engine::Log::ClearHistory();
        bridge = AndroidUtils::Instance();
        // URLs are only recorded, in call order, so no browser or mail program starts during a
        // test.
        engine::DesktopNativeLayer::SetUrlOpener([this](const std::string& url) { opened.push_back(url); });
        engine::MailHandler::SetAnswer([] { return true; });  // a desktop with a mail program
    }
    void TearDown() override {
        // The recorder captures this fixture, so it has to be removed before the fixture is
        // destroyed.
        engine::DesktopNativeLayer::SetUrlOpener(nullptr);
        engine::MailHandler::SetAnswer(nullptr);
        engine::Screen::emulateNotch = false;
        engine::Screen::SetExact(720, 1280);
        engine::SceneManager::Get().UnloadAll();
    }
    AndroidUtils* bridge = nullptr;
    std::vector<std::string> opened;
};

TEST_F(NativeBridgeTest, UnknownMethodIsLoggedAndAnswersEmpty) {
    EXPECT_EQ(bridge->javaClass, "com.velmor.tavmix.TavmixJNIBridge");
    bridge->CallStatic("showRatingDialog", {std::string("5")});
    EXPECT_EQ(bridge->CallStaticReturnStr("getCarrierName"), "");
    // An unknown method answers 0, which a caller can't tell from a real 0; only the log line
    // shows the difference.
    EXPECT_EQ(bridge->CallStaticReturnInt("getBatteryLevel"), 0);
    EXPECT_TRUE(engine::Log::HasLineContaining("no method com.velmor.tavmix.TavmixJNIBridge.showRatingDialog"));
    EXPECT_TRUE(engine::Log::HasLineContaining("no method com.velmor.tavmix.TavmixJNIBridge.getBatteryLevel"));
    // A class nobody registered answers the same way.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(
        engine::NativeBridge::Get().CallStatic("com.example.Missing", "getVersion")));
}

TEST_F(NativeBridgeTest, DeviceQuestionsAreAnsweredFromScreenAndBuild) {
    EXPECT_EQ(bridge->CallStaticReturnStr("getVersion"), VORPANE_VERSION);
    EXPECT_EQ(bridge->CallStaticReturnInt("isNotchScreen"), 0);
    engine::Screen::emulateNotch = true;
    EXPECT_GT(bridge->CallStaticReturnInt("isNotchScreen"), 0);
    EXPECT_EQ(bridge->CallStaticReturnInt("isPad"), 0);
    // 768 x 1024 is 4:3 and counts as a pad. The answer follows the current screen, so a resize
    // changes it without a restart.
    engine::Screen::SetExact(768, 1024);
    EXPECT_GT(bridge->CallStaticReturnInt("isPad"), 0);

    std::string id = bridge->CallStaticReturnStr("getDeviceId");
    // The shape of a random (version 4) UUID in lower case: the third group starts with 4, the
    // fourth with 8, 9, a or b.
    EXPECT_TRUE(std::regex_match(id, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")))
        << id;
    EXPECT_EQ(bridge->CallStaticReturnStr("getDeviceId"), id);
}

TEST_F(NativeBridgeTest, MailAndTheGamesStorePageGoToTheUrlHandler) {
    TempDataFolder folder;  // the shipped settings, not a user's copy
    AppConstant::LoadSettings();
    bridge->CallStatic("sendEmail", {std::string("help@example.com"), std::string("Vorpane & me"),
                                     std::string("Version=0.1\nDevice=x")});
    bridge->CallStatic("openApplicationMarket", {std::string(AppConstant::PackageName)});
    ASSERT_EQ(opened.size(), 2u);
    // Subject and body are percent-encoded: a space becomes %20, & becomes %26, = becomes %3D and
    // a newline %0A. A bare & in the subject would end it and start another mailto field.
    EXPECT_EQ(opened[0], "mailto:help@example.com?subject=Vorpane%20%26%20me&body=Version%3D0.1%0ADevice%3Dx");
    EXPECT_EQ(opened[1], "appstream:io.github.vorpane.Vorpane") << "the software centre shows the game's own page";

    // Another title's package has no page on the desktop: nothing opens.
    bridge->CallStatic("openApplicationMarket", {std::string("com.example.other")});
    EXPECT_EQ(opened.size(), 2u);
    EXPECT_TRUE(engine::Log::HasLineContaining("no store page for com.example.other"));
}

// The store page is handed to the system's URL handler, so the settings may
// name only an appstream: page of an application id or an https:// address.
TEST_F(NativeBridgeTest, StorePageSettingTakesOnlySafeAddresses) {
    struct Case {
        std::string page;
        bool accepted;
    };
    const Case cases[] = {
        {"appstream:io.github.vorpane.Vorpane", true},
        {"https://vorpane.example/store", true},
        {"appstream:", false},
        {"appstream:Vorpane", false},
        {"appstream:io.github.vorpane.Vorpane;rm -rf", false},
        {"appstream:io.github/../../etc", false},
        {"file:///etc/passwd", false},
        {"http://vorpane.example", false},
        {"https://", false},
        {"https://vorpane.example/a b", false},
        {"https://vorpane.example/\n--help", false},
        {"--help", false},
    };
    for (const auto& c : cases) {
        TempDataFolder folder;
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before LoadSettings reads it. dump() escapes the newline case, which keeps the JSON
        // valid and leaves the page itself as the reason for a refusal.
        std::ofstream(folder.File("AppSettings.json"))
            << "{\"sdkKey\": \"k\", \"adUnits\": {\"interstitial\": \"i\", \"rewarded\": \"r\", \"banner\": \"b\"},"
               " \"crossHost\": \"h\", \"feedbackEmail\": \"e\", \"storePage\": "
            << engine::Json(c.page).dump() << "}";
        // StorePage is static; without the clear, a value from an earlier case could satisfy the
        // comparison.
        AppConstant::StorePage.clear();
        if (c.accepted) {
            EXPECT_NO_THROW(AppConstant::LoadSettings()) << c.page;
            EXPECT_EQ(AppConstant::StorePage, c.page);
        } else {
            EXPECT_THROW(AppConstant::LoadSettings(), engine::AssetError) << c.page;
        }
    }
    // A folder without a settings file brings the shipped settings back, so later tests don't
    // inherit the StorePage cleared for the last refused case.
    TempDataFolder shipped;
    AppConstant::LoadSettings();
}

TEST_F(NativeBridgeTest, VibrationIsLogged) {
    bridge->CallStatic("vibrate", {std::string("light")});
    bridge->CallStatic("vibrateLong");
    EXPECT_TRUE(engine::Log::HasLineContaining("native vibrate:light"));
    EXPECT_TRUE(engine::Log::HasLineContaining("native vibrateLong"));
}

}  // namespace
