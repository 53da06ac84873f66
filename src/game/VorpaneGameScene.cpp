/*
 * Runs one level on screen, from choosing its config to the last cut. Start picks the config, and
 * Init builds the board and sets the views. While gameStep is Draw and no dialog is open, Update
 * turns the first touch into a line. A released line that crosses no actor cuts the ground, pushes
 * the pieces and counts towards targetSliceCount; when the count is reached, gameStep becomes
 * Start and CheckWin is called. A level that cannot be loaded leaves level_ null and gameStep at
 * End, so no touch is taken.
 */
#include "game/VorpaneGameScene.h"

#include "engine/i18n/Localization.h"
#include "core/AudioPlayer.h"
#include "core/DialogManager.h"
#include "core/NoticeComponent.h"
#include "core/Utils.h"
#include "engine/app/FaultGuard.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderers.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Props.h"
#include "engine/scene/Scene.h"
#include "engine/slicing/Slicer.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UI.h"
#include "game/CutFeedback.h"
#include "game/DottedLine.h"
#include "game/RuleCaption.h"
#include "game/GuidePath.h"
#include "game/LevelBuilder.h"
#include "game/LevelComponent.h"
#include "levelformat/LevelFormat.h"
#include "online/HttpMan.h"
#include "online/LevelMan.h"
#include "profile/PlayerMan.h"
#include "progression/AppConstant.h"
#include "progression/ConfigMan.h"
#include "progression/GameMan.h"
#include "services/AdsManager.h"
#include "services/AnalyseManager.h"
#include "services/RateManager.h"
#include "skins/VorpaneSkinComponent.h"
#include "store/ItemCount.h"
#include "store/ItemUseMarks.h"
#include "store/StoreMan.h"

#include <glm/geometric.hpp>

#include <charconv>
#include <cmath>

using engine::GameObject;

namespace {

constexpr float kPushSeconds = 0.1f;
// Longer than kPushSeconds, so the pieces and their riders have stopped moving before the result
// is judged.
constexpr float kJudgeDelay = 0.5f;

// The integer a text field holds, 0 when it holds none.
int ParseCount(const std::string& text) {
    int value = 0;
    auto first = text.data(), last = text.data() + text.size();
    while (first < last && *first == ' ') ++first;
    // from_chars does not skip spaces itself, hence the loop above. The whole rest must be a
    // number: " 3" gives 3, while "3 ", "+3", an empty text and a number too large for int all
    // give 0.
    auto res = std::from_chars(first, last, value);
    if (res.ec != std::errc() || res.ptr != last) return 0;
    return value;
}



void Play(const char* key) { AudioPlayer::Instance()->PlayEffectByKey(key); }

}  // namespace

bool VorpaneGameScene::IsTutorialLevel(int id) { return id == 1 || id == 40 || id == 51; }

void VorpaneGameScene::Load(const engine::Props& p) { linePrefab = p.String("linePrefab", linePrefab); }

void VorpaneGameScene::Bind(engine::PrefabRefs& refs) {
    mCamera = refs.Get<engine::Camera>("mCamera");
    fps = refs.Object("fps");
    ndNormal = refs.Object("ndNormal");
    ndEditor = refs.Object("ndEditor");
    lblLevel = refs.Get<engine::Label>("lblLevel");
    lblEditorLevel = refs.Get<engine::Label>("lblEditorLevel");
    ndGameView = refs.Object("ndGameView");
    ruleCaption = refs.Get<RuleCaption>("ndRuleCaption");
    ndLineView = refs.Object("ndLineView");
    ndHintView = refs.Object("ndHintView");
    ndFail = refs.Object("ndFail");
    ndLeftTop = refs.Object("ndLeftTop");
    ndHint = refs.Object("ndHint");
    ndRemember = refs.Object("ndRemember");
    lblCurrentDiamonds = refs.Get<engine::Label>("lblCurrentDiamonds");
    ndCurrentDiamonds = refs.Object("ndCurrentDiamonds");
    ndSuccesss = refs.Object("ndSuccesss");
    lblSliceCount = refs.Get<engine::Label>("lblSliceCount");
    lastPlayLine = refs.Get<DottedLine>("lastPlayLine");
    hintLine = refs.Get<DottedLine>("hintLine");
    handGuide = refs.Object("handGuide");
    ndSkip = refs.Object("ndSkip");
    // Kept as an object besides its click handler below, because SpreadBottomBar has to place it.
    bottomSkin_ = refs.Object("btnSkin");
    lineInputField = refs.Get<engine::InputField>("lineInputField");

    refs.BindButton("btnBack", this, &VorpaneGameScene::BackClicked);
    refs.BindButton("btnRetry", this, &VorpaneGameScene::RetryClicked);
    refs.BindButton("btnHome", this, &VorpaneGameScene::OnHomeClicked);
    refs.BindButton("ndHint", this, &VorpaneGameScene::OnHintClicked);
    refs.BindButton("btnSkin", this, &VorpaneGameScene::SkinClicked);
    refs.BindButton("ndSkip", this, &VorpaneGameScene::OnSkipClicked);
    refs.BindButton("btnNext", this, &VorpaneGameScene::OnNextClicked);
    refs.BindButton("btnSave", this, &VorpaneGameScene::OnSaveClicked);
    if (lineInputField) lineInputField->onValueChanged = [this](const std::string& t) { OnInputFieldChanged(t); };
}

void VorpaneGameScene::Awake() { Instance = this; }

// The config comes from one of three places: a level being tried is already in GameMan, a
// challenge comes from LevelMan, and a normal level is looked up by number and player group.
void VorpaneGameScene::Start() {
    if (Utils::IsNotchScreen()) ndLeftTop->localPosition.y -= 40.f;
    fps->SetActive(false);
    auto* gm = GameMan::Instance();
    levelListType = gm->levelListType;

    if (!gm->tryLevel && LevelMan::Instance()->IsPlayingChallenge()) {
        if (!StartChallenge()) return;
    } else if (!gm->tryLevel) {
        auto* cm = ConfigMan::Instance();
        std::string group = PlayerMan::Instance()->GetLevelGroup();
        gm->levelConfig = cm->GetLevelConfig(gm->currentLevel, levelListType, group);
        // A player past the end of the list gets its last level: with 100 levels and currentLevel
        // at 101, level 100 is played.
        if (!gm->levelConfig) gm->levelConfig = cm->GetLevelConfig(cm->GetMaxLevel(levelListType), levelListType, group);
    }
    config = gm->levelConfig;
    if (!config) {
        engine::Log::Error("GameScene: no level to play (the level list is empty)");
        // End keeps Update from reading touches on a scene without a board.
        gameStep = GameStep::End;
        return;
    }

    // The player gets as many lines as the level has hints, and at least one. In try mode the hint
    // count is first written into the input field and then read back; a level without hints takes
    // whatever number the field holds. So two hints give two lines, and no hints in normal play
    // give one.
    int n = static_cast<int>(config->lineHints.size());
    if (gm->tryLevel) {
        if (n > 0) lineInputField->text = std::to_string(n);
        n = ParseCount(lineInputField->text);
    }
    targetSliceCount = n <= 0 ? 1 : n;

    Init();
    // Init could not build the level; the steps below need the board and its actors.
    if (!level_) return;

    // The hint appears without a click when a level is being tried, when a hint was already used
    // on it, or in a tutorial.
    if (gm->tryLevel || ItemUseMarks::IsInUse(ItemType::HINT, levelListType, config->id) || IsTutorial())
        DrawHintLine();

    AnalyseManager::Instance()->SetValue("Scene", "GameScene" + std::to_string(config->id));
    // A challenge passes 0 as its id, so one numbered 1 does not bring up the drawing lesson meant
    // for the first level. The grass and one-kind captions may still appear.
    if (ruleCaption && !gm->tryLevel)
        ruleCaption->OnLevelStart(IsChallenge() ? 0 : config->id, IsHasPlayer(ndPlayers, PlayerType::Grass), KindsOf(ndPlayers).OneKind());
}

// Returns false when the challenge cannot be played, after a notice that leads back to
// EditorLevelScene. A missing entry and an exception from CreateLevelConfig end up on the same
// path through the text in why.
bool VorpaneGameScene::StartChallenge() {
    auto* gm = GameMan::Instance();
    const ServerLevelConfig* current = LevelMan::Instance()->GetCurrentLevelConfig();
    std::string why = current ? "" : "no challenge at that place of the list";
    if (current) {
        try {
            // Comes first because it may throw; then neither GameMan's config nor serverConfig is
            // replaced.
            gm->levelConfig = current->CreateLevelConfig();
            serverConfig = *current;
        } catch (const std::exception& e) {
            why = e.what();
        }
    }
    if (!why.empty()) {
        // Refused before anything is built: the player picks another one.
        engine::Log::Warning("GameScene: challenge not played: " + why);
        gameStep = GameStep::End;
        NoticeComponent::CreateAndPopYes(engine::Localization::Get("challenge_unplayable"),
                                         [] { engine::SceneManager::Get().LoadScene("EditorLevelScene"); });
        return false;
    }
    // Reached only for a challenge that was accepted, so refused ones are not counted.
    HttpMan::Instance()->AddChallengeLevelCount(gm->levelConfig->id, nullptr);
    return true;
}

void VorpaneGameScene::Init() {
    if (Utils::IsPad()) {
        mCamera->orthographicSize = 5.8f;
    } else {
        float h = static_cast<float>(engine::Screen::height()), w = static_cast<float>(engine::Screen::width());
        // The size grows with height over width, which keeps the visible width the same on tall
        // screens. 1080 by 1920 gives 6.4, and 1080 by 2400 gives 8.
        mCamera->orthographicSize = (h / w) / 1.7777778f * 6.4f;
    }
    InitLevelConfig();
    if (!level_) {
        gameStep = GameStep::End;
        return;
    }
    gameStep = GameStep::Draw;
    InitViews();

    // Levels 3, 8, 13 ... on their first play may ask for a rating (once a run).
    if (!LevelMan::Instance()->IsPlayingChallenge() && config->id % 5 == 3 &&
        config->id == PlayerMan::Instance()->GetPlayer().level)
        RateManager::Instance()->AskForRating();
}

// Loading and building share one try block: whichever fails, the fault is reported, the message
// takes the place of the line count, and level_ stays null for Init and Start to test.
void VorpaneGameScene::InitLevelConfig() {
    GameObject* levelObject = nullptr;
    std::string source;
    try {
        auto level = LevelBuilder::Load(*config);
        source = level.source;
        levelObject = LevelBuilder::Build(level, LevelFormat::LayoutName(config->id), ndGameView);
    } catch (const std::exception& e) {
        engine::FaultGuard::Report("level layout not loaded", e);
        lblSliceCount->SetText(engine::Localization::Get("level_not_loaded"));
        return;
    }
    engine::Log::Info("InitLevelConfig:" + (config->layout ? source : LevelFormat::LayoutPath(config->id)));
    level_ = levelObject->GetComponent<LevelComponent>();  // the built layout always has one
    // Must run before the two getters below, because it is what finds the ground and the actors.
    // In normal play it also removes the walls.
    level_->Init(GameMan::Instance()->tryLevel);
    lblSliceCount->SetText(engine::Localization::Format("left_lines", {std::to_string(targetSliceCount)}));
    ndGround = level_->GetGround();
    ndPlayers = level_->GetPlayers();
    levelObject->ForEachDescendant([this](GameObject& g) {
        if (g.layer == engine::Layers::Diamond) diamonds_.push_back(&g);
    });
    // Needs ndGround and ndPlayers set, since GroundPieces lists the children of ndGround.
    board_.Seat(ndPlayers, GroundPieces());
}

void VorpaneGameScene::InitViews() {
    bool tryMode = GameMan::Instance()->tryLevel;
    ndEditor->SetActive(false);
    ndNormal->SetActive(false);
    (tryMode ? ndEditor : ndNormal)->SetActive(true);
    (tryMode ? lblEditorLevel : lblLevel)->SetText(engine::Localization::Format("level_title", {std::to_string(config->id)}));
    ndFail->SetActive(false);
    ndSuccesss->SetActive(false);
    ndHintView->SetActive(false);
    ndCurrentDiamonds->SetActive(false);
    lblCurrentDiamonds->SetText("0");
    // Skipping moves the normal progress on: never offered in a challenge.
    ndSkip->SetActive(!IsChallenge() && GameMan::Instance()->failCount > 2);
    // Comes after ndSkip is shown or hidden, because the layout counts only the active buttons.
    SpreadBottomBar();
    InitHandGuide();
}

void VorpaneGameScene::SpreadBottomBar() {
    // The buttons shown share the bar's width evenly, whichever of them are shown.
    std::vector<GameObject*> shown;
    for (GameObject* b : {ndHint, ndRemember, bottomSkin_, ndSkip})
        if (b && b->activeSelf()) shown.push_back(b);
    const float width = engine::Canvas::Size().x;
    for (size_t i = 0; i < shown.size(); ++i) {
        // Puts each button in the middle of its equal slot, measured from the canvas centre. With
        // a width of 720 and three buttons, x is -240, 0 and 240.
        float x = -width / 2.f + width * (static_cast<float>(i) + 0.5f) / static_cast<float>(shown.size());
        auto* rect = shown[i]->GetComponent<engine::UIRect>();
        // localPosition counts from the button's anchor, so the anchor's share of the width is
        // taken off. An anchor.x of 0.5 on a width of 720 takes off 360.
        shown[i]->localPosition.x = x - (rect ? rect->anchor.x : 0.f) * width;
    }
}

// The hand traces only the first hint line, so a tutorial level without hints shows no hand.
void VorpaneGameScene::InitHandGuide() {
    if (IsTutorial() && !config->lineHints.empty()) {
        handGuide->SetActive(true);
        handGuide->GetComponent<GuidePath>()->InitPath(config->lineHints[0].points);
    } else {
        handGuide->SetActive(false);
    }
}

// --- Buttons ----------------------------------------------------------------

void VorpaneGameScene::BackClicked() {
    Play("button");
    engine::SceneManager::Get().LoadScene("EditorScene");
}

void VorpaneGameScene::RetryClicked() {
    Play("button");
    GameMan::Instance()->OnRefresh();
    engine::SceneManager::Get().LoadScene("GameScene");
    if (!GameMan::Instance()->tryLevel) AdsManager::Instance()->ShowInterstitial(AdsPlace::Pass, nullptr);
}

void VorpaneGameScene::OnHomeClicked() {
    Play("button");
    engine::SceneManager::Get().LoadScene(GameMan::Instance()->IsStageLevel() ? "LevelScene" : "StartScene");
}

void VorpaneGameScene::OnHintClicked() {
    Play("button");
    auto* gm = GameMan::Instance();
    auto* pm = PlayerMan::Instance();
    // A hint already used on this level is drawn again without spending another.
    if (ItemUseMarks::IsInUse(ItemType::HINT, levelListType, config->id)) {
        DrawHintLine();
        return;
    }
    // A hint the player holds is spent before a video is asked for.
    if (pm->UseItem(ItemType::HINT) || AppConstant::IsDebug) {
        // Start checks this same mark, by list and level id, and then draws the hint without a
        // click.
        ItemUseMarks::SetInUse(ItemType::HINT, gm->levelListType, gm->levelConfig->id);
        DrawHintLine();
        return;
    }
    // The video may end after the scene has gone. The Ref then yields null, and the callback
    // leaves without marking or drawing anything.
    engine::Ref<VorpaneGameScene> self(this);
    StoreMan::Instance()->CheckAndShowRewardVideo("hint", [self](bool ok) {
        auto* scene = self.get();
        if (!ok || !scene) return;
        auto* g = GameMan::Instance();
        ItemUseMarks::SetInUse(ItemType::HINT, g->levelListType, g->levelConfig->id);
        scene->DrawHintLine();
    });
}

void VorpaneGameScene::SkinClicked() {
    Play("button");
    VorpaneSkinComponent::CreateAndPop(ItemType::SKIN);
}

void VorpaneGameScene::OnSkipClicked() {
    Play("button");
    // Only GameMan is used in the callback, so it does not depend on this scene still being there.
    StoreMan::Instance()->CheckAndShowRewardVideo("hint", [](bool ok) {
        if (ok) GameMan::Instance()->SkipLevel();
    });
}

void VorpaneGameScene::OnNextClicked() {
    // Tries the level with the next id, always from group "a"; at the end of the list the button
    // does nothing.
    auto next = ConfigMan::Instance()->GetLevelConfig(config->id + 1, levelListType, "a");
    if (!next) return;
    GameMan::Instance()->TryLevel(next);
    engine::SceneManager::Get().LoadScene("GameScene");
}

void VorpaneGameScene::OnSaveClicked() {
    auto* gm = GameMan::Instance();
    // Cached lines replace the level's hints. With an empty cache the hints it already has are
    // saved.
    if (!cacheLineHints.empty()) gm->levelConfig->lineHints = cacheLineHints;
    gm->SaveLevelConfig(config, levelListType);
}

// Takes effect at once and, unlike Start, has no minimum of one: an emptied field gives 0, and
// OnTouchBegan then refuses new lines.
void VorpaneGameScene::OnInputFieldChanged(const std::string& text) { targetSliceCount = ParseCount(text); }

void VorpaneGameScene::OnRememberClicked() {
    if (auto* item = ndRemember->GetComponent<ItemCount>()) item->OnUseItemClicked();
}

bool VorpaneGameScene::CanUseItem(ItemType type) const {
    if (type != ItemType::REMEMBER) return true;
    // The remembered line is on offer only if it was drawn on this level and in the same mode,
    // challenge or normal. The other item types are not restricted here.
    return config && GameMan::Instance()->lastDrawConfig.IsFor(config->id, IsChallenge());
}

bool VorpaneGameScene::HasTopUI() const { return DialogManager::Instance()->HasDialog(); }

void VorpaneGameScene::UseItem(ItemType type) {
    if (type == ItemType::REMEMBER) DrawLastLine();
    else if (type == ItemType::HINT) DrawHintLine();
}

void VorpaneGameScene::OnDestroy() {
    AudioPlayer::Instance()->StopEffectByKey("fight", true);
    AudioPlayer::Instance()->ClearAll();
    DialogManager::Instance()->CloseAll();
    Utils::DoGC(false);
    // Clears the pointer only if it is still ours; a newer scene may have put itself there in its
    // Awake.
    if (Instance == this) Instance = nullptr;
}

// --- Drawing and cutting ----------------------------------------------------

void VorpaneGameScene::Update() {
    if (gameStep == GameStep::Draw && !HasTopUI()) StartTouch();
}

void VorpaneGameScene::StartTouch() {
    auto& input = engine::Input::Get();
    if (input.touchCount() == 0) return;
    const engine::Touch& t = input.GetTouch(0);
    glm::vec3 pos(t.position, 0.f);
    switch (t.phase) {
        // hasTouch records whether the press was accepted. A finger that came down on a control is
        // ignored until it lifts, even if it slides onto the board.
        case engine::TouchPhase::Began: hasTouch = OnTouchBegan(pos, t.fingerId); break;
        case engine::TouchPhase::Moved:
            if (hasTouch && gameStep == GameStep::Draw) DrawSliceLine(pos);
            break;
        case engine::TouchPhase::Ended:
        case engine::TouchPhase::Canceled:
            // A cancelled touch finishes the line just as a lifted finger does.
            if (hasTouch) OnTouchEnd(pos, t.fingerId);
            hasTouch = false;
            break;
        case engine::TouchPhase::Stationary: break;
    }
}

bool VorpaneGameScene::OnTouchBegan(glm::vec3 screenPos, int) {
    if (engine::EventSystem::IsPointerOverControl({screenPos.x, screenPos.y})) return false;
    // The count has to be tested as well: after the last cut gameStep stays at Draw for half a
    // second until judging starts, and an extra line could begin in that gap.
    if (gameStep != GameStep::Draw || targetSliceCount - currentSliceCount <= 0) return false;
    hintLine->Clear();
    if (ruleCaption) ruleCaption->OnDrawStarted();
    // Fixed for the whole stroke; each move redraws one straight line from here to the finger.
    lineStartPos = ConvertToWorldPoint({screenPos.x, screenPos.y});
    handGuide->SetActive(false);
    ndHint->SetActive(false);
    ndRemember->SetActive(false);
    return true;
}

void VorpaneGameScene::OnTouchMoved(glm::vec3 screenPos, int) { DrawSliceLine(screenPos); }

glm::vec3 VorpaneGameScene::ConvertToWorldPoint(glm::vec2 screenPos) const {
    glm::vec3 w = mCamera->ScreenToWorldPoint({screenPos.x, screenPos.y, 0.f});
    // The board is worked in two dimensions, so the depth the camera gives is dropped.
    w.z = 0.f;
    return w;
}

void VorpaneGameScene::DrawSliceLine(glm::vec3 screenPos) {
    glm::vec3 end = ConvertToWorldPoint({screenPos.x, screenPos.y});
    glm::vec2 start(lineStartPos);
    DrawLine(start, glm::vec2(end));
    glm::vec2 d = glm::vec2(end) - start;
    float dist = glm::length(d);
    // Guards the division: a finger that has hardly moved gives a zero direction.
    glm::vec2 dir = dist <= 1e-5f ? glm::vec2(0.f) : d / dist;
    // Tests only the Player layer along the stroke's own length, so an actor beyond the finger
    // does not block it.
    auto hit = engine::Physics2D::Raycast(start, dir, dist, engine::Physics2D::LayerMask(engine::Layers::Player));
    if (hit) {
        // Set on each move either way, so a line that turned red is allowed again once it clears
        // the actors. OnTouchEnd reads the flag to choose between refusing and cutting.
        canSlice = false;
        engine::Log::Info("ray cast:" + hit.collider->gameObject()->tag);
        UpdateLineColor(lineRenderer, {1.f, 0.f, 0.f, 1.f});
    } else {
        canSlice = true;
        UpdateLineColor(lineRenderer, {0.f, 0.f, 0.f, 1.f});
    }
}

void VorpaneGameScene::DrawLine(glm::vec2 start, glm::vec2 end) {
    // The line object is made on the first move of a stroke, not on the press. That is how
    // OnTouchEnd can tell a tap from a line.
    if (!lineRenderer) {
        GameObject* line = engine::Prefab::Instantiate(AppConstant::GamePrefix + linePrefab, ndLineView);
        line->localRotation = 0.f;
        line->localScale = glm::vec3(1.f);
        line->localPosition = glm::vec3(0.f);
        lineRenderer = line->GetComponent<engine::LineRenderer>();
    }
    lineRenderer->SetPositions({{start, 0.f}, {end, 0.f}});
}

void VorpaneGameScene::UpdateLineColor(engine::LineRenderer* line, glm::vec4 color) {
    if (!line) return;
    // The gradient is copied, changed and set back. Only the colour keys are touched, so the alpha
    // passed in has no effect.
    engine::Gradient g = line->colorGradient;
    for (auto& key : g.colorKeys) key.color = glm::vec3(color);
    line->colorGradient = g;
}

void VorpaneGameScene::OnTouchEnd(glm::vec3 screenPos, int) {
    if (gameStep != GameStep::Draw) return;
    lastPlayLine->Clear();
    if (!lineRenderer) return;  // a tap: nothing was drawn
    GameObject* drawn = lineRenderer->gameObject();
    // Let go before either outcome, so the next stroke makes its own object while the drawn one
    // goes to the refusal effect or is destroyed.
    lineRenderer = nullptr;
    glm::vec3 end = ConvertToWorldPoint({screenPos.x, screenPos.y});
    glm::vec2 start(lineStartPos);
    if (!canSlice) {
        Play("refuse");
        // A refused line returns before the counter, so it costs the player nothing.
        CutFeedback::Refuse(drawn, start, glm::vec2(end));
        if (ruleCaption) ruleCaption->OnLineRefused();
        return;
    }
    GameObject::Destroy(drawn);
    // A line that misses the ground is not counted either: no sound, no hint record and no
    // diamonds.
    if (!SliceCollider2D(start, glm::vec2(end))) return;
    Play("slice");
    CutFeedback::Flash(ndLineView, linePrefab, start, glm::vec2(end));

    ++currentSliceCount;
    lblSliceCount->SetText(engine::Localization::Format("left_lines", {std::to_string(targetSliceCount - currentSliceCount)}));
    LineHint hint;
    // The stroke is stored in the form of a level hint, with rounded points; GameMan receives the
    // unrounded ones below.
    hint.points = {PointPos::Rounded(start.x, start.y), PointPos::Rounded(end.x, end.y)};
    hint.id = lineIndex++;
    lineHints.push_back(hint);
    GameMan::Instance()->SetLastDrawPos(start, glm::vec2(end), config->id, IsChallenge());
    // A counted line that crosses a diamond collects it.
    for (GameObject* d : diamonds_) {
        if (!d->activeInHierarchy()) continue;
        auto* c = d->GetComponent<engine::CircleCollider2D>();
        // A negative result from SegmentHit means the line missed the diamond.
        if (c && c->SegmentHit(start, glm::vec2(end)) >= 0.f) OnCollectDiamonds(d);
    }

    if (currentSliceCount == targetSliceCount) {
        engine::Timeline::Get().After(kJudgeDelay, [this] {
            // Leaving Draw stops Update from taking further touches while the result is worked
            // out.
            gameStep = GameStep::Start;
            CheckWin();
        }, this);
    }
}

std::vector<GameObject*> VorpaneGameScene::GroundPieces() const {
    std::vector<GameObject*> pieces;
    if (!ndGround) return pieces;
    for (auto& c : ndGround->children())
        if (!c->IsDestroyRequested()) pieces.push_back(c.get());
    return pieces;
}

// Returns whether anything was cut. The order matters: the board must swap the cut pieces for the
// new ones before DoMoveGround asks it for pieces to push.
bool VorpaneGameScene::SliceCollider2D(glm::vec2 start, glm::vec2 end) {
    auto slices = engine::Slicer::SliceAll(start, end, board_.PiecesNear(start, end));
    if (slices.cut.empty()) return false;
    board_.Recut(slices.cut, slices.pieces);
    DoMoveGround(start, end);
    return true;
}

void VorpaneGameScene::DoMoveGround(glm::vec2 start, glm::vec2 end) {
    auto pieces = board_.Pieces();
    auto populations = board_.Populations(pieces);  // each piece's riders, taken before anything moves
    glm::mat3 ground = ndGround->WorldMatrix();       // shared by every piece
    for (size_t i = 0; i < pieces.size(); ++i) {
        GameObject* piece = pieces[i];
        // The push depends on where the piece's centre lies relative to the line. The index i must
        // mean the same piece in pieces, populations and BoundsCentre, so the board must not
        // change during this loop.
        glm::vec3 push(BoardRules::Push(board_.BoundsCentre(i, ground), start, end), 0.f);
        engine::Tween move;
        move.MoveBy(piece, push, kPushSeconds);
        engine::Timeline::Get().Play(std::move(move));
        // Actors are children of the level root, not of the pieces, so they would stay behind. The
        // same offset over the same time keeps each at its place on its piece.
        for (GameObject* a : populations[i]) {
            engine::Tween ride;
            ride.MoveBy(a, push, kPushSeconds);
            engine::Timeline::Get().Play(std::move(ride));
        }
    }
}

std::vector<GameObject*> VorpaneGameScene::GetGroundPlayers(GameObject* piece) { return board_.On(piece); }

// --- Hints ------------------------------------------------------------------

void VorpaneGameScene::DrawHintLine() {
    for (const auto& h : config->lineHints) DrawHintLineInner(h);
}

void VorpaneGameScene::DrawHintLineInner(const LineHint& hint) {
    // Uses the first two points only, so a hint must have at least two.
    hintLine->DrawDottedLine({hint.points[0].x, hint.points[0].y, 0.f}, {hint.points[1].x, hint.points[1].y, 0.f});
    hintLine->Render();
}

void VorpaneGameScene::DrawLastLine() {
    const auto& last = GameMan::Instance()->lastDrawConfig;
    // The last stroke may belong to another level or to the other mode; it is then not drawn, and
    // rememberUsed stays as it was.
    if (!last.IsFor(config->id, IsChallenge())) return;
    lastPlayLine->DrawDottedLine({last.start, 0.f}, {last.end, 0.f});
    lastPlayLine->Render();
    rememberUsed = true;
}
