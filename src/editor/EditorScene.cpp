#include "editor/EditorScene.h"

#include "core/DialogManager.h"
#include "core/NoticeComponent.h"
#include "editor/EditorAddSub.h"
#include "editor/EditorElementView.h"
#include "editor/EditorLayoutMode.h"
#include "editor/EditorPickBrick.h"
#include "editor/EditorRotation.h"
#include "editor/EditorSize.h"
#include "editor/EditorTexts.h"
#include "engine/app/StrictNumber.h"
#include "engine/i18n/Localization.h"
#include "engine/input/Input.h"
#include "engine/input/Keyboard.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderers.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Props.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UI.h"
#include "levelformat/LevelFormat.h"
#include "online/LevelMan.h"
#include "progression/AppConstant.h"
#include "progression/ConfigMan.h"
#include "progression/GameMan.h"
#include "services/AppsMan.h"
#include "startup/LogicMan.h"

#include <cmath>
#include <limits>

namespace {

const glm::vec4 kWhite{1.f, 1.f, 1.f, 1.f};
const glm::vec4 kRed{0.93f, 0.25f, 0.22f, 1.f};
const glm::vec4 kGridLine{1.f, 1.f, 1.f, 0.55f};
const glm::vec4 kGridShade{0.12f, 0.18f, 0.3f, 0.35f};

// The nearest whole number, an exact half going to the even neighbour.
int NearestEven(float v) { return static_cast<int>(std::nearbyint(v)); }

void Paint(engine::LineRenderer& line, glm::vec4 colour) {
    line.colorGradient.colorKeys = {{glm::vec3(colour), 0.f}, {glm::vec3(colour), 1.f}};
    line.colorGradient.alphaKeys = {{colour.a, 0.f}, {colour.a, 1.f}};
}

}  // namespace

void EditorScene::Load(const engine::Props& p) { brickPrefab = p.String("brickPrefab", brickPrefab); }

void EditorScene::Bind(engine::PrefabRefs& refs) {
    lblHint = refs.Get<engine::Label>("lblHint");
    fps = refs.Object("fps");
    mCamera = refs.Get<engine::Camera>("mCamera");
    editorSize = refs.Get<EditorSize>("editorSize");
    pickBrick = refs.Get<EditorPickBrick>("pickBrick");
    rotation = refs.Get<EditorRotation>("rotation");
    blockCounter = refs.Get<EditorAddSub>("blockCounter");
    layoutMode = refs.Get<EditorLayoutMode>("ndLayout");
    ndBrickView = refs.Object("ndBrickView");
    ndLineView = refs.Object("ndLineView");
    ndLabelView = refs.Object("ndLabelView");
    ndGridTools = refs.Object("ndGridTools");
    levelInputField = refs.Get<engine::InputField>("levelInputField");
    groupInputField = refs.Get<engine::InputField>("groupInputField");
    carDelayTimeInputField = refs.Get<engine::InputField>("carDelayTimeInputField");
    refs.BindButton("btnLoad", this, &EditorScene::OnLoadClicked);
    refs.BindButton("btnNextLevel", this, &EditorScene::OnNextClicked);
    refs.BindButton("btnTry", this, &EditorScene::OnTryClicked);
    refs.BindButton("btnSave", this, &EditorScene::OnSaveClicked);
    refs.BindButton("btnUndo", this, &EditorScene::OnUndoClicked);
    refs.BindButton("btnClear", this, &EditorScene::OnClearClicked);
    if (auto* b = refs.Get<engine::Button>("btnModeGrid")) b->onClick = [this] { SetMode(Mode::Grid); };
    if (auto* b = refs.Get<engine::Button>("btnModeLayout")) b->onClick = [this] { SetMode(Mode::Layout); };
    if (auto* b = refs.Get<engine::Button>("btnHome")) b->onClick = [] {
            LevelMan::Instance()->EndEditLevel();
            engine::SceneManager::Get().LoadScene("StartScene");
        };
}

void EditorScene::Awake() {
    Instance = this;
    AppsMan::Instance()->Init();
    AppsMan::Instance()->SelectApp(AppName::Vorpane);
    LogicMan::Instance()->StartGame();
    if (layoutMode) layoutMode->editor = this;
}

void EditorScene::Start() {
    maxSize = {kMaxWidth, static_cast<float>(rows()) * kMaxWidth / static_cast<float>(columns())};
    // The size control's later changes start the board afresh.
    editorSize->blockCounter = blockCounter;
    editorSize->onRefresh = [this] {
        maxSize.y = static_cast<float>(rows()) * kMaxWidth / static_cast<float>(columns());
        ClearBoard();
        DrawGrid();
    };
    DrawGrid();
    CountBlocks();
    ShowHint();
    engine::Timeline::Get().After(0.2f, [this] {
        // The player's own level, sent here to be edited: its board and lines
        // once; afterwards (back from a try) the tried level as for any other.
        auto* lm = LevelMan::Instance();
        if (lm->editServerConfig && !lm->IsTryLevel()) {
            OpenPlayersLevel(*lm->editServerConfig);
            return;
        }
        if (auto config = GameMan::Instance()->levelConfig) InitLevelConfig(*config);
    }, this);
    fps->SetActive(false);
    levelListType = GameMan::Instance()->levelListType;
    SetMode(lastMode);
}

void EditorScene::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

bool EditorScene::HasTopUI() const { return DialogManager::Instance()->HasDialog(); }

int EditorScene::columns() const { return editorSize ? editorSize->width : 11; }
int EditorScene::rows() const { return editorSize ? editorSize->height : 14; }

void EditorScene::SetMode(Mode m) {
    mode = lastMode = m;
    bool grid = m == Mode::Grid;
    for (engine::GameObject* g : {ndGridTools, ndBrickView, ndLineView, ndLabelView})
        if (g) g->SetActive(grid);
    if (layoutMode) layoutMode->SetShown(!grid);
    if (auto* clear = engine::EventSystem::FindButton("btnClear")) clear->gameObject()->SetActive(grid);
    for (const char* name : {"btnModeGrid", "btnModeLayout"})
        if (auto* b = engine::EventSystem::FindButton(name))
            if (auto* img = b->gameObject()->GetComponent<engine::Image>())
                img->sprite = (std::string(name) == "btnModeGrid") == grid ? "btn_blue" : "btn_grey";
    hasTouch = false;
}

// --- Grid geometry -----------------------------------------------------------

glm::vec2 EditorScene::CellCentre(int column, int row) const {
    return {(static_cast<float>(column) + 0.5f) * kCell - kMaxWidth / 2.f,
            (static_cast<float>(row) + 2.f) * kCell - maxSize.y / 2.f};
}

glm::ivec2 EditorScene::CellAt(glm::vec2 local) const {
    return {NearestEven((local.x + kMaxWidth / 2.f) / kCell - 0.5f), NearestEven((local.y + maxSize.y / 2.f) / kCell - 2.f)};
}

glm::ivec2 EditorScene::CellAtScreen(glm::vec2 screen) const {
    glm::vec3 world = mCamera->ScreenToWorldPoint({screen.x, screen.y, 0.f});
    return CellAt(ndBrickView->InverseTransformPoint({world.x, world.y}));
}

void EditorScene::DrawGrid() {
    for (auto& c : ndLineView->children()) engine::GameObject::Destroy(c.get());
    const float lineWidth = 2.f * ndLineView->localScale.x;  // world units: lines are not scaled by their object
    auto line = [&](glm::vec2 centre, glm::vec2 half) {
        engine::GameObject* g = engine::GameObject::Create("gridLine", ndLineView);
        g->localPosition = {centre.x, centre.y, 0.f};
        auto* r = g->AddComponent<engine::LineRenderer>();
        r->SetPositions({{-half.x, -half.y, 0.f}, {half.x, half.y, 0.f}});
        r->width = lineWidth;
        r->roundCaps = false;
        Paint(*r, kGridLine);
        r->sortingOrder = -1;
    };
    const int cols = columns(), rws = rows();
    // A shade under the cells: one wide line across the grid.
    engine::GameObject* shade = engine::GameObject::Create("gridShade", ndLineView);
    auto* back = shade->AddComponent<engine::LineRenderer>();
    float top = (static_cast<float>(rws) + 1.5f) * kCell - maxSize.y / 2.f, bottom = 1.5f * kCell - maxSize.y / 2.f;
    float centreX = static_cast<float>(cols) * kCell / 2.f - kMaxWidth / 2.f;
    back->SetPositions({{centreX, bottom, 0.f}, {centreX, top, 0.f}});
    back->width = static_cast<float>(cols) * kCell * ndLineView->localScale.x;
    back->roundCaps = false;
    Paint(*back, kGridShade);
    back->sortingOrder = -2;
    for (int c = -1; c < cols; ++c)
        line({(static_cast<float>(c) + 1.f) * kCell - kMaxWidth / 2.f, (static_cast<float>(rws) / 2.f + 1.5f) * kCell - maxSize.y / 2.f},
             {0.f, static_cast<float>(rws) * kCell / 2.f});
    for (int r = -1; r < rws; ++r)
        line({static_cast<float>(cols) * kCell / 2.f - kMaxWidth / 2.f, (static_cast<float>(r) + 2.5f) * kCell - maxSize.y / 2.f},
             {static_cast<float>(cols) * kCell / 2.f, 0.f});
}

// --- Touches -----------------------------------------------------------------

void EditorScene::Update() {
    if (HasTopUI()) return;
    if (mode == Mode::Layout) {
        if (layoutMode) layoutMode->HandleInput();
        return;
    }
    if (engine::Keyboard::Get().Pressed(engine::Key::Undo)) OnUndoClicked();
    if (engine::Keyboard::Get().Released(engine::Key::Down) && pickBrick) {
        if (auto& bricks = pickBrick->bricks; !bricks.empty()) pickBrick->OnBrickClicked(bricks.front()->config.id);
    }
    HandleTouch();
}

void EditorScene::HandleTouch() {
    auto& input = engine::Input::Get();
    for (const engine::Touch& t : input.touches()) {
        switch (t.phase) {
            case engine::TouchPhase::Began:
                if (engine::EventSystem::IsPointerOverControl(t.position)) break;
                hasTouch = true;
                PlaceAt(CellAtScreen(t.position));
                break;
            case engine::TouchPhase::Moved:
                if (hasTouch) PlaceAt(CellAtScreen(t.position));
                break;
            case engine::TouchPhase::Ended:
            case engine::TouchPhase::Canceled:
                if (hasTouch) PlaceAt(CellAtScreen(t.position));
                hasTouch = false;
                break;
            case engine::TouchPhase::Stationary: break;
        }
    }
}

// --- Placing and undo --------------------------------------------------------

std::optional<int> EditorScene::ExtraValue(const ElementDetailConfig& element) const {
    engine::InputField* field = element.type == WormType::HighWay ? carDelayTimeInputField
                                : element.type == WormType::Pillar ? groupInputField
                                                                   : nullptr;
    if (!field) return 0;
    auto n = engine::StrictNumber::Whole(field->text, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    if (!n) return std::nullopt;
    return *n < 0 ? 0 : static_cast<int>(*n);
}

void EditorScene::PlaceAt(glm::ivec2 cell) {
    if (cell.x < 0 || cell.x >= columns() || cell.y < 0 || cell.y >= rows()) return;
    const ElementDetailConfig& selected = pickBrick->GetElementDetailConfig();
    for (const BrickConfig& b : bricksList)
        if (b.x == cell.x && b.y == cell.y && b.id == selected.id) return;
    if (!selected.overlap) RemoveFromCell({cell.x, cell.y}, false);
    auto extra = ExtraValue(selected);
    if (!extra) {
        engine::Log::Error("EditorScene: the group or delay is not a whole number");
        return;
    }
    BrickConfig brick{cell.x, cell.y, selected.id, static_cast<int>(rotation->GetRotationType()), *extra};
    AddBrick(brick);
    undoList.push_back({true, {cell.x, cell.y}, brick});
}

void EditorScene::AddBrick(const BrickConfig& brick) {
    bricksList.push_back(brick);
    engine::GameObject* view = engine::Prefab::Instantiate(AppConstant::GamePrefix + brickPrefab, ndBrickView);
    view->localScale = glm::vec3(1.f);
    glm::vec2 at = CellCentre(brick.x, brick.y);
    const ElementDetailConfig* element = ConfigMan::Instance()->GetElementDetailConfig(brick.id);
    if (element && element->offset.size() >= 2) at += glm::vec2(element->offset[0], element->offset[1]) * kCell;
    view->localPosition = {at.x, at.y, 0.f};
    if (auto* v = view->GetComponent<EditorElementView>(); v && element) v->Init(brick, *element, ndLabelView);
    currentBrickNodes.push_back(view);
    CountBlocks();
}

void EditorScene::RemoveFromCell(BrickPos pos, bool undoing) {
    const ElementDetailConfig& selected = pickBrick->GetElementDetailConfig();
    for (size_t i = 0; i < bricksList.size(); ++i) {
        const BrickConfig& b = bricksList[i];
        if (b.x != pos.x || b.y != pos.y) continue;
        const ElementDetailConfig* element = ConfigMan::Instance()->GetElementDetailConfig(b.id);
        bool overlap = element && element->overlap;
        if (overlap != selected.overlap) continue;
        if (selected.overlap && b.id != selected.id) continue;
        BrickConfig removed = b;
        bricksList.erase(bricksList.begin() + static_cast<long>(i));
        engine::GameObject::Destroy(currentBrickNodes[i]);
        currentBrickNodes.erase(currentBrickNodes.begin() + static_cast<long>(i));
        if (!undoing) undoList.push_back({false, pos, removed});
        CountBlocks();
        return;
    }
}

void EditorScene::OnUndoClicked() {
    if (mode == Mode::Layout) {
        if (layoutMode) layoutMode->Undo();
        return;
    }
    if (undoList.empty()) return;
    UndoConfig step = undoList.back();
    if (step.add) RemoveFromCell(step.pos, true);
    else AddBrick(step.config);
    undoList.pop_back();
}

void EditorScene::OnClearClicked() {
    if (bricksList.empty()) return;
    engine::Ref<EditorScene> self(this);
    NoticeComponent::CreateAndPopYesNo(engine::Localization::Get(EditorTexts::kClearConfirmKey), EditorTexts::kYes,
                                       EditorTexts::kNo, [self] {
                                           if (auto* s = self.get()) s->ClearBoard();
                                       },
                                       nullptr);
}

void EditorScene::ClearBoard() {
    bricksList.clear();
    for (engine::GameObject* g : currentBrickNodes) engine::GameObject::Destroy(g);
    currentBrickNodes.clear();
    lineHints.clear();
    ShowHint();
    CountBlocks();
}

void EditorScene::ShowHint() {
    if (!lblHint) return;
    bool have = !lineHints.empty();
    lblHint->SetText(engine::Localization::Get(have ? EditorTexts::kHaveHintKey : EditorTexts::kNoHintKey));
    lblHint->color = have ? kWhite : kRed;
}

void EditorScene::CountBlocks() {
    if (blockCounter) blockCounter->SetCount(static_cast<int>(bricksList.size()));
}

// --- Levels ------------------------------------------------------------------

void EditorScene::OnLoadClicked() { LoadLevel(false); }
void EditorScene::OnNextClicked() { LoadLevel(true); }

void EditorScene::LoadLevel(bool following) {
    auto typed = engine::StrictNumber::Whole(levelInputField->text, std::numeric_limits<int>::min(),
                                             std::numeric_limits<int>::max());
    if (!typed) {
        engine::Log::Error("EditorScene: the level number \"" + levelInputField->text + "\" is not a whole number");
        return;
    }
    int number = static_cast<int>(*typed);
    if (number <= 0) return;
    auto* cm = ConfigMan::Instance();
    LevelConfigPtr level = cm->GetLevelConfig(number, levelListType, "a");
    if (following && level) {
        ++number;
        levelInputField->text = std::to_string(number);
        level = cm->GetLevelConfig(number, levelListType, "a");
    }
    if (level) InitLevelConfig(*level);
    else {
        ClearBoard();
        if (layoutMode) layoutMode->StartEmpty();
    }
    currentLevelId = number;
}

void EditorScene::InitLevelConfig(const LevelConfig& config) {
    ClearBoard();
    currentLevelId = config.id;
    levelInputField->text = std::to_string(config.id);
    if (!config.lineHints.empty()) {
        lineHints.clear();
        for (const LineHint& h : config.lineHints) {
            LineHint copy;
            copy.id = h.id;
            copy.points = h.points;
            lineHints.push_back(copy);
        }
    }
    ShowHint();
    if (layoutMode) layoutMode->LoadFrom(config);
}

void EditorScene::OpenPlayersLevel(const ServerLevelConfig& level) {
    try {
        LevelConfigPtr config = level.CreateLevelConfig();
        LevelMan::Instance()->TryLevel(config);
        SetMode(Mode::Layout);
        InitLevelConfig(*config);
    } catch (const LevelFormatError& e) {
        engine::Log::Warning(std::string("editor: the level to edit is no board: ") + e.what());
        NoticeComponent::CreateAndPopYes(engine::Localization::Get("level_not_loaded"), nullptr);
    }
}

LevelConfigPtr EditorScene::CreateLevelConfig() const {
    auto config = std::make_shared<LevelConfig>();
    config->id = currentLevelId;
    config->lineHints = lineHints;
    if (layoutMode) config->layout = layoutMode->OwnBoard();
    return config;
}

void EditorScene::OnTryClicked() {
    if (mode == Mode::Layout && layoutMode && !layoutMode->ReadyToTry()) return;
    GameMan::Instance()->TryLevel(CreateLevelConfig());
    engine::SceneManager::Get().LoadScene("GameScene");
}

void EditorScene::StartNewLevel() {
    ClearBoard();
    currentLevelId = static_cast<int>(ConfigMan::Instance()->GetLevelConfigs(levelListType, GameMan::Instance()->editorGroup).size()) + 1;
    levelInputField->text = std::to_string(currentLevelId);
    if (layoutMode) layoutMode->StartEmpty();
}

void EditorScene::OnSaveClicked() {
    if (mode == Mode::Layout && layoutMode) {
        if (int id = layoutMode->Save(CreateLevelConfig(), levelListType); id > 0) {
            currentLevelId = id;
            levelInputField->text = std::to_string(id);
        }
        return;
    }
    GameMan::Instance()->SaveLevelConfig(CreateLevelConfig(), levelListType);
}
