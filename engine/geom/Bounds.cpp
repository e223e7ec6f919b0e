/*
 * Tests a ray by narrowing one entry-exit interval axis by axis, and moves a box through a matrix
 * without visiting its eight corners.
 */
#include "engine/geom/Bounds.h"

#include <limits>

namespace engine {

bool Bounds::IntersectRay(const Vector3& origin, const Vector3& direction, float* distance) const {
    Vector3 mn = min(), mx = max();
    float tmin = 0.f;
    float tmax = std::numeric_limits<float>::infinity();
    for (int a = 0; a < 3; ++a) {
        // A ray parallel to this slab is hit only if it starts within it; skipping also avoids
        // dividing by zero.
        if (std::fabs(direction[a]) < 1e-12f) {
            if (origin[a] < mn[a] || origin[a] > mx[a]) return false;
            continue;
        }
        float inv = 1.f / direction[a];
        float t0 = (mn[a] - origin[a]) * inv;
        float t1 = (mx[a] - origin[a]) * inv;
        if (t0 > t1) std::swap(t0, t1);
        // Since tmin starts at 0, boxes behind the origin miss: slab 2 to 4, origin 5, direction 1
        // gives tmax -1.
        tmin = std::max(tmin, t0);
        tmax = std::min(tmax, t1);
        if (tmin > tmax) return false;
    }
    if (distance) *distance = tmin;
    return true;
}

Bounds Bounds::Transformed(const Matrix4x4& m) const {
    // Centre moves with the matrix; the half-size grows by the absolute rotation-scale part.
    Vector3 c = Vector3(m * Vector4(center, 1.f));
    Vector3 e{0.f};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) e[row] += std::fabs(m[col][row]) * extents[col];
    Bounds b;
    b.center = c;
    b.extents = e;
    return b;
}

}  // namespace engine
