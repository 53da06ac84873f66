#pragma once
#include "editor/LayoutDraft.h"
#include "engine/scene/Component.h"
#include "levelcheck/LevelChecker.h"
#include "progression/ConfigRecords.h"
#include "progression/LevelListType.h"

#include <glm/vec2.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Label;
}  // namespace engine
class EditorCheckPanel;
class EditorScene;

// The editor's layout mode: the board the game plays, drawn as the game draws
// it and edited in place. Tools: Piece (tap the corners, then the first corner
// again), Wolf, Pig, Grass, Gem (the diamond), House, Move (drag a corner or
// an actor; Delete removes the selected one). Ctrl+Z undoes, Escape leaves
// the piece being drawn, then the selection, then the tool. Check runs the
// level checker, Save sends the layout and then the list to the level-design
// server, Upload sends the level as a challenge.
class EditorLayoutMode : public engine::Component {
public:
    enum class Tool { Move, Piece, Wolf, Pig, Grass, Diamond, House };
    static constexpr float kReach = 0.3f;  // how near a press must come to a corner or an actor

    engine::GameObject* ndLayoutTools = nullptr;
    engine::Label* lblLayoutStatus = nullptr;
    EditorCheckPanel* checkPanel = nullptr;
    EditorScene* editor = nullptr;

    void Bind(engine::PrefabRefs& refs) override;
    void Awake() override;
    void SetShown(bool shown);
    void HandleInput();

    // The board of a level (its own data, or its shipped layout; empty when it has none).
    void LoadFrom(const LevelConfig& config);
    void StartEmpty();
    // The board a level carries when tried or saved: null while it is the
    // level's shipped board, untouched.
    std::shared_ptr<const LevelLayout> OwnBoard() const;
    // False (with the reason shown) when the board is not playable.
    bool ReadyToTry();
    // Saves the level under its id, or appended as a new one; the id it is
    // saved under, or 0 when it is not ready to be saved.
    int Save(const LevelConfigPtr& config, LevelListType list);
    void Upload(const LevelConfig& config);
    const LevelReport& Check(const LevelConfig& config);
    const std::optional<LevelReport>& lastReport() const { return report_; }

    void SetTool(Tool tool);
    Tool tool() const { return tool_; }
    // What a tap does with the current tool, at a world point.
    void PressAt(glm::vec2 world);
    void DragTo(glm::vec2 world);
    void ReleaseAt(glm::vec2 world);
    void DeleteSelection();
    void Escape();
    void Undo();
    // The piece being drawn is closed (as a tap on its first corner does).
    void ClosePiece();
    LayoutDraft& draft() { return draft_; }
    const std::vector<glm::vec2>& pendingPiece() const { return pending_; }
    const LayoutDraft::Hit& selection() const { return selection_; }
    const std::string& status() const { return statusKey_; }
    void Redraw();

private:
    void ShowStatus(const std::string& key, const std::vector<std::string>& args = {});
    void ShowToolHint();
    void DrawMarks();
    engine::GameObject* ndBoard_ = nullptr;
    engine::GameObject* ndMarks_ = nullptr;
    LayoutDraft draft_;
    bool ownBoard_ = false;
    Tool tool_ = Tool::Move;
    std::vector<glm::vec2> pending_;
    LayoutDraft::Hit selection_;
    bool dragging_ = false;
    bool touching_ = false;
    glm::vec2 dragAt_{0.f};
    std::string statusKey_;
    std::optional<LevelReport> report_;
};
