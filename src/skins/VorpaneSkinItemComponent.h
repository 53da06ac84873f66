#pragma once
#include "core/TTEventDispatcher.h"
#include "engine/scene/Component.h"
#include "profile/ItemType.h"
#include "progression/ConfigRecords.h"

#include <glm/vec4.hpp>

namespace engine {
class Image;
}

// One cell of a skin page: the portrait, a lock while the skin is not owned,
// the selection frame while it is the one worn. Tapping an owned skin wears it.
class VorpaneSkinItemComponent : public engine::Component {
public:
    ItemType itemType = ItemType::SKIN;
    engine::Image* spSelect = nullptr;
    engine::Image* spSkin = nullptr;
    engine::Image* spLock = nullptr;
    SkinConfigPtr skinConfig;
    int itemIndex = 0;
    // The portrait's tint: a dimmed silhouette while locked, its own colours once owned.
    glm::vec4 outlineMaterial{0.40f, 0.42f, 0.54f, 1.f};
    glm::vec4 normalMaterial{1.f};

    void Init(const SkinConfigPtr& config, int index, ItemType type);
    void Refresh();
    void SkinClicked();
    bool IsOwned() const;
    bool IsInUse() const;

    void Bind(engine::PrefabRefs& refs) override;
    void Awake() override;
    void OnDestroy() override;

private:
    void OnUpdateSkin(const TTEvent& e);
};
