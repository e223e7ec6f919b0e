#pragma once
// Marks the geometry of its object and everything below it for the navigation build: a
// different area index, or left out altogether.

#include "engine/core/Component.h"
#include "engine/nav/NavTypes.h"

namespace engine {

class NavMeshModifier final : public Component {
public:
    /// When set, the geometry here gets `area` instead of the surface's default area.
    bool overrideArea = false;
    /// Area index (0-31) used when `overrideArea` is set; NavAreas::NotWalkable blocks.
    int area = NavAreas::Walkable;
    /// When set, the geometry here (and below) is not built at all.
    bool ignoreFromBuild = false;
};

}  // namespace engine
