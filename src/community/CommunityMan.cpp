/*
 * Carries the player to a community screen, with a login on the way, and sends likes. OpenScreen
 * stores the target and starts the login; Update loads the scene once the login has ended and no
 * dialog is up. Likes on their way sit in sendingLikes_ until the server answers, and accepted
 * ones move to PlayerMan.
 */
#include "community/CommunityMan.h"

#include "community/CommunityTexts.h"
#include "core/DialogManager.h"
#include "core/NoticeComponent.h"
#include "engine/i18n/Localization.h"
#include "engine/log/Log.h"
#include "engine/scene/Scene.h"
#include "online/HttpMan.h"
#include "online/LevelMan.h"
#include "profile/PlayerMan.h"
#include "progression/Constant.h"

bool CommunityMan::EntrancesOpen() { return PlayerMan::Instance()->GetPlayer().level >= Constant::ChallengeUnlockLevel; }

void CommunityMan::OpenScreen(const std::string& scene) {
    if (IsOpening()) return;  // a second press while the login runs
    if (loggedIn_) {
        engine::SceneManager::Get().LoadScene(scene);
        return;
    }
    pendingScene_ = scene;
    loginEnded_ = false;
    engine::Ref<CommunityMan> self(this);
    LevelMan::Instance()->TryLogin(
        [self](bool ok) {
            auto* me = self.get();
            if (!me) return;
            me->loggedIn_ = ok;
            me->loginEnded_ = true;
            engine::Log::Info(std::string("community: login ") + (ok ? "ok" : "failed"));
        },
        true);
    // Covers a login that ended inside TryLogin, without waiting for the next frame.
    Update();
}

void CommunityMan::Update() {
    if (pendingScene_.empty() || !loginEnded_) return;
    // The login's own notice (a failure) is read first: a scene change would close it.
    if (DialogManager::Instance()->HasDialog()) return;
    std::string scene = std::move(pendingScene_);
    // A moved-from string need not be empty, and IsOpening would block further openings until it
    // is.
    pendingScene_.clear();
    engine::SceneManager::Get().LoadScene(scene);
}

bool CommunityMan::ShowsLiked(int levelId) const {
    return IsLikeSending(levelId) || PlayerMan::Instance()->IsLiked(levelId);
}

bool CommunityMan::Like(int levelId, std::function<void(bool ok)> done) {
    if (ShowsLiked(levelId)) return false;
    sendingLikes_.insert(levelId);
    engine::Ref<CommunityMan> self(this);
    HttpMan::Instance()->FeedBackLevel(levelId, true, [self, levelId, done](bool ok) {
        // The id leaves the set and SetLiked runs before `done`, so a caller that asks ShowsLiked
        // from there gets the final state.
        if (auto* me = self.get()) me->sendingLikes_.erase(levelId);
        if (ok) PlayerMan::Instance()->SetLiked(levelId);
        else NoticeComponent::CreateAndPopYes(engine::Localization::Get(CommunityTexts::kConnectionError), nullptr);
        if (done) done(ok);
    });
    return true;
}
