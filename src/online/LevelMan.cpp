/*
 * Keeps the fetched level lists by type and the challenge being played, and runs the login that
 * precedes an upload. TryLogin picks one route: the present session, a stored Facebook token, or a
 * fresh Facebook login that falls back to a guest session. Server logins go through LoginToServer,
 * which also reports the stars. TryUploadLevel waits for that outcome, then edits or uploads
 * depending on editServerConfig.
 */
#include "online/LevelMan.h"

#include "core/NoticeComponent.h"
#include "core/Utils.h"
#include "engine/i18n/Localization.h"
#include "engine/scene/Scene.h"
#include "online/FBLoginComponent.h"
#include "online/FacebookManager.h"
#include "online/HttpMan.h"
#include "profile/PlayerMan.h"
#include "progression/ConfigRecords.h"
#include "services/AnalyseManager.h"

namespace {
constexpr int kFetchCount = 30;
}

void LevelMan::ChooseLevelType(LevelType type, int idx) {
    currentLevelType_ = type;
    levelIdx_ = idx;
    playingChallenge_ = true;
}

const std::vector<ServerLevelConfig>* LevelMan::GetLevelConfigs(LevelType type) const {
    auto it = levelsMap_.find(type);
    return it == levelsMap_.end() ? nullptr : &it->second;
}

const ServerLevelConfig* LevelMan::GetCurrentLevelConfig() const {
    const auto* list = GetLevelConfigs(currentLevelType_);
    // ChooseLevelType stores any index, so the range is checked here: with 30 levels, 29 is the
    // last and 30 gives null.
    if (!list || levelIdx_ < 0 || levelIdx_ >= static_cast<int>(list->size())) return nullptr;
    return &(*list)[static_cast<size_t>(levelIdx_)];
}

bool LevelMan::IsFetching(LevelType type) const {
    auto it = fetchingMap_.find(type);
    return it != fetchingMap_.end() && it->second;
}

void LevelMan::FetchLevels(LevelType type, Fetched callback) {
    // A call made during a running fetch of this type is dropped, and its callback is not called.
    if (IsFetching(type)) return;
    fetchingMap_[type] = true;
    HttpMan::Instance()->FetchLevels(type, kFetchCount, [this, type, callback](bool ok, const auto* levels) {
        if (ok && levels) {
            // Replaced only on success, so a failed fetch leaves the earlier list in place.
            levelsMap_[type] = *levels;
            if (callback) callback(true, &levelsMap_[type]);
        } else if (callback) {
            callback(false, nullptr);
        }
        // Cleared after the callback, so a fetch of the same type started inside it is dropped.
        fetchingMap_[type] = false;
    });
}

void LevelMan::FetchMyLevels(Fetched callback) {
    HttpMan::Instance()->FetchMyLevels([this, callback](bool ok, const auto* levels) {
        if (ok && levels) levelsMap_[LevelType::MyLevel] = *levels;
        // This is the reply's own list, valid only during the callback; the lasting copy is in
        // levelsMap_.
        if (callback) callback(ok, levels);
    });
}

void LevelMan::OnChallengeWon(int id) {
    auto* pm = PlayerMan::Instance();
    if (pm->IsWonChallenge(id)) return;
    // Marked before the request, whose outcome is ignored: a repeated win is not counted twice,
    // and a failed post is not retried.
    pm->SetWonChallenge(id);
    HttpMan::Instance()->AddLevelWinCount(id, nullptr);
}

void LevelMan::Update() {
    // Taking the queue out first lets an action add to nextFrame_ without disturbing this loop;
    // what it adds waits for the next Update.
    auto due = std::move(nextFrame_);
    nextFrame_.clear();
    for (auto& action : due) action();
}

void LevelMan::EndEditLevel() {
    // With this empty, TryUploadLevel sends a new level instead of an edit.
    editServerConfig.reset();
    tryLevelConfig.reset();
}

void LevelMan::TryLogin(Ended endAction, bool popup) {
    auto* http = HttpMan::Instance();
    if (http->IsLogined() && http->IsBindFB()) {
        if (endAction) endAction(true);
        return;
    }
    const auto& storedToken = PlayerMan::Instance()->GetPlayer().token;
    if (storedToken && !storedToken->empty()) {
        // If this login fails, endAction gets false; neither Facebook nor a guest login is tried
        // afterwards.
        LoginToServer(*storedToken, std::move(endAction));
        return;
    }
    auto withAnswer = [endAction = std::move(endAction)](const std::optional<FBLoginResponse>& response) {
        if (!response || !response->success) {
            // No Facebook: a session of any kind will do, a guest one when there is none.
            if (HttpMan::Instance()->IsLogined()) {
                if (endAction) endAction(true);
            } else {
                LevelMan::Instance()->LoginToServer("", endAction);
            }
            return;
        }
        AnalyseManager::Instance()->TrackEvent("BindFBSuccess");
        PlayerMan::Instance()->UpdatePlayerName(response->name, response->email, response->id, response->token);
        LevelMan::Instance()->LoginToServer(response->token, endAction);
    };
    if (popup) {
        // A popup that cannot be created counts as no Facebook answer, so the present session or a
        // guest one is used.
        if (!FBLoginComponent::CreateAndPop(withAnswer)) withAnswer(std::nullopt);
        return;
    }
    Utils::ShowLoading();
    FacebookManager::Instance()->FBLogin([withAnswer](const std::optional<FBLoginResponse>& response) {
        Utils::HideLoading();
        withAnswer(response);
    });
}

void LevelMan::LoginToServer(const std::string& facebookToken, Ended endAction) {
    Utils::ShowLoading();
    HttpMan::Instance()->Login(facebookToken, [endAction = std::move(endAction)](bool ok) {
        if (!ok) NoticeComponent::CreateAndPopYes(engine::Localization::Get("login_failed"), nullptr);
        else ReportStars();
        Utils::HideLoading();
        if (endAction) endAction(ok);
    });
}

void LevelMan::ReportStars() {
    if (!HttpMan::Instance()->IsLogined()) return;
    HttpMan::Instance()->UpdateLeaderboard(PlayerMan::Instance()->GetPlayer().starCount, nullptr);
}

void LevelMan::TryUploadLevel(const std::string& data) {
    TryLogin(
        [data](bool logined) {
            if (!logined) return;  // the login step has told the player
            Utils::ShowLoading();
            auto answered = [](bool ok) {
                if (ok) {
                    NoticeComponent::CreateAndPopYes(engine::Localization::Get("upload_success"), [] {
                        engine::SceneManager::Get().LoadScene("MyLevelScene");
                    });
                } else {
                    NoticeComponent::CreateAndPopYes(engine::Localization::Get("connection_error"), nullptr);
                }
                Utils::HideLoading();
            };
            // Read once the login has ended, not when the upload was asked for, so the state at
            // that moment decides between edit and upload.
            auto& edit = LevelMan::Instance()->editServerConfig;
            if (edit) HttpMan::Instance()->EditLevel(data, edit->_id, answered);
            else HttpMan::Instance()->UploadLevel(data, answered);
        },
        true);
}
