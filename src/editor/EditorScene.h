#pragma once
#include "online/ServerRecords.h"
#include "engine/scene/Component.h"
#include "game/GameStep.h"
#include "progression/ConfigRecords.h"
#include "progression/LevelListType.h"

#include <glm/vec2.hpp>

#include <optional>
#include <string>
#include <vector>

namespace engine {
class Camera;
class GameObject;
class InputField;
class Label;
}  // namespace engine
class EditorAddSub;
class EditorLayoutMode;
class EditorPickBrick;
class EditorRotation;
class EditorSize;

// The level editor ("EditorScene"): a level loaded by number, tried in the
// game scene and saved to the level list and the level-design server; a grid
// of cells on which design elements are placed, turned and undone for the
// designer's eye; and a layout mode (EditorLayoutMode) that edits the board
// the game plays.
class EditorScene : public engine::Component {
public:
    enum class Mode { Grid, Layout };
    static constexpr float kCell = 35.f;
    static constexpr float kMaxWidth = 595.f;
    static inline EditorScene* Instance = nullptr;

    engine::Label* lblHint = nullptr;
    engine::GameObject* fps = nullptr;
    engine::Camera* mCamera = nullptr;
    EditorSize* editorSize = nullptr;
    EditorPickBrick* pickBrick = nullptr;
    EditorRotation* rotation = nullptr;
    EditorAddSub* blockCounter = nullptr;
    EditorLayoutMode* layoutMode = nullptr;
    std::string brickPrefab = "Prefabs/Editor/EditorElement";
    engine::GameObject* ndBrickView = nullptr;
    engine::GameObject* ndLineView = nullptr;
    engine::GameObject* ndLabelView = nullptr;
    engine::GameObject* ndGridTools = nullptr;
    engine::InputField* levelInputField = nullptr;
    engine::InputField* groupInputField = nullptr;
    engine::InputField* carDelayTimeInputField = nullptr;

    GameStep gameStep = GameStep::Editor;
    glm::vec2 gridSize{kCell, kCell};
    glm::vec2 maxSize{kMaxWidth, 0.f};
    std::vector<BrickConfig> bricksList;
    std::vector<engine::GameObject*> currentBrickNodes;
    std::vector<UndoConfig> undoList;
    std::vector<LineHint> lineHints;
    int currentLevelId = 0;
    LevelListType levelListType = LevelListType::Normal;
    bool hasTouch = false;
    Mode mode = Mode::Grid;
    // The mode the editor was last in: a try and the way back rebuild the scene in it.
    static inline Mode lastMode = Mode::Grid;

    void Load(const engine::Props& p) override;
    void Bind(engine::PrefabRefs& refs) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void OnLoadClicked();
    void OnNextClicked();
    void OnTryClicked();
    void OnSaveClicked();
    void OnUndoClicked();
    void OnClearClicked();
    bool HasTopUI() const;
    void SetMode(Mode m);
    // A level from nothing: an empty board, numbered one past the list's end.
    void StartNewLevel();

    void InitLevelConfig(const LevelConfig& config);
    LevelConfigPtr CreateLevelConfig() const;
    // Opens a level of the player's from the server in the layout mode; its
    // Upload then replaces that level.
    void OpenPlayersLevel(const ServerLevelConfig& level);

    int columns() const;
    int rows() const;
    // A cell's centre in ndBrickView's space.
    glm::vec2 CellCentre(int column, int row) const;
    // The cell under a point of ndBrickView's space (it may lie off the grid).
    glm::ivec2 CellAt(glm::vec2 local) const;
    glm::ivec2 CellAtScreen(glm::vec2 screen) const;
    void PlaceAt(glm::ivec2 cell);
    void ClearBoard();
    void DrawGrid();

private:
    void HandleTouch();
    void LoadLevel(bool following);
    // Removes at most one element of the cell; records it unless undoing.
    void RemoveFromCell(BrickPos pos, bool undoing);
    void AddBrick(const BrickConfig& brick);
    void ShowHint();
    void CountBlocks();
    void Redraw();
    std::optional<int> ExtraValue(const ElementDetailConfig& element) const;
};
