/*
 * Moves the guide object along the first two points of a path, waits, and starts again through the
 * tween's own callback until its tween is killed.
 */
#include "game/GuidePath.h"

#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"

void GuidePath::InitPath(const std::vector<PointPos>& points) {
    pathPoints = points;
    animInterval = 0.8f;
    // Without this a second InitPath would leave two loops pulling at one object.
    engine::Timeline::Get().KillTarget(gameObject());
    Move();
}

void GuidePath::Move() {
    // With fewer than two points the object stays where it is and no loop starts.
    if (pathPoints.size() < 2) return;
    auto* g = gameObject();
    g->SetWorldPosition({pathPoints[0].x, pathPoints[0].y, g->WorldPosition().z});
    engine::Tween t;
    t.MoveTo(g, {pathPoints[1].x, pathPoints[1].y, g->WorldPosition().z}, animInterval)
        .Wait(0.3f)
        .Call([this] { Move(); })
        .Owner(this);
    engine::Timeline::Get().Play(std::move(t));
}
