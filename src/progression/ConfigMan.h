/*
 * Gives the game one shared object through which levels, skins, shop entries, rewards and server
 * settings are looked up. The data sits in a plain base struct, so a whole set can be assigned as
 * one value, while the singleton adds the lookups and the lists that have no table. Levels, skins
 * and store entries are held by shared pointer and outlive a replaced table for whoever still
 * holds them. The other records are held by value, so a raw pointer to one lasts only as long as
 * its vector's storage.
 */
#pragma once
#include "core/SceneSingleton.h"
#include "progression/ConfigRecords.h"
#include "progression/LevelListType.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// Every table Reload reads; they are replaced together.
struct ConfigTables {
    // Shared pointers let GameMan::levelConfig keep the level being played alive even if this
    // vector is replaced meanwhile.
    std::vector<LevelConfigPtr> levelConfigs;
    std::map<std::string, std::vector<LevelConfigPtr>> levelGroupConfigs, levelGroupFullConfigs;
    std::vector<SkinConfigPtr> skinConfigs, skin2Configs;
    // Held by value: replacing or growing the vector invalidates pointers to its elements, so
    // fetch such a pointer again after a reload instead of storing it.
    std::vector<DailyBonusConfig> dailyBonusList;
    std::vector<StoreConfigPtr> storeConfigList;
    std::vector<ElementConfig> elementConfigs;
    std::vector<ElementDetailConfig> wormDetailConfigs;
    std::vector<BrickStateConfig> brickStateConfigs;
    ServerConfig serverConfig;
    std::vector<PropConfig> itemConfigs;
    std::vector<BallConfig> ballConfigs;
    std::vector<StoreConfigPtr> itemStoreConfigs;
};

// The configuration tables, read once at start-up, and their lookups.
class ConfigMan : public SceneSingleton<ConfigMan>, public ConfigTables {
public:
    // These paths have no file extension.
    static constexpr const char* LEVEL_CONFIG = "Config/LevelConfigs";
    static constexpr const char* SKIN_CONFIGS = "Config/SkinConfigs";
    static constexpr const char* SKIN_2_CONFIGS = "Config/SkinConfigs_2";
    static constexpr const char* DAILY_BONUS_CONFIGS = "Config/DailyBonusConfigs";
    static constexpr const char* WHEEL_CONFIGS = "Config/WheelConfigs";
    static constexpr const char* STORE_CONFIGS = "Config/StoreConfigs";
    static constexpr const char* ELEMENT_CONFIGS = "Config/ElementConfigs";
    static constexpr const char* SERVER_CONFIGS = "Config/ServerConfigs";
    static constexpr const char* WORM_DETAIL_CONFIGS = "Config/WormConfigs";
    static constexpr const char* STATE_STATE_CONFIGS = "Config/StateConfigs";
    static constexpr const char* ITEM_CONFIGS = "Config/ItemConfigs";
    static constexpr const char* BALL_CONFIGS = "Config/BallConfigs";
    static constexpr const char* SUBSCRIPTION_CONFIGS = "Config/SubscriptionConfigs";
    static constexpr const char* VIP_CONFIGS = "Config/VIPConfigs";
    static constexpr const char* ITEM_STORE_CONFIGS = "Config/StoreItemConfigs";

    // Reads every table. A missing or malformed file throws engine::AssetError
    // naming it; the tables held before stay as they were.
    void Reload();
    // The same from another source of table texts: gets a resource path
    // ("Vorpane/Config/LevelConfigs"), sets the file name messages give.
    using TableSource = std::function<std::string(const std::string& path, std::string& file)>;
    void Reload(const TableSource& source);
    bool loaded() const { return loaded_; }

    // GameMan::EnterNextLevel compares the played level's id with this number. With a result of
    // 30, level 29 leads straight on, while level 30 brings up the completion notice first.
    int GetMaxLevel(LevelListType type);
    std::vector<LevelConfigPtr>& GetFullLevelConfigs(LevelListType type, const std::string& group);
    // The reference is not const, so adding or removing entries through it changes the list it
    // refers to. Assigning it to a plain auto variable copies the vector, but the copy still
    // points at the same level records.
    std::vector<LevelConfigPtr>& GetLevelConfigs(LevelListType type, const std::string& group);
    LevelConfigPtr GetLevelConfig(int id, LevelListType type, const std::string& group);
    void SetLevelConfig(const LevelConfigPtr& levelConfig, LevelListType type, const std::string& group);

    DailyBonusConfig* GetDailyBonusConfig(int id);
    DailyBonusConfig* GetMaxDailyBonus();
    SkinConfigPtr GetSkinConfig(int id);
    std::vector<SkinConfigPtr>& GetSkinConfigs(ItemType type);
    SkinConfigPtr GetSkinConfig(int id, ItemType type);
    std::vector<StoreConfigPtr>& GetStoreConfigList(const std::string& group);
    // Returned by value, so the caller may sort or trim the result freely. The entries are shared
    // pointers, though, and a changed field shows wherever that store record is held.
    std::vector<StoreConfigPtr> GetShowedStoreConfigList(const std::string& group);
    StoreConfigPtr GetPigBankStoreConfig();
    StoreConfigPtr GetSkinStoreConfig();
    std::vector<StoreConfigPtr> GetDiamondsConfigList(const std::string& group);
    // Hands out the table itself, not a copy; edits made through it last until the tables are
    // replaced.
    std::vector<StoreConfigPtr>& GetStoreItemConfigList() { return itemStoreConfigs; }
    ElementConfig* GetElementConfig(int id);
    const ServerHttpConfig& GetServerHttpConfig() const;
    BrickDetailConfig* GetBrickDetailConfig(int id) { return nullptr; }
    BrickDetailConfig* GetBrickDetailConfig(BrickType type, bool unionFlag) { return nullptr; }
    std::vector<BrickDetailConfig> GetCommonBrickConfigs() { return {}; }
    BrickStateConfig* GetBrickStateConfig(int id);
    BrickStateConfig* GetMaxStateConfig();
    PropConfig* GetPropItemConfig(ItemType type);
    ElementDetailConfig* GetElementDetailConfig(int id);
    ElementDetailConfig* GetElementDetailConfig(WormType type);
    std::vector<ElementDetailConfig*> GetProductionElementDetails();
    BallConfig* GetBallConfig(ItemType type);

    // Stage lists and extra store lists: no table of their own.
    std::vector<LevelConfigPtr> levelGirlConfigs, levelStoneConfigs, levelWaterConfigs, levelWaspConfigs,
        levelHiddingConfigs, levelBatConfigs;
    std::vector<SkinConfigPtr> skin3Configs;
    std::vector<StoreConfigPtr> storeBConfigList, storeCConfigList;

    // The level group names with tables of their own (none ship).
    static inline std::vector<std::string> levelGroupNames;

private:
    // Whatever list is returned must outlive the call, since the caller gets a reference to it.
    std::vector<LevelConfigPtr>& StageList(LevelListType type);
    // Kept outside ConfigTables, so assigning a new set of tables to the base part does not touch
    // it.
    bool loaded_ = false;
};
