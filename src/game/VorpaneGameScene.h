#pragma once
#include "engine/scene/Component.h"
#include "game/BoardRules.h"
#include "game/GameStep.h"
#include "game/BoardTracker.h"
#include "game/Player.h"
#include "online/ServerRecords.h"
#include "profile/ItemType.h"
#include "progression/ConfigRecords.h"
#include "progression/LevelListType.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class GameObject;
class Camera;
class Label;
class LineRenderer;
class InputField;
}  // namespace engine
class DottedLine;
class RuleCaption;
class LevelComponent;

// The controller of "GameScene": one attempt at one level.
class VorpaneGameScene : public engine::Component {
public:
    static inline VorpaneGameScene* Instance = nullptr;

    // Scene references, bound by name.
    engine::Camera* mCamera = nullptr;
    engine::GameObject* fps = nullptr;
    engine::GameObject* ndNormal = nullptr;
    engine::GameObject* ndEditor = nullptr;
    engine::Label* lblLevel = nullptr;
    engine::Label* lblEditorLevel = nullptr;
    engine::GameObject* ndGameView = nullptr;
    engine::GameObject* ndLineView = nullptr;
    engine::GameObject* ndHintView = nullptr;
    std::string linePrefab = "Prefabs/Game/SliceLine";
    engine::GameObject* ndFail = nullptr;
    engine::GameObject* ndLeftTop = nullptr;
    engine::GameObject* ndHint = nullptr;
    engine::GameObject* ndRemember = nullptr;
    engine::Label* lblCurrentDiamonds = nullptr;
    engine::GameObject* ndCurrentDiamonds = nullptr;
    engine::GameObject* ndSuccesss = nullptr;
    engine::Label* lblSliceCount = nullptr;
    DottedLine* lastPlayLine = nullptr;
    DottedLine* hintLine = nullptr;
    engine::GameObject* handGuide = nullptr;
    engine::GameObject* ndSkip = nullptr;
    engine::InputField* lineInputField = nullptr;
    RuleCaption* ruleCaption = nullptr;

    // State of the attempt.
    GameStep gameStep = GameStep::None;
    LevelConfigPtr config;
    std::optional<ServerLevelConfig> serverConfig;  // the challenge being played
    LevelListType levelListType = LevelListType::Normal;
    int targetSliceCount = 1;
    int currentSliceCount = 0;
    std::vector<LineHint> lineHints;
    std::vector<LineHint> cacheLineHints;
    int lineIndex = 1;
    int currentDiamonds = 0;
    bool rememberUsed = false;  // the remembered line was shown in this attempt
    int earnedStars = 0;        // the stars of a won attempt
    engine::GameObject* ndGround = nullptr;
    std::vector<engine::GameObject*> ndPlayers;
    glm::vec3 lineStartPos{0.f};
    engine::LineRenderer* lineRenderer = nullptr;
    bool hasTouch = false;
    bool canSlice = false;

    void Load(const engine::Props& p) override;
    void Bind(engine::PrefabRefs& refs) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void Init();
    void InitLevelConfig();
    // The chosen challenge as the level to play; false (with a notice back to the lobby) when it cannot be played.
    bool StartChallenge();
    void InitViews();
    void InitHandGuide();
    void SpreadBottomBar();

    // Buttons.
    void BackClicked();
    void RetryClicked();
    void OnHomeClicked();
    void OnHintClicked();
    void SkinClicked();
    void OnSkipClicked();
    void OnNextClicked();
    void OnSaveClicked();
    void OnInputFieldChanged(const std::string& text);
    void OnRememberClicked();

    // Levels that teach: their hint and the guiding hand show by themselves.
    static bool IsTutorialLevel(int id);
    bool IsChallenge() const { return serverConfig.has_value(); }
    // A challenge's id is the server's: rules keyed by a normal level's id never apply to it.
    bool IsTutorial() const { return !IsChallenge() && IsTutorialLevel(config->id); }
    bool HasTopUI() const;
    // The remember item needs a remembered line of this level; the others can always be used.
    bool CanUseItem(ItemType type) const;
    void UseItem(ItemType type);

    // Drawing and cutting.
    void StartTouch();
    bool OnTouchBegan(glm::vec3 screenPos, int fingerId);
    void OnTouchMoved(glm::vec3 screenPos, int fingerId);
    void OnTouchEnd(glm::vec3 screenPos, int fingerId);
    glm::vec3 ConvertToWorldPoint(glm::vec2 screenPos) const;
    void DrawSliceLine(glm::vec3 screenPos);
    void DrawLine(glm::vec2 start, glm::vec2 end);
    void UpdateLineColor(engine::LineRenderer* line, glm::vec4 color);
    bool SliceCollider2D(glm::vec2 start, glm::vec2 end);
    void DoMoveGround(glm::vec2 start, glm::vec2 end);
    std::vector<engine::GameObject*> GetGroundPlayers(engine::GameObject* piece);

    // Hints.
    void DrawHintLine();
    void DrawHintLineInner(const LineHint& hint);
    void DrawLastLine();

    // Judgement.
    // The actors standing on each ground piece, pieces in child order.
    std::vector<std::pair<engine::GameObject*, std::vector<engine::GameObject*>>> Populations();
    // The ground pieces that lose the level as the board stands; nothing is animated.
    std::vector<engine::GameObject*> FailingPieces();
    void CheckWin();
    bool CheckIsFail(const std::vector<engine::GameObject*>& players);
    static BoardRules::Kinds KindsOf(const std::vector<engine::GameObject*>& players);
    static bool IsHasPlayer(const std::vector<engine::GameObject*>& players, PlayerType type);
    static std::vector<engine::GameObject*> GetPlayersByType(const std::vector<engine::GameObject*>& players,
                                                             PlayerType type);
    static engine::GameObject* GetCloestPlayer(engine::GameObject* player, const std::vector<engine::GameObject*>& list);
    void ShowFightTogetherAnim(const std::vector<engine::GameObject*>& players);
    void ShowEatOtherAnim(const std::vector<engine::GameObject*>& eaters, const std::vector<engine::GameObject*>& targets,
                          bool eatGrass);
    void ShowFailEffect(glm::vec3 worldPos);
    // The pieces that lost blink red and stay marked.
    void MarkFailingPieces();
    // "Well done!" or "Oh no!" pops in above the board.
    void PopVerdict(engine::GameObject* banner);
    static constexpr glm::vec4 kFailedPieceTint{1.f, 0.45f, 0.42f, 1.f};
    void ShowWinAnim();
    void OnWin();
    void OnFail();
    void ShowWinDialog(bool hasReward);
    // Stars of this attempt's win, kept in the profile when they beat the level's best.
    void RecordStars();
    void OnCollectDiamonds(engine::GameObject* diamond);

    // The ground pieces now on the board, in child order.
    std::vector<engine::GameObject*> GroundPieces() const;
    bool levelLoaded() const { return level_ != nullptr; }

private:
    engine::GameObject* bottomSkin_ = nullptr;
    LevelComponent* level_ = nullptr;
    BoardTracker board_;
    std::vector<engine::GameObject*> diamonds_;
};
