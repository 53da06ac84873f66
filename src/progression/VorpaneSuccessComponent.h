#pragma once
#include "core/DialogComponent.h"
#include "profile/ItemType.h"

#include <glm/vec3.hpp>

#include <functional>
#include <string>

namespace engine {
class GameObject;
class Label;
}  // namespace engine

// The dialog after a won level: the diamonds of a first win (taken as they
// are or multiplied by a video), retry and home, then the follow-ups of a
// win in their fixed order: the tried skin kept or given back, a free skin,
// the box room, and the next level.
class CoinsManager;

class VorpaneSuccessComponent : public DialogComponent {
public:
    using Action = std::function<void()>;
    static constexpr const char* kTemplate = "Prefabs/SuccessView";

    // The dialogs the follow-ups open. Each answers once, when it closes; the
    // free-skin offer returns false (and never answers) when it opens nothing.
    struct FollowUps {
        std::function<void(int skinId, ItemType kind, std::function<void(bool kept)> closed)> keepSkin;
        std::function<bool(int levelId, Action closed)> freeSkin;
        std::function<void(Action closed)> boxRoom;
    };
    static FollowUps DefaultFollowUps();
    static inline FollowUps followUps = DefaultFollowUps();

    // `diamonds`: the diamonds collected during the attempt, paid with the reward.
    static VorpaneSuccessComponent* CreateAndPop(int levelId, bool challenge, bool hasReward, int diamonds, Action next,
                                                 Action retry);

    // Template references.
    std::string diamondPrefab = "Prefabs/UI/FlyDiamond";  // under the game prefix
    engine::Label* lblWatchAdsDiamondsText = nullptr;
    engine::GameObject* endEffect = nullptr;
    engine::GameObject* startEffect = nullptr;
    engine::Label* lblReward = nullptr;
    engine::GameObject* ndReward = nullptr;
    engine::Label* lblTitle = nullptr;
    engine::GameObject* ndCollected = nullptr;
    engine::Label* lblCollected = nullptr;
    engine::GameObject* ndStars = nullptr;
    engine::GameObject* btnNextWithoutClaim = nullptr;

    // State.
    Action nextCallback;
    Action retryCallback;
    bool isClaiming = false;
    int levelId = 0;
    bool isChallenge = false;
    int diamondCount = 0;
    bool hasReward = false;
    int collectedDiamonds = 0;  // paid once, with the first claim of the win
    int stars = 0;

    void Load(const engine::Props& p) override;
    void Bind(engine::PrefabRefs& refs) override;
    void InitWith(int levelId, bool challenge, bool hasReward, int diamonds, Action next, Action retry);
    // The stars of the attempt, lit one after the other.
    void ShowStars(int count);

    // Buttons.
    void OnNextClicked();
    void OnNextWithoutClaimClicked();
    void OnRetryClicked();
    void HomeClicked();
    void LobbyClicked();
    void OnCloseClicked();
    void WatchAdsClaimClicked();
    void CloseAndEnterNext();
    // The video's answer: `multi` times the reward is claimed; 0 leaves the dialog as it was.
    void ClaimMultiplied(int multi);

    // Flies ten diamonds from `start` to `endEffect`; the first to land adds
    // `rewardDiamonds` to the balance, `endAction` runs 0.5 s after the last.
    void ShowClaimAnim(glm::vec3 start, int rewardDiamonds, Action endAction);
    void Close();

    // The follow-ups, in order.
    void AfterClaim();
    void AfterCheckTrySkin();
    void AfterGetSkin();

private:
    // Claims the win's diamonds (`rewardDiamonds` and the collected ones) from `startEffect`.
    void ClaimWin(int rewardDiamonds, Action endAction);
    void GoHome();
    CoinsManager* coins_ = nullptr;
};

void RegisterWinComponents();
