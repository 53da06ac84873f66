/*
 * Fills one row of the player's own levels: a badge for its standing, the counts and a small
 * board. Edit and remove taps do nothing themselves but hand the row's copy of the record to
 * onEdit and onRemove, which the owner of the row sets. Unlike a lobby row, one whose board cannot
 * be shown still takes both taps, so the player can repair or remove it.
 */
#include "community/MyLevelRowComponent.h"

#include "community/ChallengeBoard.h"
#include "community/CommunityTexts.h"
#include "community/VerticalScroll.h"
#include "core/AudioPlayer.h"
#include "engine/i18n/Localization.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "engine/ui/UI.h"
#include "levelformat/LevelLayout.h"

MyLevelRowComponent::Standing MyLevelRowComponent::StandingOf(const ServerLevelConfig& level) {
    // Deleted outranks approved: a level with both flags set shows as Hidden.
    if (level.deleted) return Standing::Hidden;
    return level.approved ? Standing::Approved : Standing::Waiting;
}

void MyLevelRowComponent::Bind(engine::PrefabRefs& refs) {
    ndPreview = refs.Object("ndPreview");
    ndBroken = refs.Object("ndBroken");
    imgState = refs.Get<engine::Image>("ndState");
    lblState = refs.Get<engine::Label>("lblState");
    lblLikes = refs.Get<engine::Label>("lblLikes");
    lblPlays = refs.Get<engine::Label>("lblPlays");
    lblWinRate = refs.Get<engine::Label>("lblWinRate");
    refs.BindButton("btnEdit", this, &MyLevelRowComponent::EditClicked);
    refs.BindButton("btnRemove", this, &MyLevelRowComponent::RemoveClicked);
}

void MyLevelRowComponent::Init(const ServerLevelConfig& level, int index, VerticalScroll* scroll) {
    // Kept as a copy because the taps pass it on after Init has returned.
    level_ = level;
    scroll_ = scroll;
    switch (StandingOf(level)) {
        case Standing::Waiting:
            imgState->SetSprite("CommunityUI", "badge_waiting");
            lblState->SetText(engine::Localization::Get(CommunityTexts::kWaiting));
            break;
        case Standing::Approved:
            imgState->SetSprite("CommunityUI", "badge_approved");
            lblState->SetText(engine::Localization::Get(CommunityTexts::kApproved));
            break;
        case Standing::Hidden:
            imgState->SetSprite("CommunityUI", "badge_hidden");
            lblState->SetText(engine::Localization::Get(CommunityTexts::kHidden));
            break;
    }
    lblLikes->SetText(std::to_string(level.likeCount));
    lblPlays->SetText(std::to_string(level.challengeCount));
    lblWinRate->SetText(ChallengeBoard::WinRate(level));
    auto layout = ChallengeBoard::Read(level);
    // BuildPreview is tried only with a layout that was read, and its failure marks the row as
    // broken too.
    bool broken = !layout || !ChallengeBoard::BuildPreview(level, layout, ndPreview, index);
    ndBroken->SetActive(broken);
}

void MyLevelRowComponent::EditClicked() {
    if (scroll_ && scroll_->dragging()) return;  // the end of a drag
    AudioPlayer::Instance()->PlayEffectByKey("button");
    // With no handler set, the tap just plays its sound.
    if (onEdit) onEdit(level_);
}

void MyLevelRowComponent::RemoveClicked() {
    // Letting go after a drag can land on this button, and that must not count as asking to remove
    // the level.
    if (scroll_ && scroll_->dragging()) return;
    AudioPlayer::Instance()->PlayEffectByKey("button");
    if (onRemove) onRemove(level_);
}
