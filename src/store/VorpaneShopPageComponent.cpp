/*
 * Lays shop entries out as a grid of cells. Bind must have set ndCells before InitWith runs, since
 * each cell is created under it. InitWith walks the entries row by row, and MakeCell picks the
 * template by entry type, places the cell and hands it its entry.
 */
#include "store/VorpaneShopPageComponent.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Props.h"
#include "progression/AppConstant.h"
#include "store/ShopCellComponent.h"

void VorpaneShopPageComponent::Load(const engine::Props& p) {
    // The current value is the fallback, so a path the template leaves out keeps its default.
    storeCellPrefab = p.String("storeCellPrefab", storeCellPrefab);
    packCellPrefab = p.String("packCellPrefab", packCellPrefab);
    itemCellPrefab = p.String("itemCellPrefab", itemCellPrefab);
}

void VorpaneShopPageComponent::Bind(engine::PrefabRefs& refs) { ndCells = refs.Object("ndCells"); }

// With a pack followed by entry A, the pack sits at (0, 236) and A, index 1, starts the next row
// at (-200, 0). Entries beyond the grid get no cell. Call it once: cells_ is only appended to.
void VorpaneShopPageComponent::InitWith(const std::vector<StoreConfigPtr>& configs, const std::string& cellName) {
    storeConfigs = configs;
    size_t next = 0;
    for (int i = 0; i < ROW_COUNT && next < storeConfigs.size(); ++i)
        for (int j = 0; j < COL_COUNT && next < storeConfigs.size(); ++j) {
            const StoreConfigPtr& config = storeConfigs[next];
            int index = static_cast<int>(next++);
            // A null entry still uses up its index and its place.
            if (!config) continue;
            if (config->type == StoreType::SpecialOffer) {
                // The pack takes the whole row; the row's other columns stay empty.
                MakeCell(config, index, Cell(i, 1), cellName);
                break;
            }
            MakeCell(config, index, Cell(i, j), cellName);
        }
}

engine::GameObject* VorpaneShopPageComponent::MakeCell(const StoreConfigPtr& config, int index, glm::vec2 at,
                                                       const std::string& cellName) {
    const std::string* prefab = &itemCellPrefab;
    if (config->type == StoreType::SpecialOffer) prefab = &packCellPrefab;
    else if (config->type == StoreType::RemoveAds || config->type == StoreType::Diamonds) prefab = &storeCellPrefab;
    engine::GameObject* cell = engine::Prefab::Instantiate(AppConstant::GamePrefix + *prefab, ndCells);
    cell->name = cellName + std::to_string(index);
    cell->localPosition = {at.x, at.y, 0.f};
    cell->localScale = glm::vec3(1.f);
    if (auto* c = cell->GetComponent<ShopCellComponent>()) c->InitWith(config, index);
    cells_.push_back(cell);
    return cell;
}
