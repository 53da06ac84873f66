#include "editor/EditorLayoutMode.h"

#include "editor/EditorCheckPanel.h"
#include "editor/EditorScene.h"
#include "editor/EditorTexts.h"
#include "engine/app/FaultGuard.h"
#include "engine/i18n/Localization.h"
#include "engine/input/Input.h"
#include "engine/input/Keyboard.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderers.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "engine/ui/UI.h"
#include "game/Actors.h"
#include "game/LevelBuilder.h"
#include "levelformat/ChallengeContent.h"
#include "levelformat/LevelFormat.h"
#include "online/HttpManager.h"
#include "online/LevelDesignReply.h"
#include "online/LevelMan.h"
#include "progression/ConfigMan.h"
#include "progression/GameMan.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace {

const glm::vec4 kCorner{1.f, 1.f, 1.f, 1.f};
const glm::vec4 kSelected{1.f, 0.62f, 0.1f, 1.f};
const glm::vec4 kPending{0.25f, 0.45f, 0.95f, 1.f};
const glm::vec4 kSolution{0.24f, 0.17f, 0.39f, 0.7f};

struct ToolButton {
    const char* name;
    EditorLayoutMode::Tool tool;
};
const ToolButton kToolButtons[] = {
    {"toolMove", EditorLayoutMode::Tool::Move},   {"toolPiece", EditorLayoutMode::Tool::Piece},
    {"toolWolf", EditorLayoutMode::Tool::Wolf},   {"toolPig", EditorLayoutMode::Tool::Pig},
    {"toolGrass", EditorLayoutMode::Tool::Grass}, {"toolDiamond", EditorLayoutMode::Tool::Diamond},
    {"toolHouse", EditorLayoutMode::Tool::House},
};

// Corners land on a 0.05 grid, so layouts keep short numbers.
glm::vec2 Snap(glm::vec2 p) { return glm::vec2(std::round(p.x * 20.f), std::round(p.y * 20.f)) / 20.f; }

void Paint(engine::LineRenderer& line, glm::vec4 colour) {
    line.colorGradient.colorKeys = {{glm::vec3(colour), 0.f}, {glm::vec3(colour), 1.f}};
    line.colorGradient.alphaKeys = {{colour.a, 0.f}, {colour.a, 1.f}};
}

engine::LineRenderer* Line(engine::GameObject* parent, std::vector<glm::vec3> points, float width, glm::vec4 colour,
                           int order) {
    auto* g = engine::GameObject::Create("mark", parent);
    auto* r = g->AddComponent<engine::LineRenderer>();
    r->SetPositions(std::move(points));
    r->width = width;
    r->sortingOrder = order;
    Paint(*r, colour);
    return r;
}

// A round dot: a line of no length with round ends.
void Dot(engine::GameObject* parent, glm::vec2 at, float diameter, glm::vec4 colour) {
    Line(parent, {{at.x, at.y, 0.f}, {at.x + 1e-4f, at.y, 0.f}}, diameter, colour, 30);
}

void Ring(engine::GameObject* parent, glm::vec2 at, float radius, glm::vec4 colour) {
    std::vector<glm::vec3> points;
    for (int i = 0; i <= 24; ++i) {
        float a = static_cast<float>(i) / 24.f * 6.2831853f;
        points.push_back({at.x + radius * std::cos(a), at.y + radius * std::sin(a), 0.f});
    }
    Line(parent, std::move(points), 0.06f, colour, 30);
}

glm::vec2 ToWorld(glm::vec2 screen) {
    auto* cam = engine::Camera::main();
    if (!cam) return screen;
    glm::vec3 w = cam->ScreenToWorldPoint({screen.x, screen.y, 0.f});
    return {w.x, w.y};
}

}  // namespace

void EditorLayoutMode::Bind(engine::PrefabRefs& refs) {
    ndLayoutTools = refs.Object("ndLayoutTools");
    lblLayoutStatus = refs.Get<engine::Label>("lblLayoutStatus");
    checkPanel = refs.Get<EditorCheckPanel>("ndCheckPanel");
    for (const ToolButton& t : kToolButtons)
        if (auto* b = refs.Get<engine::Button>(t.name)) b->onClick = [this, tool = t.tool] {
                if (tool == Tool::Piece && tool_ == Tool::Piece && pending_.size() >= 3) ClosePiece();
                else SetTool(tool);
            };
    if (auto* b = refs.Get<engine::Button>("btnNew")) b->onClick = [this] {
            if (editor) editor->StartNewLevel();
        };
    if (auto* b = refs.Get<engine::Button>("btnCheck")) b->onClick = [this] {
            if (editor) Check(*editor->CreateLevelConfig());
        };
    if (auto* b = refs.Get<engine::Button>("btnUpload")) b->onClick = [this] {
            if (editor) Upload(*editor->CreateLevelConfig());
        };
}

void EditorLayoutMode::Awake() {
    ndBoard_ = engine::GameObject::Create("ndBoard", gameObject());
    ndMarks_ = engine::GameObject::Create("ndMarks", gameObject());
    SetTool(Tool::Move);
}

void EditorLayoutMode::SetShown(bool shown) {
    gameObject()->SetActive(shown);
    ndLayoutTools->SetActive(shown);
    if (!shown && checkPanel) checkPanel->Close();
    if (shown) Redraw();
}

// --- Tools and input ---------------------------------------------------------

void EditorLayoutMode::SetTool(Tool tool) {
    tool_ = tool;
    pending_.clear();
    dragging_ = false;
    for (const ToolButton& t : kToolButtons)
        if (auto* b = engine::EventSystem::FindButton(t.name))
            if (auto* img = b->gameObject()->GetComponent<engine::Image>()) img->sprite = t.tool == tool ? "btn_blue" : "btn_grey";
    ShowToolHint();
    Redraw();
}

void EditorLayoutMode::ShowToolHint() {
    switch (tool_) {
        case Tool::Move: ShowStatus(EditorTexts::kMoveHintKey); break;
        case Tool::Piece: ShowStatus(EditorTexts::kPieceHintKey); break;
        default: ShowStatus(EditorTexts::kActorHintKey); break;
    }
}

void EditorLayoutMode::ShowStatus(const std::string& key, const std::vector<std::string>& args) {
    statusKey_ = key;
    if (lblLayoutStatus) lblLayoutStatus->SetText(engine::Localization::Format(key, args));
}

void EditorLayoutMode::HandleInput() {
    auto& keys = engine::Keyboard::Get();
    if (keys.Pressed(engine::Key::Undo)) Undo();
    if (keys.Pressed(engine::Key::Delete)) DeleteSelection();
    if (keys.Pressed(engine::Key::Escape)) Escape();
    for (const engine::Touch& t : engine::Input::Get().touches()) {
        switch (t.phase) {
            case engine::TouchPhase::Began:
                if (engine::EventSystem::IsPointerOverControl(t.position)) break;
                touching_ = true;
                PressAt(ToWorld(t.position));
                break;
            case engine::TouchPhase::Moved:
                if (touching_) DragTo(ToWorld(t.position));
                break;
            case engine::TouchPhase::Ended:
            case engine::TouchPhase::Canceled:
                if (touching_) ReleaseAt(ToWorld(t.position));
                touching_ = false;
                break;
            case engine::TouchPhase::Stationary: break;
        }
    }
}

void EditorLayoutMode::PressAt(glm::vec2 world) {
    std::string refusal;
    glm::vec2 at = Snap(world);
    switch (tool_) {
        case Tool::Move:
            selection_ = draft_.Pick(world, kReach);
            dragging_ = selection_.kind != LayoutDraft::Hit::Kind::None;
            dragAt_ = world;
            break;
        case Tool::Piece:
            if (pending_.size() >= 3 && glm::distance(world, pending_.front()) <= kReach) {
                ClosePiece();
                return;
            }
            pending_.push_back(at);
            break;
        case Tool::Wolf:
        case Tool::Pig:
        case Tool::Grass: {
            PlayerType kind = tool_ == Tool::Wolf ? PlayerType::Wolf : tool_ == Tool::Pig ? PlayerType::Pig : PlayerType::Grass;
            if (draft_.AddActor(kind, at, refusal)) {
                selection_ = {LayoutDraft::Hit::Kind::Actor, 0, draft_.layout().actors.size() - 1};
                ShowToolHint();
            } else {
                ShowStatus(refusal);
            }
            break;
        }
        case Tool::Diamond:
            draft_.SetDiamond(at);
            selection_ = {LayoutDraft::Hit::Kind::Diamond, 0, 0};
            break;
        case Tool::House:
            draft_.SetHouse(at);
            selection_ = {LayoutDraft::Hit::Kind::House, 0, 0};
            break;
    }
    Redraw();
}

void EditorLayoutMode::DragTo(glm::vec2 world) {
    if (!dragging_) return;
    dragAt_ = world;
    DrawMarks();
}

void EditorLayoutMode::ReleaseAt(glm::vec2 world) {
    if (!dragging_) return;
    dragging_ = false;
    glm::vec2 to = Snap(world);
    std::string refusal;
    bool moved = true;
    const LevelLayout& layout = draft_.layout();
    switch (selection_.kind) {
        case LayoutDraft::Hit::Kind::Vertex:
            if (to == layout.pieces[selection_.piece][selection_.index]) break;
            moved = draft_.MoveVertex(selection_.piece, selection_.index, to, refusal);
            break;
        case LayoutDraft::Hit::Kind::Actor:
            if (glm::distance(world, layout.actors[selection_.index].position) < 0.02f) break;
            moved = draft_.MoveActor(selection_.index, to, refusal);
            break;
        case LayoutDraft::Hit::Kind::Diamond:
            if (glm::distance(world, *layout.diamond) >= 0.02f) draft_.SetDiamond(to);
            break;
        case LayoutDraft::Hit::Kind::House:
            if (glm::distance(world, *layout.house) >= 0.02f) draft_.SetHouse(to);
            break;
        case LayoutDraft::Hit::Kind::None: break;
    }
    if (!moved) ShowStatus(refusal);
    Redraw();
}

void EditorLayoutMode::ClosePiece() {
    std::string refusal;
    if (draft_.AddPiece(pending_, refusal)) ShowToolHint();
    else ShowStatus(refusal);
    pending_.clear();
    Redraw();
}

void EditorLayoutMode::DeleteSelection() {
    switch (selection_.kind) {
        case LayoutDraft::Hit::Kind::Vertex: draft_.RemoveVertex(selection_.piece, selection_.index); break;
        case LayoutDraft::Hit::Kind::Actor: draft_.RemoveActor(selection_.index); break;
        case LayoutDraft::Hit::Kind::Diamond: draft_.RemoveDiamond(); break;
        case LayoutDraft::Hit::Kind::House: draft_.RemoveHouse(); break;
        case LayoutDraft::Hit::Kind::None: return;
    }
    selection_ = {};
    Redraw();
}

void EditorLayoutMode::Escape() {
    if (!pending_.empty()) pending_.clear();
    else if (selection_.kind != LayoutDraft::Hit::Kind::None) selection_ = {};
    else if (tool_ != Tool::Move) {
        SetTool(Tool::Move);
        return;
    }
    dragging_ = false;
    Redraw();
}

void EditorLayoutMode::Undo() {
    if (!pending_.empty()) pending_.pop_back();
    else if (draft_.Undo()) selection_ = {};
    Redraw();
}

// --- Levels ------------------------------------------------------------------

void EditorLayoutMode::LoadFrom(const LevelConfig& config) {
    selection_ = {};
    pending_.clear();
    report_.reset();
    if (checkPanel) checkPanel->Close();
    try {
        LevelBuilder::Loaded loaded = LevelBuilder::Load(config);
        draft_.Reset(loaded.layout);
        ownBoard_ = config.layout != nullptr;
        ShowToolHint();
    } catch (const std::exception& e) {
        engine::Log::Warning("editor: level " + std::to_string(config.id) + " has no board to edit: " + e.what());
        draft_.Reset({});
        ownBoard_ = true;
        ShowStatus(EditorTexts::kNoLayoutKey);
    }
    Redraw();
}

void EditorLayoutMode::StartEmpty() {
    draft_.Reset({});
    ownBoard_ = true;
    selection_ = {};
    pending_.clear();
    report_.reset();
    if (checkPanel) checkPanel->Close();
    ShowToolHint();
    Redraw();
}

std::shared_ptr<const LevelLayout> EditorLayoutMode::OwnBoard() const {
    if (!ownBoard_ && !draft_.edited()) return nullptr;
    return std::make_shared<LevelLayout>(draft_.layout());
}

bool EditorLayoutMode::ReadyToTry() {
    auto faults = LevelFormat::Faults(draft_.layout());
    if (faults.empty()) return true;
    ShowStatus(EditorTexts::kNotPlayableKey, {faults.front()});
    return false;
}

const LevelReport& EditorLayoutMode::Check(const LevelConfig& config) {
    report_ = LevelChecker::Check(config, draft_.layout(), LevelChecker::Options{});
    report_->id = config.id;
    if (checkPanel) checkPanel->Show(*report_);
    engine::Log::Info("editor: check of level " + std::to_string(config.id) + (report_->ok() ? ": ok" : ": FAILED"));
    for (const auto& f : report_->failures) engine::Log::Info("editor: FAILED: " + f);
    return *report_;
}

int EditorLayoutMode::Save(const LevelConfigPtr& config, LevelListType list) {
    if (!ReadyToTry()) return 0;
    if (config->lineHints.empty()) {
        ShowStatus(EditorTexts::kNoLinesKey);
        return 0;
    }
    auto* gm = GameMan::Instance();
    auto& levels = ConfigMan::Instance()->GetLevelConfigs(list, gm->editorGroup);
    bool known = std::any_of(levels.begin(), levels.end(), [&](const LevelConfigPtr& l) { return l && l->id == config->id; });
    // A new level goes at the end of the list, and its layout under that id.
    if (!known) config->id = static_cast<int>(levels.size()) + 1;
    config->layout = std::make_shared<LevelLayout>(draft_.layout());
    const int id = config->id;
    std::string content = LevelFormat::ToJson(*config->layout, LevelFormat::LayoutName(id));
    // The layout first: a list never names a level whose board the server lacks.
    HttpManager::Instance()->DoPostFormAnswered(gm->SERVER_URL + "/save_layout", {{"id", std::to_string(id)}, {"content", content}},
                                                [config, list](bool ok, const std::string& text) {
                                                    if (auto failure = LevelDesignReply::Failure(ok, text)) {
                                                        GameMan::ShowSaveAnswer(failure);
                                                        return;
                                                    }
                                                    GameMan::Instance()->SaveLevelConfig(config, list);
                                                });
    ownBoard_ = true;
    return id;
}

void EditorLayoutMode::Upload(const LevelConfig& config) {
    if (!ReadyToTry()) return;
    if (config.lineHints.empty()) {
        ShowStatus(EditorTexts::kNoLinesKey);
        return;
    }
    ChallengeLevel level;
    level.layout = draft_.layout();
    for (const LineHint& h : config.lineHints)
        if (h.points.size() >= 2)
            level.lines.push_back({{h.points.front().x, h.points.front().y}, {h.points.back().x, h.points.back().y}});
    LevelMan::Instance()->TryUploadLevel(ChallengeContent::Write(level));
    ShowStatus(EditorTexts::kUploadSentKey);
}

// --- Drawing -----------------------------------------------------------------

void EditorLayoutMode::Redraw() {
    if (!ndBoard_) return;
    for (auto& c : ndBoard_->children()) engine::GameObject::Destroy(c.get());
    const LevelLayout& layout = draft_.layout();
    if (!layout.pieces.empty() || !layout.actors.empty()) {
        try {
            engine::GameObject* board = LevelBuilder::Build({layout, "the editor's board"}, "EditorBoard", ndBoard_);
            // The diamond stays in sight here: in play it shows only on the level being won.
            board->ForEachDescendant([](engine::GameObject& g) {
                if (auto* d = g.GetComponent<GameDiamond>()) engine::GameObject::DestroyComponent(d);
            });
        } catch (const std::exception& e) {
            engine::Log::Warning(std::string("editor: the board cannot be drawn: ") + e.what());
        }
    }
    DrawMarks();
}

void EditorLayoutMode::DrawMarks() {
    if (!ndMarks_) return;
    for (auto& c : ndMarks_->children()) engine::GameObject::Destroy(c.get());
    const LevelLayout& layout = draft_.layout();
    auto dragged = [&](LayoutDraft::Hit hit, glm::vec2 p) { return dragging_ && selection_ == hit ? dragAt_ : p; };
    for (size_t i = 0; i < layout.pieces.size(); ++i) {
        const auto& outline = layout.pieces[i];
        if (dragging_ && selection_.kind == LayoutDraft::Hit::Kind::Vertex && selection_.piece == i) {
            std::vector<glm::vec3> preview;
            for (size_t v = 0; v <= outline.size(); ++v) {
                glm::vec2 p = dragged({LayoutDraft::Hit::Kind::Vertex, i, v % outline.size()}, outline[v % outline.size()]);
                preview.push_back({p.x, p.y, 0.f});
            }
            Line(ndMarks_, std::move(preview), 0.04f, kSelected, 29);
        }
        for (size_t v = 0; v < outline.size(); ++v) {
            LayoutDraft::Hit hit{LayoutDraft::Hit::Kind::Vertex, i, v};
            bool selected = selection_ == hit;
            glm::vec2 p = dragged(hit, outline[v]);
            Dot(ndMarks_, p, selected ? 0.26f : 0.18f, selected ? kSelected : kCorner);
        }
    }
    switch (selection_.kind) {
        case LayoutDraft::Hit::Kind::Actor:
            if (selection_.index < layout.actors.size())
                Ring(ndMarks_, dragged(selection_, layout.actors[selection_.index].position), 0.5f, kSelected);
            break;
        case LayoutDraft::Hit::Kind::Diamond:
            if (layout.diamond) Ring(ndMarks_, dragged(selection_, *layout.diamond), 0.36f, kSelected);
            break;
        case LayoutDraft::Hit::Kind::House:
            if (layout.house) Ring(ndMarks_, dragged(selection_, *layout.house), 0.7f, kSelected);
            break;
        default: break;
    }
    if (!pending_.empty()) {
        std::vector<glm::vec3> path;
        for (glm::vec2 p : pending_) path.push_back({p.x, p.y, 0.f});
        if (path.size() > 1) Line(ndMarks_, path, 0.05f, kPending, 29);
        for (glm::vec2 p : pending_) Dot(ndMarks_, p, 0.2f, kPending);
    }
    // The solution lines, as the hint draws them in play.
    if (editor)
        for (const LineHint& h : editor->lineHints)
            if (h.points.size() >= 2)
                Line(ndMarks_, {{h.points.front().x, h.points.front().y, 0.f}, {h.points.back().x, h.points.back().y, 0.f}}, 0.07f,
                     kSolution, 28);
}
