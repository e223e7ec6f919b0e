#pragma once
// A walkable connection between two points of a navigation surface that its polygons do not
// join (a kerb to a bus entrance). The end points are in this object's local frame (its
// position and rotation; scale is ignored) and may be moved at any time: the surface tile
// holding the start is rebuilt before the next query or navigation step. Switching
// `activated` is a cheap flag change. Both ends must lie within `width` / 2 (at least the
// surface's agent radius) of walkable polygons of the same surface.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/nav/NavTypes.h"

namespace engine {

class NavMeshLink final : public Component {
public:
    /// Start point in this object's frame.
    Vector3 startPoint{0.f, 0.f, -2.5f};
    /// End point in this object's frame.
    Vector3 endPoint{0.f, 0.f, 2.5f};
    /// Width of the crossing; half of it is how far an end may lie from the mesh.
    float width = 0.f;
    /// When false the link is walked from start to end only.
    bool bidirectional = true;
    /// Area index of the link (an agent's area mask must include it).
    int area = NavAreas::Walkable;
    /// A switched-off link is kept but no path uses it.
    bool activated = true;

    /// World position of the start point.
    Vector3 worldStart() const;
    /// World position of the end point.
    Vector3 worldEnd() const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
