/*
 * Fills one lobby row from a level record and answers its taps. Init copies the record, builds the
 * preview and settles broken_, which PlayClicked and LikeClicked check before acting. Playing
 * passes the row's list type and index to LevelMan and loads the game scene. Liking goes through
 * CommunityMan, and ShowLike redraws the heart and the count both when the like is sent and when
 * its answer arrives.
 */
#include "community/ChallengeRowComponent.h"

#include "community/ChallengeBoard.h"
#include "community/CommunityMan.h"
#include "community/CommunityTexts.h"
#include "community/VerticalScroll.h"
#include "core/AudioPlayer.h"
#include "engine/i18n/Localization.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UI.h"
#include "levelformat/LevelLayout.h"
#include "online/LevelMan.h"
#include "profile/PlayerMan.h"

namespace {
constexpr const char* kAtlas = "CommunityUI";
}

void ChallengeRowComponent::Bind(engine::PrefabRefs& refs) {
    ndPreview = refs.Object("ndPreview");
    ndBroken = refs.Object("ndBroken");
    ndStats = refs.Object("ndStats");
    lblAuthor = refs.Get<engine::Label>("lblAuthor");
    lblLikes = refs.Get<engine::Label>("lblLikes");
    lblPlays = refs.Get<engine::Label>("lblPlays");
    lblWinRate = refs.Get<engine::Label>("lblWinRate");
    lblBroken = refs.Get<engine::Label>("lblBroken");
    btnLike = refs.Get<engine::Button>("btnLike");
    // The Image sits on the same object as the Button; ShowLike swaps its sprite.
    imgLike = refs.Get<engine::Image>("btnLike");
    if (btnLike) btnLike->onClick = [this] { LikeClicked(); };
    if (auto* b = gameObject()->GetComponent<engine::Button>()) b->onClick = [this] { PlayClicked(); };
}

void ChallengeRowComponent::Init(const ServerLevelConfig& level, LevelType type, int index, VerticalScroll* scroll) {
    // A copy, because the clicks and the like's answer need the record long after this call.
    level_ = level;
    type_ = type;
    index_ = index;
    scroll_ = scroll;
    likedHere_ = false;
    lblAuthor->SetText(level.playerName.empty() ? engine::Localization::Get(CommunityTexts::kGuest) : level.playerName);
    lblPlays->SetText(std::to_string(level.challengeCount));
    lblWinRate->SetText(ChallengeBoard::WinRate(level));
    auto layout = ChallengeBoard::Read(level);
    // The order matters: a null layout stops the test before BuildPreview is called. A layout that
    // reads but cannot be built marks the row broken as well.
    broken_ = !layout || !ChallengeBoard::BuildPreview(level, layout, ndPreview, index);
    ndBroken->SetActive(broken_);
    ndStats->SetActive(!broken_);
    lblBroken->gameObject()->SetActive(broken_);
    btnLike->gameObject()->SetActive(!broken_);
    if (auto* img = gameObject()->GetComponent<engine::Image>())
        img->SetSprite(kAtlas, broken_ ? "lobby_row_broken" : "lobby_row");
    ShowLike();
}

void ChallengeRowComponent::ShowLike() {
    bool liked = CommunityMan::Instance()->ShowsLiked(level_._id);
    imgLike->SetSprite(kAtlas, liked ? "like_on" : "like_off");
    // The heart and the number move separately: with 12 likes on record, the heart lights while
    // the like is being sent but the label stays at 12, and turns to 13 only once the server has
    // said yes.
    lblLikes->SetText(std::to_string(level_.likeCount + (likedHere_ ? 1 : 0)));
}

void ChallengeRowComponent::PlayClicked() {
    if (scroll_ && scroll_->dragging()) return;  // the end of a drag
    if (broken_) return;
    AudioPlayer::Instance()->PlayEffectByKey("button");
    // Makes the lobby reopen on the tab this level was played from.
    CommunityMan::Instance()->lastTab = type_;
    LevelMan::Instance()->ChooseLevelType(type_, index_);
    PlayerMan::Instance()->SetPlayedChallenge(level_._id);
    engine::Log::Info("community: play challenge " + std::to_string(level_._id));
    engine::SceneManager::Get().LoadScene("GameScene");
}

void ChallengeRowComponent::LikeClicked() {
    if (scroll_ && scroll_->dragging()) return;
    if (broken_) return;
    AudioPlayer::Instance()->PlayEffectByKey("button");
    // Switching tabs destroys the rows, possibly before the server answers, so the callback holds
    // a Ref and not the bare pointer.
    engine::Ref<ChallengeRowComponent> self(this);
    int id = level_._id;
    bool sent = CommunityMan::Instance()->Like(id, [self, id](bool ok) {
        auto* row = self.get();
        // Init may have given the row another level meanwhile; that level must not get the extra
        // like.
        if (!row || row->level_._id != id) return;
        row->likedHere_ = ok;
        // After a refusal the id is no longer among the likes being sent, so this puts the heart
        // out again.
        row->ShowLike();
    });
    if (sent) ShowLike();
}
