// Judging the board after the last line, and what follows a win or a loss.
#include "core/AudioHelper.h"
#include "engine/i18n/Localization.h"
#include "core/AudioPlayer.h"
#include "core/NoticeComponent.h"
#include "engine/app/FaultGuard.h"
#include "engine/log/Log.h"
#include "engine/render/Renderers.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UI.h"
#include "game/BoardRules.h"
#include "game/Player.h"
#include "game/VorpaneGameScene.h"
#include "online/LevelMan.h"
#include "store/ItemUseMarks.h"
#include "profile/PlayerMan.h"
#include "progression/AppConstant.h"
#include "progression/GameMan.h"
#include "progression/LevelStars.h"
#include "progression/VorpaneSuccessComponent.h"
#include "services/AdsManager.h"
#include "store/DiamondsCollect.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <cmath>

#include <memory>

using engine::GameObject;
using Actors = std::vector<GameObject*>;

namespace {

// An object without a Player component counts as Grass, so the filters and kind sets below never
// have to handle a missing type.
PlayerType TypeOf(GameObject* g) {
    auto* p = g->GetComponent<Player>();
    return p ? p->type : PlayerType::Grass;
}

AudioPlayer* Audio() { return AudioPlayer::Instance(); }

}  // namespace

bool VorpaneGameScene::IsHasPlayer(const Actors& players, PlayerType type) {
    for (GameObject* g : players)
        if (TypeOf(g) == type) return true;
    return false;
}

// Keeps the order of the incoming list, and gives an empty list when no actor is of the type.
Actors VorpaneGameScene::GetPlayersByType(const Actors& players, PlayerType type) {
    Actors out;
    for (GameObject* g : players)
        if (TypeOf(g) == type) out.push_back(g);
    return out;
}

// Compares every candidate and keeps the nearest. A tie goes to the earlier one, because only a
// strictly smaller distance replaces the best. The result is null for an empty list or when
// nothing is nearer than 10000 units, so callers must test it.
GameObject* VorpaneGameScene::GetCloestPlayer(GameObject* player, const Actors& list) {
    GameObject* best = nullptr;
    float bestDistance = 10000.f;
    glm::vec3 from = player->WorldPosition();
    for (GameObject* g : list) {
        float d = glm::distance(from, g->WorldPosition());
        if (d < bestDistance) {
            bestDistance = d;
            best = g;
        }
    }
    return best;
}

// Joins two lists by index: entry i of the tracker's result must belong to entry i of
// GroundPieces(). Both come from the same pieces vector, so a cut between two calls cannot mix
// them up.
std::vector<std::pair<GameObject*, Actors>> VorpaneGameScene::Populations() {
    auto pieces = GroundPieces();
    auto populations = board_.Populations(pieces);
    std::vector<std::pair<GameObject*, Actors>> out;
    for (size_t i = 0; i < pieces.size(); ++i) out.emplace_back(pieces[i], std::move(populations[i]));
    return out;
}

// Judges each piece by its own kinds and by the kinds of the whole level, since the same piece can
// be fine in one level and lost in another. It applies the same rule as CheckIsFail but starts no
// animation, so it can be called again after the verdict.
Actors VorpaneGameScene::FailingPieces() {
    BoardRules::Kinds level = KindsOf(ndPlayers);
    Actors failing;
    for (auto& [piece, actors] : Populations())
        if (BoardRules::PieceFails(level, KindsOf(actors))) failing.push_back(piece);
    return failing;
}

// One failing piece loses the board. CheckIsFail both judges and animates, so stopping at the
// first failure would leave the other pieces still. OnWin and OnFail test the game step
// themselves, which is why nothing is tested here.
void VorpaneGameScene::CheckWin() {
    bool failed = false;
    // Every piece is judged, so the animations of all failing pieces play together.
    for (auto& [piece, actors] : Populations())
        if (CheckIsFail(actors)) failed = true;
    engine::Log::Info(std::string("CheckWin:") + (failed ? "fail" : "win"));
    if (failed) OnFail();
    else OnWin();
}

BoardRules::Kinds VorpaneGameScene::KindsOf(const Actors& players) {
    BoardRules::Kinds kinds;
    for (GameObject* g : players) kinds.Add(TypeOf(g));
    return kinds;
}

// The return value comes from BoardRules alone; the branches below only choose what is shown.
// Their order matters: a piece with a wolf, a pig and grass shows the wolf going for the pig, and
// the pig does not graze. In a mixed level, a failing piece without pigs returns true with no
// animation.
bool VorpaneGameScene::CheckIsFail(const Actors& p) {
    BoardRules::Kinds level = KindsOf(ndPlayers), piece = KindsOf(p);
    bool fails = BoardRules::PieceFails(level, piece);
    Actors wolves = GetPlayersByType(p, PlayerType::Wolf);
    Actors pigs = GetPlayersByType(p, PlayerType::Pig);
    Actors grass = GetPlayersByType(p, PlayerType::Grass);
    if (level.OneKind()) {
        if (fails) ShowFightTogetherAnim(p);
    } else if (!wolves.empty() && !pigs.empty()) {
        ShowEatOtherAnim(wolves, pigs, false);
    } else if (!pigs.empty() && !grass.empty()) {
        ShowEatOtherAnim(pigs, grass, true);  // a happy pig grazes
    } else if (fails && !pigs.empty()) {
        for (GameObject* pig : pigs) pig->GetComponent<Player>()->ShowStarve();
    }
    return fails;
}

// Sends all actors to their average position and shows one puff of smoke there. The list must not
// be empty, because the code divides by its size and takes its first element. Actors at x = 0 and
// x = 2 meet at x = 1.
void VorpaneGameScene::ShowFightTogetherAnim(const Actors& players) {
    AudioHelper::Instance()->PlayAudio("fight", 0.3f);
    glm::vec2 mid(0.f);
    for (GameObject* g : players) mid += glm::vec2(g->WorldPosition());
    mid /= static_cast<float>(players.size());
    // Shared by all the arrival callbacks, so that only the last one shows the smoke: with three
    // actors it counts 3, 2, 1, 0. A plain local would be gone before the first actor arrives.
    auto left = std::make_shared<int>(static_cast<int>(players.size()));
    engine::Ref<GameObject> first(players.front());
    engine::Ref<VorpaneGameScene> self(this);
    for (GameObject* g : players) {
        g->GetComponent<Player>()->MoveToMiddle(mid, [left, first, self] {
            if (--*left > 0) return;
            if (auto* s = self.get(); s && first) s->ShowFailEffect(first->WorldPosition());
        });
    }
}

// Each eater goes to its own nearest target, so two eaters may pick the same one. Grazing is
// silent and ends without smoke, as it is no failure; the other case plays the fight sound and
// puts smoke on the target, if scene and target still exist on arrival.
void VorpaneGameScene::ShowEatOtherAnim(const Actors& eaters, const Actors& targets, bool eatGrass) {
    if (!eatGrass) AudioHelper::Instance()->PlayAudio("fight", 0.3f);
    engine::Ref<VorpaneGameScene> self(this);
    for (GameObject* eater : eaters) {
        GameObject* target = GetCloestPlayer(eater, targets);
        if (!target) continue;
        glm::vec2 goal(target->WorldPosition());
        if (eatGrass) {
            glm::vec2 d = goal - glm::vec2(eater->WorldPosition());
            float len = glm::length(d);
            // Pulls the goal back along the line of approach: an eater at x = 0 with grass at x =
            // 1 stops at x = 0.8. The length test avoids dividing by zero when both stand on the
            // same spot.
            if (len > 1e-5f) goal -= d / len * 0.2f;  // stop short of the tuft
        }
        engine::Ref<GameObject> t(target);
        eater->GetComponent<Player>()->MoveToMiddle(goal, [self, t, eatGrass] {
            if (eatGrass) return;
            if (auto* s = self.get(); s && t) s->ShowFailEffect(t->WorldPosition());
        });
    }
}

// The smoke is decoration, so an exception while creating it is reported and swallowed here
// instead of breaking the tween callback that asked for it.
void VorpaneGameScene::ShowFailEffect(glm::vec3 worldPos) {
    try {
        GameObject* smoke = engine::Prefab::Instantiate(AppConstant::GamePrefix + "Prefabs/Effect/Smoke", ndGameView);
        smoke->localScale = glm::vec3(1.f);
        smoke->SetWorldPosition({worldPos.x, worldPos.y, 0.f});
    } catch (const std::exception& e) {
        engine::FaultGuard::Report("smoke effect not shown", e);
    }
}

// Asks FailingPieces again rather than taking a list from CheckWin. Pieces without a polygon
// renderer are skipped, and the callback checks its reference on each step because a piece may be
// destroyed during the blink.
void VorpaneGameScene::MarkFailingPieces() {
    for (GameObject* piece : FailingPieces()) {
        engine::Ref<engine::PolygonRenderer> look(piece->GetComponent<engine::PolygonRenderer>());
        if (!look) continue;
        engine::Tween blink;
        // The tint weight is 0 at k = 0, 0.4 and 0.8, and 1 at k = 0.2, 0.6 and 1. The odd factor
        // 5 is what makes the curve end on full tint; an even one would end on the untinted
        // colour.
        blink.Custom(0.9f, [look](float k) {
            // Three blinks, ending on the mark.
            float on = k >= 1.f ? 1.f : 0.5f - 0.5f * std::cos(k * 5.f * 3.14159265f);
            if (auto* r = look.get()) r->tint = glm::mix(glm::vec4(1.f), kFailedPieceTint, on);
        }).Owner(this);
        engine::Timeline::Get().Play(std::move(blink));
    }
}

// The small scale is set before the tween starts, so the banner grows from 0.6. OutBack overshoots
// full size a little and then settles on it.
void VorpaneGameScene::PopVerdict(GameObject* banner) {
    banner->SetActive(true);
    banner->localScale = glm::vec3(0.6f);
    engine::Tween pop;
    pop.ScaleTo(banner, glm::vec3(1.f), 0.25f, engine::Ease::OutBack).Owner(this);
    engine::Timeline::Get().Play(std::move(pop));
}

// Wolves run only in a level without pigs; when both are present the pigs run. A level with grass
// alone has nobody to animate and returns early.
void VorpaneGameScene::ShowWinAnim() {
    bool wolves = IsHasPlayer(ndPlayers, PlayerType::Wolf), pigs = IsHasPlayer(ndPlayers, PlayerType::Pig);
    PlayerType who = wolves && !pigs ? PlayerType::Wolf : PlayerType::Pig;
    if (!wolves && !pigs) return;
    for (GameObject* g : GetPlayersByType(ndPlayers, who)) g->GetComponent<Player>()->ShowRunAnim();
}

// The step test lets an attempt end only once: whichever of OnWin and OnFail comes first moves the
// step off Start, and later calls return at once.
void VorpaneGameScene::OnWin() {
    if (gameStep != GameStep::Start) return;
    gameStep = GameStep::Win;
    Audio()->PlayEffectByKey("ding");
    Audio()->VibrateLong();
    PopVerdict(ndSuccesss);
    ShowWinAnim();

    auto* gm = GameMan::Instance();
    bool hasReward = false;
    if (gm->tryLevel) {
        cacheLineHints = lineHints;
    } else if (IsChallenge()) {
        // No normal progress, reward or stars: the server hears of the first win.
        LevelMan::Instance()->OnChallengeWon(config->id);
    } else {
        int reached = gm->IsStageLevel() ? PlayerMan::Instance()->GetStageLevel(gm->levelListType)
                                         : PlayerMan::Instance()->GetPlayer().level;
        // Only the level the player has reached counts as new progress. With 12 reached, winning
        // 12 calls GameWin and earns the reward, while winning 7 is a replay without one.
        if (config->id == reached) {
            gm->GameWin();
            hasReward = true;
        } else {
            gm->GameWinWithReplay();
        }
        // Read after GameWin and just before RecordStars, so the comparison sees only what
        // recording changed. A replay that does not raise the total reports nothing.
        int starsBefore = PlayerMan::Instance()->GetPlayer().starCount;
        RecordStars();
        if (PlayerMan::Instance()->GetPlayer().starCount > starsBefore) LevelMan::ReportStars();
    }
    // Without an ad the dialog opens 1.5 seconds after the win, 0.6 here plus 0.9 in next. When
    // ShowInterstitial returns false, next is called directly. It holds a reference instead of
    // this, because an ad may finish after the scene is gone.
    engine::Timeline::Get().After(0.6f, [this, hasReward] {
        auto next = [self = engine::Ref<VorpaneGameScene>(this), hasReward] {
            engine::Timeline::Get().After(0.9f, [self, hasReward] {
                if (auto* s = self.get()) s->ShowWinDialog(hasReward);
            }, self.get());
        };
        if (!AdsManager::Instance()->ShowInterstitial(AdsPlace::Pass, next)) next();
    }, this);
}

void VorpaneGameScene::ShowWinDialog(bool hasReward) {
    Audio()->PlayEffectByKey("level_win");
    if (GameMan::Instance()->tryLevel) {
        NoticeComponent::CreateAndPopYes(engine::Localization::Get("you_win"), nullptr);
        return;
    }
    // Copied because the button callbacks run later and must not reach into the scene or its
    // config.
    int levelId = config->id;
    VorpaneSuccessComponent* dialog = nullptr;
    if (IsChallenge()) {
        dialog = VorpaneSuccessComponent::CreateAndPop(
            levelId, true, false, 0,
            [] {
                auto* lm = LevelMan::Instance();
                // Must come before HasNextChallenge, whose answer then applies after the step
                // forward and decides between the next challenge and the list.
                lm->EnterNextLevel();
                engine::SceneManager::Get().LoadScene(lm->HasNextChallenge() ? "GameScene" : "EditorLevelScene");
            },
            [] { engine::SceneManager::Get().LoadScene("GameScene"); });
    } else {
        dialog = VorpaneSuccessComponent::CreateAndPop(
            levelId, false, hasReward, currentDiamonds, [] { GameMan::Instance()->EnterNextLevel(); },
            [levelId] {
                // Sets the level explicitly, so a replay loads the one just won whatever
                // currentLevel holds by then.
                GameMan::Instance()->currentLevel = levelId;
                engine::SceneManager::Get().LoadScene("GameScene");
            });
    }
    if (dialog) dialog->ShowStars(earnedStars);
}

// Sets earnedStars, which ShowWinDialog reads later, so it has to run before the dialog opens. A
// challenge returns before anything is computed or stored.
void VorpaneGameScene::RecordStars() {
    if (LevelMan::Instance()->IsPlayingChallenge()) return;
    // A tutorial's hint is the lesson, not help the player chose.
    bool hintUsed = !IsTutorial() && ItemUseMarks::IsInUse(ItemType::HINT, levelListType, config->id);
    earnedStars = LevelStars::ForWin(hintUsed, rememberUsed);
    LevelStars::Record(levelListType, config->id, earnedStars);
    engine::Log::Info("LevelStars:" + std::to_string(config->id) + "," + std::to_string(earnedStars));
}

// The 0.9 second blink fits into the 1.5 seconds before the ad or restart. Without an ad the scene
// reloads after 1.8 seconds in all, which starts a new attempt.
void VorpaneGameScene::OnFail() {
    if (gameStep != GameStep::Start) return;
    gameStep = GameStep::End;
    PopVerdict(ndFail);
    MarkFailingPieces();
    Audio()->PlayEffectByKey("level_failed");
    Audio()->VibrateLong();
    GameMan::Instance()->GameOver();
    engine::Timeline::Get().After(1.5f, [this] {
        auto restart = [self = engine::Ref<VorpaneGameScene>(this)] {
            engine::Timeline::Get().After(0.3f, [] { engine::SceneManager::Get().LoadScene("GameScene"); }, self.get());
        };
        if (!AdsManager::Instance()->ShowInterstitial(AdsPlace::Pass, restart)) restart();
    }, this);
}

// The count and its label change at once, without waiting for the flying image, and also when
// there is no DiamondsCollect to play it. ShowWinDialog later passes currentDiamonds to the dialog
// of a normal level.
void VorpaneGameScene::OnCollectDiamonds(GameObject* diamond) {
    // The gem leaves the board and flies, as an image, to the collected count.
    diamond->SetActive(false);
    if (auto* collect = DiamondsCollect::Instance) {
        glm::vec2 from = DiamondsCollect::CanvasPointOfWorld(glm::vec2(diamond->WorldPosition()));
        collect->PlayClaimAnim(from, lblCurrentDiamonds->gameObject(), 1, nullptr);
    }
    ++currentDiamonds;
    ndCurrentDiamonds->SetActive(true);
    lblCurrentDiamonds->SetText(std::to_string(currentDiamonds));
    Audio()->Vibrate("light");
}

