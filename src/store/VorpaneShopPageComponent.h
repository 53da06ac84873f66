#pragma once
#include "engine/scene/Component.h"
#include "progression/ConfigRecords.h"

#include <glm/vec2.hpp>

#include <string>
#include <vector>

namespace engine {
class GameObject;
}  // namespace engine

// One tab of the shop: up to nine cells in three rows of three; a starter
// pack takes the whole top row.
class VorpaneShopPageComponent : public engine::Component {
public:
    static constexpr int COL_COUNT = 3;
    static constexpr int ROW_COUNT = 3;
    static constexpr float kColumnStep = 200.f;
    static constexpr float kRowStep = 236.f;

    // Cell templates, set on the page template (paths under the game prefix).
    std::string storeCellPrefab = "Prefabs/UI/ShopStoreCell";
    std::string packCellPrefab = "Prefabs/UI/ShopPackCell";
    std::string itemCellPrefab = "Prefabs/UI/ShopItemCell";
    engine::GameObject* ndCells = nullptr;
    std::vector<StoreConfigPtr> storeConfigs;

    void Load(const engine::Props& p) override;
    void Bind(engine::PrefabRefs& refs) override;
    // Lays the entries out in order; `cellName` + the entry's index names each
    // cell's object, so a script can press it.
    void InitWith(const std::vector<StoreConfigPtr>& configs, const std::string& cellName);

    // Where the cell at row i, column j sits; a pack cell sits at Cell(0, 1).
    static glm::vec2 Cell(int i, int j) { return {(j - 1) * kColumnStep, (1 - i) * kRowStep}; }
    const std::vector<engine::GameObject*>& cells() const { return cells_; }

private:
    engine::GameObject* MakeCell(const StoreConfigPtr& config, int index, glm::vec2 at, const std::string& cellName);

    std::vector<engine::GameObject*> cells_;
};
