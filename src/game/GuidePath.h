#pragma once
#include "engine/scene/Component.h"
#include "progression/PointPos.h"

#include <vector>

// The tutorial hand: traces the first hint line over and over.
class GuidePath : public engine::Component {
public:
    std::vector<PointPos> pathPoints;
    float animInterval = 0.8f;
    void InitPath(const std::vector<PointPos>& points);
    void Move();
};
