/*
 * Sends messages to the object named NativeCallBack and checks what reaches the game. SendMessage
 * only queues; delivery happens in the frame loop, so a frame has to run between sending and
 * checking. The object must be created first, since messages find it by name. Facebook answers end
 * in static handlers that the tests set.
 */
#include "engine/log/Log.h"
#include "engine/native/NativeBridge.h"
#include "engine/scene/Scene.h"
#include "services/AndroidUtils.h"
#include "services/NativeCallBack.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include "engine/json/Json.h"

#include <string>
#include <vector>

namespace {

class NativeCallBackTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::ClearHistory(); }
    void TearDown() override {
        // The handlers are static and capture a test's local vectors by reference; left in place,
        // a later message would write into a dead vector.
        NativeCallBack::facebookLoginHandler = nullptr;
        NativeCallBack::facebookShareHandler = nullptr;
    }
    GameHarness h;
};

TEST_F(NativeCallBackTest, MessagesArriveByNameFromTheFrameLoop) {
    NativeCallBack::Create();
    auto& bridge = engine::NativeBridge::Get();
    bridge.SendMessage("NativeCallBack", "onVideoAdFinished", "");
    bridge.SendMessage("NativeCallBack", "onShowVideoAdBegin", "");
    bridge.SendMessage("NativeCallBack", "onRemoteConfigReceived", "");
    bridge.SendMessage("NativeCallBack", "onSomethingNew", "");
    EXPECT_FALSE(engine::Log::HasLineContaining("NativeCallBack onVideoAdFinished"));
    h.RunFrames(1);
    EXPECT_TRUE(engine::Log::HasLineContaining("NativeCallBack onVideoAdFinished"));
    EXPECT_TRUE(engine::Log::HasLineContaining("NativeCallBack onShowVideoAdBegin"));
    EXPECT_TRUE(engine::Log::HasLineContaining("NativeCallBack: no handler for onSomethingNew"));
}

TEST_F(NativeCallBackTest, ASecondCopyDoesNothingAndTheFirstOutlivesScenes) {
    engine::GameObject* first = NativeCallBack::Create();
    engine::GameObject* second = NativeCallBack::Create();
    EXPECT_TRUE(NativeCallBack::_inited);
    // A Ref turns false once its object is destroyed, so survival can be checked without touching
    // a raw pointer that may dangle.
    engine::Ref<engine::GameObject> firstRef(first), secondRef(second);

    h.LoadScene("StartScene");
    EXPECT_TRUE(firstRef);
    EXPECT_FALSE(secondRef) << "the copy stays with its scene";

    std::vector<std::string> got;
    NativeCallBack::facebookShareHandler = [&](const std::string& t) { got.push_back(t); };
    engine::NativeBridge::Get().SendMessage("NativeCallBack", "onFacebookShareResponse", "{\"success\":true}");
    h.RunFrames(1);
    // Exactly one entry, with the payload unchanged: a second live copy handling the message would
    // have added another.
    EXPECT_EQ(got, std::vector<std::string>{"{\"success\":true}"});
}

TEST_F(NativeCallBackTest, FacebookLoginIsAnsweredNotAvailableByMessage) {
    NativeCallBack::Create();
    std::vector<std::string> answers;
    NativeCallBack::facebookLoginHandler = [&](const std::string& t) { answers.push_back(t); };
    AndroidUtils::Instance()->CallStatic("facebookLogin");
    EXPECT_TRUE(answers.empty()) << "answers come later, from the loop";
    h.RunFrames(1);
    ASSERT_EQ(answers.size(), 1u);
    auto j = engine::Json::parse(answers[0]);
    EXPECT_EQ(j["success"], false);
    // A refused login still carries each of these fields, so a reader of the answer finds them on
    // failure too.
    for (const char* field : {"errorMsg", "id", "token", "email", "name"}) EXPECT_TRUE(j.contains(field)) << field;
}

}  // namespace
