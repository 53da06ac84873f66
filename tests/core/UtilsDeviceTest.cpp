/*
 * Checks the Utils helpers that depend on the device, the stored settings, the sprite atlases and
 * the dialog stack. Device answers are faked by registering handlers on the native bridge, and the
 * locale is set through LC_ALL, so results do not depend on the machine running the tests. Values
 * that Utils remembers go through StorageManager, which the tests also read and write directly to
 * see what would last into a later run.
 */
#include "core/DialogManager.h"
#include "core/StorageManager.h"
#include "core/Utils.h"
#include "engine/log/Log.h"
#include "engine/native/NativeBridge.h"
#include "engine/render/Screen.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UI.h"
#include "services/AndroidUtils.h"
#include "support/TempDataFolder.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Puts back the two things the tests change outside the harness: the LC_ALL variable and the
// emulated notch.
class UtilsDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::ClearHistory();
        if (const char* v = std::getenv("LC_ALL")) savedLocale = v;
    }
    void TearDown() override {
        // An empty savedLocale stands for a variable that was not set, so it is removed instead of
        // being set to an empty text.
        if (savedLocale.empty()) unsetenv("LC_ALL");
        else setenv("LC_ALL", savedLocale.c_str(), 1);
        engine::Screen::emulateNotch = false;
    }
    // Answers "getDeviceId" with `answer`, counting the questions.
    void FakeDeviceId(const std::string& answer) {
        AndroidUtils::Instance();  // installs the desktop class first
        // The answer is copied into the handler because the handler outlives this call; asked is
        // reached through this.
        engine::NativeBridge::Get().Register(AndroidUtils::kBridgeClass, "getDeviceId", [this, answer](auto&) {
            ++asked;
            return engine::NativeArg{answer};
        });
    }
    GameHarness h;
    TempDataFolder folder;
    std::string savedLocale;
    int asked = 0;
};

TEST_F(UtilsDeviceTest, DeviceIdIsAskedOnceInTheLifeOfTheInstallation) {
    FakeDeviceId("3f1c-device");
    EXPECT_EQ(Utils::GetDeviceId(), "3f1c-device");
    EXPECT_EQ(Utils::GetDeviceId(), "3f1c-device");
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(engine::Log::HasLineContaining("device id:3f1c-device"));
    // Closing the shared storage makes the next read load it again, so the id must have been saved
    // and not just kept in memory.
    engine::KeyValueStorage::CloseShared();  // a later run
    EXPECT_EQ(StorageManager::GetString("deviceId"), "3f1c-device");
    EXPECT_EQ(Utils::GetDeviceId(), "3f1c-device");
    EXPECT_EQ(asked, 1);
}

TEST_F(UtilsDeviceTest, AnEmptyDeviceIdIsReturnedAsItIs) {
    FakeDeviceId("");
    EXPECT_EQ(Utils::GetDeviceId(), "");
    // An empty answer is stored like any other.
    EXPECT_TRUE(StorageManager::HasKey("deviceId"));
}

TEST_F(UtilsDeviceTest, CountryComesFromStorageThenRegionElseUnknown) {
    struct Case {
        const char* stored;
        const char* locale;
        const char* want;
    };
    // "fr_CA.UTF-8" yields "CA", the part between the underscore and the dot. "C" and "en" have no
    // such part and give "UNKNOWN". A stored "DE" wins over the locale.
    for (const Case& c : {Case{"", "C", "UNKNOWN"}, Case{"", "fr_CA.UTF-8", "CA"}, Case{"DE", "fr_CA.UTF-8", "DE"},
                          Case{"", "en", "UNKNOWN"}}) {
        // An empty stored country counts as none, which also undoes the "DE" of the case before.
        StorageManager::SetString("country", c.stored);
        setenv("LC_ALL", c.locale, 1);
        EXPECT_EQ(Utils::GetCountry(), c.want) << c.stored << " " << c.locale;
    }
    setenv("LC_ALL", "fr_CA.UTF-8", 1);
    EXPECT_EQ(Utils::GetLanguage(), "French");
    EXPECT_FALSE(Utils::GetModel().empty());
}

TEST_F(UtilsDeviceTest, ScreenFactsGoThroughTheBridge) {
    EXPECT_FALSE(Utils::IsNotchScreen());
    engine::Screen::emulateNotch = true;
    EXPECT_TRUE(Utils::IsNotchScreen());
    EXPECT_EQ(Utils::GetVersion(), VORPANE_VERSION);
    // The bridge answers with the integer 1, which IsPad has to read as true.
    engine::NativeBridge::Get().Register(AndroidUtils::kBridgeClass, "isPad", [](auto&) { return engine::NativeArg{1}; });
    EXPECT_TRUE(Utils::IsPad());
    EXPECT_EQ(Utils::GetPlatform(), PlatformType::GOOGLE);
}

TEST_F(UtilsDeviceTest, SkinPicturesComeFromTheSkinsAtlas) {
    auto* img = engine::GameObject::Create("img")->AddComponent<engine::Image>();
    // The item type picks the prefix of the frame name and the number is appended: EGG_SKIN with 3
    // gives "toilet_3", SKIN with 2 gives "skin_2".
    Utils::UpdateSkin(img, 3, ItemType::EGG_SKIN);
    EXPECT_EQ(img->atlas, "Vorpane/SkinsUI");
    EXPECT_EQ(img->sprite, "toilet_3");
    Utils::UpdateSkin(img, 2, ItemType::SKIN);
    EXPECT_EQ(img->sprite, "skin_2");
    Utils::UpdateSkin(img, 4, ItemType::WALL_SKIN);
    EXPECT_EQ(img->sprite, "skin_2") << "other kinds change nothing";
    Utils::SetSpriteFrame(img, "SkinsUI", "no_such_frame");
    // Unlike an unsupported item type, a frame missing from the atlas clears the picture.
    EXPECT_EQ(img->sprite, "");
    EXPECT_NE(Utils::GetSpriteFrame("UI", "white"), nullptr);
    EXPECT_EQ(Utils::GetSpriteFrame("UI", "no_such_frame"), nullptr);
}

TEST_F(UtilsDeviceTest, BusyIndicatorShowsOnceAndHidesOnce) {
    h.LoadScene("StartScene");
    Utils::ShowLoading();
    engine::GameObject* shown = Utils::Instance()->loading();
    ASSERT_NE(shown, nullptr);
    // A second request while the indicator is up keeps the same object, so one HideLoading is
    // enough to remove it.
    Utils::ShowLoading();
    EXPECT_EQ(Utils::Instance()->loading(), shown);
    EXPECT_EQ(DialogManager::Instance()->Top(), shown);
    ASSERT_NE(shown->parent(), nullptr);
    EXPECT_NE(shown->parent()->GetComponent<engine::Canvas>(), nullptr);
    h.RunFrames(10);  // the spinner runs

    Utils::HideLoading();
    EXPECT_EQ(Utils::Instance()->loading(), nullptr);
    EXPECT_FALSE(DialogManager::Instance()->HasDialog());
    // Hiding with nothing shown must do nothing, and the frame after it lets any leftover of the
    // spinner come to light.
    Utils::HideLoading();
    h.RunFrames(1);
}

}  // namespace
