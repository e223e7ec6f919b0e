#pragma once
// The six planes of a camera's view volume, for visibility tests of points and boxes.

#include <array>

#include "engine/core/Math.h"
#include "engine/geom/Bounds.h"

namespace engine {

struct Frustum {
    /// Planes as (normal pointing inside, d): a point p is inside when dot(n, p) + d >= 0.
    /// Order: left, right, bottom, top, near, far.
    std::array<Vector4, 6> planes{};

    /// The view volume of a perspective camera at `position` looking along `rotation`'s +Z.
    static Frustum Perspective(const Vector3& position, const Quaternion& rotation, float fieldOfView, float aspect,
                               float nearClip, float farClip);

    bool Contains(const Vector3& p) const;
    /// True when the box is at least partly inside (a box near a corner may pass without
    /// truly touching, as with the usual plane test).
    bool Intersects(const Bounds& b) const;
};

}  // namespace engine
