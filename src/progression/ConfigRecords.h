#pragma once
#include "profile/ItemType.h"
#include "progression/ConfigTypes.h"
#include "progression/PointPos.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <memory>
#include <string>
#include <vector>

namespace engine {
struct Sprite;
}

// One straight line of a level: points[0] is the start, points[1] the end.
struct LineHint {
    std::vector<PointPos> points;
    int id = 0;
    void SetSuccess(bool s) { success_ = s; }
    bool IsSuccess() const { return success_; }

private:
    bool success_ = false;  // run-time mark, never stored
};

struct LevelLayout;

struct LevelConfig {
    int id = 0;
    std::vector<LineHint> lineHints;
    // A level that comes as data (another source, the editor) carries its
    // board; the others are read from their shipped layout file.
    std::shared_ptr<const LevelLayout> layout;
};
using LevelConfigPtr = std::shared_ptr<LevelConfig>;

// The last line the player drew, and in which level.
struct LastDrawConfig {
    bool ok = false;
    int levelId = 0;
    glm::vec2 start{0.f};
    glm::vec2 end{0.f};
    bool challenge = false;  // a challenge's id is the server's, not a normal level's

    bool IsFor(int id, bool ofChallenge) const { return ok && levelId == id && challenge == ofChallenge; }
};

struct SkinConfig {
    int id = 0;
    std::string image;
    int price = 0;
    SkinRewardType type = SkinRewardType::Normal;
    std::string name;
    std::string enName;
    ItemType itemType = ItemType::NONE;  // set when a skin is drawn for a kind
    std::string tailColor;
    std::string color;
    glm::vec4 GetColor();
    glm::vec4 GetTailColor();
    const std::string& GetName() const { return enName.empty() ? name : enName; }

private:
    glm::vec4 parsedColor_{1.f}, parsedTail_{1.f};
    bool colorParsed_ = false, tailParsed_ = false;
};
using SkinConfigPtr = std::shared_ptr<SkinConfig>;

// A reward as shown and granted.
struct ItemConfig {
    ItemType type = ItemType::NONE;
    int count = 0;
    std::string image;
    int extra = 0;
    std::string atlas;
    // `image` of the game's atlas `atlas`; null when it has no such frame.
    const engine::Sprite* GetSprite() const;
};

struct DailyBonusConfig {
    int id = 0;
    ItemType type = ItemType::NONE;
    int count = 0;
    int extra = 0;
    std::string image;
    std::string GetImage() const;
    std::string GetAtlas() const;
    ItemConfig CreateItemCfg() const;
};

struct BoxConfig {
    int count = 0;
    ItemType type = ItemType::NONE;
    SkinConfigPtr skinConfig;
    // Atlas and frame of the box's picture; empty frame when it has none.
    std::pair<std::string, std::string> GetSpriteName() const;
    const engine::Sprite* GetSprite() const;  // null for kinds without a picture
};

struct StoreConfig {
    int id = 0;
    StoreType type = StoreType::None;
    std::string pid;
    int count = 0;
    float price = 0.f;
    std::string image;
    bool popular = false;
    std::string name;
    int day = 0;
    float originalPrice = 0.f;
    int discount = 0;
};
using StoreConfigPtr = std::shared_ptr<StoreConfig>;

struct PropConfig {
    ItemType type = ItemType::NONE;
    std::string image;
    int unlockLevel = 0;
    std::string desc;
    const engine::Sprite* GetSprite() const;  // `image` of the game's atlas "UI"
};

struct BallConfig {
    int id = 0;
    ItemType type = ItemType::NONE;
    std::string image;
    std::string name;
};

struct LevelBallConfig {
    BallConfig config;
    int index = 0;
};

struct ElementConfig {
    int id = 0;
    std::string image;
    std::string prefab;
    bool color = false;
    std::vector<float> listScale;
    std::vector<float> startScale;
    EditorType type = EditorType::None;
    bool sliced = false;
    bool copyAlign = false;
    float maxScale = 0.f;
    glm::vec2 GetStartScale() const;
    glm::vec2 GetListScale() const;
};

struct ElementDetailConfig {
    int id = 0;
    WormType type = WormType::None;
    std::string image;
    std::string levelImage;
    int rotation = 0;
    bool union_ = false;  // "union" in the table
    int width = 0;
    int height = 0;
    bool flip = false;
    bool production = false;
    bool overlap = false;
    std::vector<float> offset;
    int targetId = 0;
    std::string prefix;
    int GetWidth() const { return width < 2 ? 1 : width; }
    int GetHeight() const { return height < 2 ? 1 : height; }
    const std::string& GetDefaultImage() const { return image; }
};

struct BrickStateConfig {
    int id = 0;
    BrickState type = BrickState::Normal;
    std::string image;
};

struct BrickDetailConfig {
    int id = 0;
    BrickType type = BrickType::None;
    std::string image;
    float rotation = 0.f;
    bool union_ = false;
    int width = 0;
    int height = 0;
    std::vector<float> labelOffset;
    std::vector<float> tagOffset;
    float tagRotation = 0.f;
    int count = 0;
    int GetWidth() const { return width < 2 ? 1 : width; }
    int GetHeight() const { return height < 2 ? 1 : height; }
};

struct ServerHttpConfig {
    std::string url;
    std::string port;
    std::string secret;
};

struct ServerConfig {
    ServerHttpConfig debug, release, local, localprod;
};

// Level editor records.
struct BrickConfig {
    int x = 0, y = 0, id = 0, r = 0, g = 0;
    BrickConfig Copy() const { return *this; }
};
struct BrickPos {
    int x = 0, y = 0;
    bool IsEqual(const BrickPos& o) const { return x == o.x && y == o.y; }
    BrickPos Copy() const { return *this; }
};
struct HintPos {
    int x = 0, y = 0, d = 0;
    HintPos Copy() const { return *this; }
};
struct PointConfig {
    int x = 0, y = 0;
};
struct LevelStorageData {
    int width = 0, height = 0;
    std::vector<BrickConfig> bricks;
    std::vector<HintPos> hints;
};
struct UndoConfig {
    bool add = false;
    BrickPos pos;
    BrickConfig config;
};
struct ElementCacheInfo {
    int x = 0, y = 0, count = 0;
    BrickConfig config;
    BrickDetailConfig detailConfig;
    int state = 0, moveOffset = 0;
};
struct ElementData {
    int id = 0;
    std::vector<float> pos;
    float rotation = 0.f;
    std::vector<float> scale, size;
    float rotationSpeed = 0.f;
    int moveDirection = 0;
    float moveDistance = 0.f, moveSpeed = 0.f;
    bool gravity = false;
};
struct VIPConfig {
    int id = 0;
    VIPType type = VIPType::None;
    std::string desc, image;
    int count = 0;
};
struct LimitOfferConfig {
    int hintCount = 0;
    int diamondsCount = 0;
};
