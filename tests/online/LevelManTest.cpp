// The challenge manager in the running game: the login chain with its dialog
// and notices, the upload or edit of the player's level, the per-kind fetch
// guard. Requests stop at the transport's test seam and are answered here.
#include "core/DialogManager.h"
#include "core/NoticeComponent.h"
#include "engine/i18n/Localization.h"
#include "engine/scene/GameObject.h"
#include "online/FBLoginComponent.h"
#include "online/FacebookManager.h"
#include "online/HttpMan.h"
#include "online/HttpManager.h"
#include "online/LevelMan.h"
#include "profile/PlayerMan.h"
#include "progression/GameMan.h"
#include "services/NativeCallBack.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// All three are bodies of replies that arrived, so they are given with ok true, kRefused included:
// there the errno alone says no. An unreachable server is played by ok false and an empty text.
const std::string kAccepted = R"({"errno":0,"data":{"playerId":77,"token":"tok-9","secret":"sec-9"}})";
const std::string kRefused = R"({"errno":1,"errmsg":"refused"})";
const std::string kOk = R"({"errno":0})";

class LevelManTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameMan::Instance()->showedNetwork = true;
        NativeCallBack::Create();  // start-up's receiver of the native layer's answers
        game.LoadScene("StartScene");
        game.RunFrames(2);
        // Dialogs opened by the start scene are closed, with two frames to go away, so that Top
        // finds only what a test opens.
        DialogManager::Instance()->CloseAll();
        game.RunFrames(2);
        http->token.clear();
        // The seam goes in last, so `sent` holds nothing from the scene's start and the tests can
        // count its entries exactly.
        HttpManager::seam = [this](const HttpManager::Request& r, HttpManager::TextAction a) {
            sent.push_back({r, std::move(a)});
        };
    }
    void TearDown() override { HttpManager::seam = nullptr; }

    struct Sent {
        HttpManager::Request request;
        HttpManager::TextAction action;
    };
    // Requests to `path` so far.
    std::vector<Sent*> To(const std::string& path) {
        // The pointers lead into `sent` and hold only until the next request is recorded or the
        // list is cleared, so call this again after an answer that may send more.
        std::vector<Sent*> out;
        for (auto& s : sent)
            if (s.request.url.find(path) != std::string::npos) out.push_back(&s);
        return out;
    }
    void Answer(Sent* s, bool ok, const std::string& text) {
        // The callback is moved out and the slot emptied before it runs, and `s` is not touched
        // afterwards. The callback may send a new request, as a login does with the star total,
        // and the growing vector can then move its elements.
        auto action = std::move(s->action);
        s->action = nullptr;
        ASSERT_TRUE(action) << "answered twice: " << s->request.url;
        action(ok, text);
    }
    // Gives HttpMan a session without going through LevelMan's chain. Clearing the list afterwards
    // drops the login and whatever it set off, so the next request a test causes is sent[0].
    void LogInAsGuest() {
        http->Login("", nullptr);
        Answer(To("/session/login").back(), true, kAccepted);
        sent.clear();
    }
    // Gives null both when no dialog is open and when the topmost one carries no T, so a dialog
    // lying under another is not found.
    template <class T>
    static T* Top() {
        engine::GameObject* top = DialogManager::Instance()->Top();
        return top ? top->GetComponent<T>() : nullptr;
    }
    std::string NoticeText() {
        return Top<NoticeComponent>() ? game.LabelText("lbInfo") : std::string("<no notice>");
    }

    GameHarness game;
    HttpMan* http = HttpMan::Instance();
    LevelMan* lm = LevelMan::Instance();
    PlayerMan* pm = PlayerMan::Instance();
    std::vector<Sent> sent;
};

// Each starting point of the login, how the Facebook step goes, and what the server says.
TEST_F(LevelManTest, LoginChain) {
    // The step depends on popup: with it the player gets a dialog to close or go on from, without
    // it Facebook is asked directly. On the desktop the native layer refuses, so going on from the
    // dialog and having no dialog both end in a failed Facebook step.
    enum class Facebook { NotAsked, DialogClosed, DialogContinue, NoDialogFails };
    struct Case {
        const char* what;
        bool session;
        const char* name;        // the profile's player name ("" none)
        const char* storedToken; // the profile's Facebook token ("" none)
        bool popup;
        Facebook facebook;
        const char* serverAnswer;  // null: no login request expected
        const char* loginToken;    // the facebookToken the login carries
        bool result;
        const char* notice;        // the notice left open, or null
    };
    const Case cases[] = {
        {"session and name: nothing to do", true, "Ann", "", true, Facebook::NotAsked, nullptr, "", true, nullptr},
        {"no token, dialog closed: guest", false, "", "", true, Facebook::DialogClosed, kAccepted.c_str(), "", true,
         nullptr},
        {"no token, dialog's login refused natively: guest", false, "", "", true, Facebook::DialogContinue,
         kAccepted.c_str(), "", true, nullptr},
        {"no token, no dialog, Facebook fails: guest", false, "", "", false, Facebook::NoDialogFails,
         kAccepted.c_str(), "", true, nullptr},
        {"session without a name, Facebook fails: kept", true, "", "", true, Facebook::DialogClosed, nullptr, "",
         true, nullptr},
        {"stored Facebook token: straight to the server", false, "Ann", "fb-tok", true, Facebook::NotAsked,
         kAccepted.c_str(), "fb-tok", true, nullptr},
        {"server refuses", false, "", "", true, Facebook::DialogClosed, kRefused.c_str(), "", false,
         "Login Failed, Please Try Again!"},
        {"server unreachable", false, "", "", false, Facebook::NoDialogFails, "", "", false,
         "Login Failed, Please Try Again!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The managers are shared by all cases, so each starts by removing the last one's notice,
        // requests and session. The list is emptied after the dialogs are closed, since closing
        // one can itself carry a login on and send a request.
        DialogManager::Instance()->CloseAll();
        game.RunFrames(2);
        sent.clear();
        http->token.clear();
        if (c.session) LogInAsGuest();
        pm->GetPlayer().playerName = c.name;
        // An empty string in the table stands for no token at all, and so becomes nullopt in the
        // profile.
        pm->GetPlayer().token = *c.storedToken ? std::optional<std::string>(c.storedToken) : std::nullopt;

        std::vector<bool> ended;
        // A list rather than a flag, so that a callback run twice is caught as well as one never
        // run.
        lm->TryLogin([&](bool ok) { ended.push_back(ok); }, c.popup);
        auto* dialog = Top<FBLoginComponent>();
        // The dialog may appear only if popup is on and the Facebook step is needed. A stored
        // token, or a session with a name, skips it.
        EXPECT_EQ(dialog != nullptr, c.facebook == Facebook::DialogClosed || c.facebook == Facebook::DialogContinue);
        if (dialog && c.facebook == Facebook::DialogClosed) dialog->CloseClicked();
        if (dialog && c.facebook == Facebook::DialogContinue) dialog->FBLoginClicked();
        // The native layer's answer comes as a message in a later frame.
        game.RunFrames(3);
        EXPECT_EQ(Top<FBLoginComponent>(), nullptr);

        auto logins = To("/session/login");
        // Without an expected answer the chain must end by itself: a session already held is kept
        // even when Facebook fails, and no second login is sent.
        if (!c.serverAnswer) {
            EXPECT_TRUE(logins.empty());
        } else {
            ASSERT_EQ(logins.size(), 1u);
            EXPECT_NE(logins[0]->request.body.find(std::string("\"facebookToken\":\"") + c.loginToken + "\""),
                      std::string::npos)
                << logins[0]->request.body;
            EXPECT_TRUE(ended.empty()) << "ended before the server answered";
            // An empty answer text becomes ok false, the unreachable server; kAccepted and
            // kRefused both arrive with ok true.
            Answer(logins[0], *c.serverAnswer != '\0', c.serverAnswer);
        }
        ASSERT_EQ(ended.size(), 1u);
        EXPECT_EQ(ended[0], c.result);
        EXPECT_EQ(NoticeText(), c.notice ? c.notice : "<no notice>");
        // The result handed to the callback must agree with the session: true exactly when HttpMan
        // is logged in, whether by this login or an earlier one.
        EXPECT_EQ(http->IsLogined(), c.result);
    }
}

// The callback's optional tells two endings apart: nullopt when the player closed the dialog, and
// a response with success false and a message when the native layer refused.
TEST_F(LevelManTest, ClosingTheFacebookDialogHandsOverNoAnswer) {
    std::vector<std::optional<FBLoginResponse>> closed;
    auto* d = FBLoginComponent::CreateAndPop([&](const auto& r) { closed.push_back(r); });
    ASSERT_NE(d, nullptr);
    d->CloseClicked();
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_FALSE(closed[0].has_value());

    // Its login button: the desktop's refusal is an answer object, and it ends the dialog.
    d = FBLoginComponent::CreateAndPop([&](const auto& r) { closed.push_back(r); });
    d->FBLoginClicked();
    game.RunFrames(3);
    ASSERT_EQ(closed.size(), 2u);
    ASSERT_TRUE(closed[1].has_value());
    EXPECT_FALSE(closed[1]->success);
    EXPECT_FALSE(closed[1]->errorMsg.empty());
}

TEST_F(LevelManTest, TheDialogTakenAwayByASceneChangeStillEndsTheLogin) {
    pm->GetPlayer().playerName.reset();
    pm->GetPlayer().token.reset();
    std::vector<bool> ended;
    lm->TryLogin([&](bool ok) { ended.push_back(ok); }, true);
    ASSERT_NE(Top<FBLoginComponent>(), nullptr);
    // The dialogs are taken away without CloseClicked, so no button reports the end. The login
    // must still go on, as its caller would otherwise wait for ever.
    DialogManager::Instance()->CloseAll();
    game.RunFrames(3);
    auto logins = To("/session/login");
    ASSERT_EQ(logins.size(), 1u) << "the chain goes on as a guest";
    Answer(logins[0], true, kAccepted);
    EXPECT_EQ(ended, std::vector<bool>{true});
}

// Missing members are filled with defaults and unknown ones passed over, but a success of the
// wrong type, a text that is no object and one that is no JSON give nullopt. That differs from a
// refusal, which reads well and has success false.
TEST_F(LevelManTest, NativeAnswersReadByName) {
    struct Case {
        const char* text;
        bool reads;
        bool success;
        const char* token;
    };
    const Case cases[] = {
        {R"({"success":true,"id":"5","token":"t","email":"a@b","name":"Ann","extra":[1]})", true, true, "t"},
        {R"({"success":false,"errorMsg":"cancelled"})", true, false, ""},
        {R"({"success":"yes"})", false, false, ""},
        {R"(["success"])", false, false, ""},
        {"not json", false, false, ""},
        {"", false, false, ""},
    };
    for (const auto& c : cases) {
        auto r = FacebookManager::ReadLoginResponse(c.text);
        EXPECT_EQ(r.has_value(), c.reads) << c.text;
        if (r) {
            EXPECT_EQ(r->success, c.success) << c.text;
            EXPECT_EQ(r->token, c.token) << c.text;
        }
    }
}

TEST_F(LevelManTest, FacebookSuccessStoresTheAccountAndLogsInWithItsToken) {
    pm->GetPlayer().playerName.reset();
    pm->GetPlayer().token.reset();
    std::vector<bool> ended;
    lm->TryLogin([&](bool ok) { ended.push_back(ok); }, false);
    // The answer is handed in with no frame run since TryLogin, so the desktop's own refusal,
    // which comes in a later frame, cannot get there first.
    FacebookManager::Instance()->OnFBLoginResponse(
        R"({"success":true,"id":"fb-5","token":"fb-tok-5","email":"ann@example.org","name":"Ann"})");
    auto logins = To("/session/login");
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_NE(logins[0]->request.body.find("\"facebookToken\":\"fb-tok-5\""), std::string::npos);
    // Name and token are checked before the server has answered: the account is stored as soon as
    // Facebook succeeds.
    EXPECT_EQ(pm->GetPlayerName(), "Ann");
    ASSERT_TRUE(pm->GetPlayer().token);
    EXPECT_EQ(*pm->GetPlayer().token, "fb-tok-5");
    Answer(logins[0], true, kAccepted);
    EXPECT_EQ(ended, std::vector<bool>{true});
}

TEST_F(LevelManTest, EachLoginReportsTheStarTotal) {
    pm->GetPlayer().starCount = 37;
    pm->GetPlayer().playerName.reset();
    pm->GetPlayer().token.reset();
    lm->TryLogin(nullptr, false);
    // With popup off and no stored token, Facebook's refusal has to come in over these frames
    // before the guest login is sent.
    game.RunFrames(3);
    ASSERT_EQ(To("/session/login").size(), 1u);
    // The total waits for the session: no update goes out with the login request, and exactly one
    // follows once it is accepted.
    EXPECT_TRUE(To("/leaderboard_auth/update").empty());
    Answer(To("/session/login")[0], true, kAccepted);
    auto updates = To("/leaderboard_auth/update");
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_NE(updates[0]->request.body.find("\"starCount\":37"), std::string::npos);
}

TEST_F(LevelManTest, UploadOrEdit) {
    const std::string content = R"({"width":0})";
    struct Case {
        const char* what;
        std::optional<int> editId;
        bool accepted;
        const char* path;
        const char* notice;
    };
    const Case cases[] = {
        {"a new level", std::nullopt, true, "/level_auth/upload",
         "Upload Success!\nAfter approval, your level will be displayed in the challenge lobby"},
        {"an edit sends the level's id", 42, true, "/level_auth/edit",
         "Upload Success!\nAfter approval, your level will be displayed in the challenge lobby"},
        {"refused", std::nullopt, false, "/level_auth/upload", "Connection Error, Please Try Again!"},
        {"an edit refused keeps the level being edited", 43, false, "/level_auth/edit",
         "Connection Error, Please Try Again!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DialogManager::Instance()->CloseAll();
        game.RunFrames(2);
        // With a session and a player name the login chain has nothing to do, so the upload itself
        // is the first and only request.
        LogInAsGuest();
        pm->GetPlayer().playerName = "Ann";
        // The level being edited stays set after an edit, accepted or not. Without this reset, the
        // refused new level would follow the edit of 42 and go to /level_auth/edit.
        lm->EndEditLevel();
        if (c.editId) {
            ServerLevelConfig mine;
            mine._id = *c.editId;
            lm->EditLevel(mine);
        }
        lm->TryUploadLevel(content);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_NE(sent[0].request.url.find(c.path), std::string::npos) << sent[0].request.url;
        if (c.editId)
            EXPECT_NE(sent[0].request.body.find("\"id\":" + std::to_string(*c.editId)), std::string::npos);
        // The refusal comes in a reply that arrived, with errno 1, and still ends in the
        // connection notice.
        Answer(&sent[0], true, c.accepted ? kOk : kRefused);
        EXPECT_EQ(NoticeText(), c.notice);
        // An upload never starts an edit, and the answer to an edit does not end it; EndEditLevel
        // does that.
        EXPECT_EQ(lm->editServerConfig.has_value(), c.editId.has_value());
    }
}

TEST_F(LevelManTest, UploadStopsWhenTheLoginFails) {
    pm->GetPlayer().playerName.reset();
    pm->GetPlayer().token.reset();
    lm->TryUploadLevel("{}");
    Top<FBLoginComponent>()->CloseClicked();
    ASSERT_EQ(To("/session/login").size(), 1u);
    Answer(To("/session/login")[0], false, "");
    EXPECT_EQ(NoticeText(), "Login Failed, Please Try Again!");
    // The failed login must end the whole upload: its notice is shown and the content is never
    // sent.
    EXPECT_TRUE(To("/level_auth/").empty());
}

// Builds a list reply from ids: {5, 6} gives two levels, each with the string "{}" as its content.
// An empty vector gives an empty data array.
std::string LevelsReply(const std::vector<int>& ids) {
    std::string out = R"({"errno":0,"data":[)";
    for (size_t i = 0; i < ids.size(); ++i)
        out += (i ? "," : "") + std::string(R"({"_id":)") + std::to_string(ids[i]) + R"(,"content":"{}"})";
    return out + "]}";
}

TEST_F(LevelManTest, FetchGuardIsPerKindAndAFailureKeepsTheList) {
    std::vector<std::string> answers;
    // Makes a callback that writes its call down as one string, such as "newest:ok:2" for two
    // levels or "newest failing:failed:null" when no list is handed over. One comparison then
    // checks who was answered, in which order and with what.
    auto note = [&](const char* who) {
        return [&answers, who](bool ok, const std::vector<ServerLevelConfig>* l) {
            answers.push_back(std::string(who) + (ok ? ":ok:" : ":failed:") + (l ? std::to_string(l->size()) : "null"));
        };
    };
    EXPECT_EQ(lm->GetLevelConfigs(LevelType::Newest), nullptr);
    lm->FetchLevels(LevelType::Newest, note("newest"));
    lm->FetchLevels(LevelType::Newest, note("newest again"));  // in flight: dropped, never answered
    lm->FetchLevels(LevelType::LikeSort, note("liked"));
    // Three calls but two requests: the guard blocks the second Newest, while LikeSort has a guard
    // of its own.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_TRUE(lm->IsFetching(LevelType::Newest));
    EXPECT_TRUE(lm->IsFetching(LevelType::LikeSort));
    Answer(&sent[0], true, LevelsReply({5, 6}));
    Answer(&sent[1], true, LevelsReply({8}));
    EXPECT_FALSE(lm->IsFetching(LevelType::Newest));
    EXPECT_EQ(answers, (std::vector<std::string>{"newest:ok:2", "liked:ok:1"}));

    // The first answer released the guard, so the same kind can be fetched again and a third
    // request goes out.
    lm->FetchLevels(LevelType::Newest, note("newest failing"));
    ASSERT_EQ(sent.size(), 3u);
    Answer(&sent[2], false, "");
    EXPECT_EQ(answers.back(), "newest failing:failed:null");
    // The failed caller was handed null, yet the two levels of the earlier fetch are still there,
    // and the guard is released after a failure too.
    ASSERT_NE(lm->GetLevelConfigs(LevelType::Newest), nullptr);
    EXPECT_EQ(lm->GetLevelConfigs(LevelType::Newest)->size(), 2u);
    EXPECT_FALSE(lm->IsFetching(LevelType::Newest));

    // Past the end of the list there is no current challenge and no next one.
    lm->ChooseLevelType(LevelType::Newest, 1);
    ASSERT_NE(lm->GetCurrentLevelConfig(), nullptr);
    EXPECT_EQ(lm->GetCurrentLevelConfig()->_id, 6);
    lm->EnterNextLevel();
    EXPECT_EQ(lm->GetCurrentLevelConfig(), nullptr);
    EXPECT_FALSE(lm->HasNextChallenge());
}

}  // namespace
