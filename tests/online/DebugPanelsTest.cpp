// The developer's two panels: the level panel from the start screen's
// settings button, and the server panel's hand-fired board requests.
#include "core/DialogManager.h"
#include "core/SettingComponent.h"
#include "core/StorageManager.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UI.h"
#include "online/HttpMan.h"
#include "online/HttpManager.h"
#include "online/debug/VorpaneDebugComponent.h"
#include "online/debug/VorpaneHttpDebugComponent.h"
#include "profile/PlayerMan.h"
#include "progression/AppConstant.h"
#include "progression/GameMan.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Null stands for no dialog at all as well as for a different one on top, so tests use it to check
// both that a panel opened and that it closed.
template <class T>
T* TopDialog() {
    engine::GameObject* top = DialogManager::Instance()->Top();
    return top ? top->GetComponent<T>() : nullptr;
}

// Unlike a server that replies at once, the seam here keeps each request with its callback.
// Nothing is answered until a test calls that callback, which lets a test look at the state before
// the reply and choose between success and refusal.
class DebugPanels : public ::testing::Test {
protected:
    void SetUp() override {
        HttpManager::seam = [this](const HttpManager::Request& r, HttpManager::TextAction a) {
            sent.push_back({r, std::move(a)});
        };
        // The token lives in a singleton and decides whether the session requests are sent. Each
        // test therefore starts logged out, and TearDown clears it again.
        HttpMan::Instance()->token.clear();
    }
    void TearDown() override {
        // A static flag, which would otherwise leave later tests with the debug panel behind the
        // settings button.
        AppConstant::IsDebug = false;
        HttpManager::seam = nullptr;
        HttpMan::Instance()->token.clear();
    }
    // Clicks a button by name and runs one frame so the click can take effect. A missing button
    // ends this helper and fails the test, but the caller carries on.
    void Tap(const std::string& name) {
        engine::Button* b = engine::EventSystem::FindButton(name);
        ASSERT_NE(b, nullptr) << name;
        b->Click();
        game.RunFrames(1);
    }
    // The level panel as a debug build's settings button opens it, the profile at `level`.
    VorpaneDebugComponent* OpenLevelPanel(int level) {
        // Set before the panel opens, because the panel takes its first shown level from the
        // profile.
        PlayerMan::Instance()->ForceSetLevel(level);
        AppConstant::IsDebug = true;
        game.LoadScene("StartScene");
        // Clears dialogs left over or opened by the start scene, so that the top dialog after the
        // tap is the one the button opened.
        DialogManager::Instance()->CloseAll();
        game.RunFrames(2);
        Tap("btnSetting");
        return TopDialog<VorpaneDebugComponent>();
    }
    std::vector<std::string> Paths() const {
        std::vector<std::string> out;
        // The path alone, without the server or a checksum.
        for (auto& s : sent) {
            // Starting at index 8 passes the two slashes behind the scheme, so the first slash
            // found is the one that ends the host. A request for /session/login?c=1 on some host
            // gives /session/login.
            std::string path = s.request.url.substr(s.request.url.find('/', 8));
            out.push_back(path.substr(0, path.find('?')));
        }
        return out;
    }

    struct Request {
        HttpManager::Request request;
        HttpManager::TextAction action;
    };
    GameHarness game;
    std::vector<Request> sent;
};

// The plain build is checked first because OpenLevelPanel switches the debug flag on and leaves it
// on for the rest of the test.
TEST_F(DebugPanels, TheSettingsButtonOpensTheLevelPanelOnlyInADebugBuild) {
    game.LoadScene("StartScene");
    DialogManager::Instance()->CloseAll();
    game.RunFrames(2);
    Tap("btnSetting");
    EXPECT_NE(TopDialog<SettingComponent>(), nullptr);
    DialogManager::Instance()->CloseAll();
    game.RunFrames(2);
    ASSERT_NE(OpenLevelPanel(12), nullptr);
    EXPECT_EQ(game.LabelText("lblLevel"), "Level 12");
}

TEST_F(DebugPanels, LevelButtonsMoveTheShownLevelAndStoreItAboveZero) {
    // The label and the stored level are expected apart, because they can differ.
    struct Case {
        int start;
        std::vector<std::string> taps;
        std::string label;
        int stored;
    };
    // The shown level stops at 1, while a result of 0 or less is not stored. From 12, minus 30
    // gives -18, so the label reads 1 and the profile keeps 12; a further plus 1 counts from the
    // shown 1 and stores 2. In the last row 5 rises to 7 and both are stored, then -23 and 0 are
    // not, so 7 remains.
    const std::vector<Case> cases = {
        {12, {"btnSub30"}, "Level 1", 12},
        {12, {"btnSub30", "btnAdd"}, "Level 2", 2},
        {12, {"btnAdd30"}, "Level 42", 42},
        {12, {"btnSub"}, "Level 11", 11},
        {31, {"btnSub30"}, "Level 1", 1},
        {1, {"btnSub"}, "Level 1", 1},
        {5, {"btnAdd", "btnAdd", "btnSub30", "btnSub"}, "Level 1", 7},
    };
    for (const Case& c : cases) {
        // Opens the panel afresh with the profile reset, so no row depends on the one before it.
        ASSERT_NE(OpenLevelPanel(c.start), nullptr);
        for (const auto& t : c.taps) Tap(t);
        EXPECT_EQ(game.LabelText("lblLevel"), c.label) << c.start << " then " << c.taps.size() << " taps";
        EXPECT_EQ(PlayerMan::Instance()->GetLevel(), c.stored) << c.start << " then " << c.taps.size() << " taps";
    }
}

TEST_F(DebugPanels, ConfirmPlaysTheShownLevelAndCloseGoesBack) {
    ASSERT_NE(OpenLevelPanel(12), nullptr);
    Tap("btnClose");
    EXPECT_EQ(TopDialog<VorpaneDebugComponent>(), nullptr);
    ASSERT_NE(OpenLevelPanel(12), nullptr);
    Tap("btnAdd");
    Tap("btnConfirm");
    game.RunFrames(2);
    EXPECT_EQ(engine::SceneManager::Get().CurrentSceneName(), "GameScene");
    // The level played is the one shown after the tap, 12 + 1, and not the one the panel opened
    // with.
    EXPECT_EQ(GameMan::Instance()->currentLevel, 13);
    EXPECT_EQ(TopDialog<VorpaneDebugComponent>(), nullptr);
}

TEST_F(DebugPanels, ServerPanelSendsEachRequestButBoardUpdatesOnlyWithASession) {
    // The board requests name the stored country, so it has to be set before they are fired.
    StorageManager::SetString("country", "NZ");
    ASSERT_NE(OpenLevelPanel(3), nullptr);
    Tap("btnHttpDebug");
    ASSERT_NE(TopDialog<VorpaneHttpDebugComponent>(), nullptr);
    // Logged out: the update and the own row send nothing.
    Tap("btnUpdate");
    Tap("btnFetchMe");
    // Both taps need a session and are dropped on the client, before anything reaches the seam.
    EXPECT_TRUE(sent.empty());
    Tap("btnFetchWorld");
    Tap("btnFetchCountry");
    Tap("btnFetchCountryInner");
    ASSERT_EQ(sent.size(), 3u);
    // The board types in the order of the taps above: world, country, then country inner.
    const char* types[] = {"2", "0", "1"};
    // The whole body is compared, so the order of its fields is fixed as well. The empty token
    // shows that these three work while logged out.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(sent[i].request.body, std::string("{\"token\":\"\",\"v\":0,\"type\":") + types[i] +
                                            ",\"count\":100,\"country\":\"NZ\",\"limit\":false}");
    Tap("btnLogin");
    ASSERT_EQ(Paths().back(), "/session/login");
    EXPECT_NE(sent.back().request.body.find("\"facebookToken\":\"\""), std::string::npos);
    // Answering the stored login by hand is what opens the session; until then the two taps below
    // would again send nothing.
    sent.back().action(true, "{\"errno\":0,\"data\":{\"playerId\":7,\"token\":\"t\",\"secret\":\"s\"}}");
    Tap("btnUpdate");
    Tap("btnFetchMe");
    std::vector<std::string> paths = Paths();
    // Just the last two paths are compared, as the earlier requests are still in the record.
    EXPECT_EQ(std::vector<std::string>(paths.end() - 2, paths.end()),
              (std::vector<std::string>{"/leaderboard_auth/update", "/leaderboard_auth/me"}));
    // The second request from the end is the update; the one after it asks for the player's own
    // row.
    EXPECT_NE(sent[sent.size() - 2].request.body.find("\"starCount\":3"), std::string::npos);
    Tap("btnConfirm");
    EXPECT_EQ(TopDialog<VorpaneHttpDebugComponent>(), nullptr);
}

TEST_F(DebugPanels, ARandomPlayerIsANewDeviceInATestCountryReportingOneToFiveStars) {
    ASSERT_NE(OpenLevelPanel(3), nullptr);
    Tap("btnHttpDebug");
    std::vector<std::string> devices;
    // The refused login comes first, so the rounds after it also show that a refusal does not
    // block the next attempt.
    for (bool accepted : {false, true, true}) {
        // Emptied each round so that index 0 is this round's login.
        sent.clear();
        Tap("btnRandom");
        devices.push_back(StorageManager::GetString("deviceId"));
        EXPECT_EQ(devices.back().size(), 32u);
        std::string country = StorageManager::GetString("country");
        const auto& list = VorpaneHttpDebugComponent::kTestCountries;
        EXPECT_NE(std::find(list.begin(), list.end(), country), list.end()) << country;
        // Before the login is answered it has to be the sole request. The stars may be reported
        // only once there is a session.
        ASSERT_EQ(Paths(), std::vector<std::string>{"/session/login"});
        EXPECT_NE(sent[0].request.body.find("\"deviceId\":\"" + devices.back() + "\""), std::string::npos);
        EXPECT_NE(sent[0].request.body.find("\"country\":\"" + country + "\""), std::string::npos);
        sent[0].action(true, accepted ? "{\"errno\":0,\"data\":{\"playerId\":7,\"token\":\"t\",\"secret\":\"s\"}}"
                                      : "{\"errno\":5,\"errmsg\":\"no\"}");
        if (!accepted) {
            EXPECT_EQ(sent.size(), 1u) << "a refused login reports no stars";
            continue;
        }
        ASSERT_EQ(Paths().back(), "/leaderboard_auth/update");
        const std::string& body = sent.back().request.body;
        size_t at = body.find("\"starCount\":");
        ASSERT_NE(at, std::string::npos);
        // The 12 skips the quoted field name and its colon, and the conversion stops at the first
        // character that is not a digit.
        int stars = std::stoi(body.substr(at + 12));
        EXPECT_GE(stars, 1);
        EXPECT_LE(stars, 5);
    }
    // Neighbouring rounds are compared, so a new device is made after a refused login as well as
    // after an accepted one.
    EXPECT_NE(devices[0], devices[1]);
    EXPECT_NE(devices[1], devices[2]);
}

}  // namespace
