#pragma once
// Small value types and constants of the navigation layer, shared by its headers and users.
//
// Areas: 32 indices (0-31). Area masks are 32-bit, bit i standing for area i. Where geometry
// of two areas overlaps at one height, the higher index wins (Recast keeps the larger id), so
// give floors lower indices than the marks laid on them. Area 1 is "not walkable": geometry
// marked with it blocks agents but never becomes walkable itself.

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

/// The built-in area indices.
namespace NavAreas {
inline constexpr int Walkable = 0;
/// Solid but never walkable (seat tops, counters); its polygons are not built.
inline constexpr int NotWalkable = 1;
/// Number of area indices.
inline constexpr int Count = 32;
}  // namespace NavAreas

/// Whether a path reaches its target.
enum class NavMeshPathStatus {
    /// The path ends at the target.
    PathComplete,
    /// The target cannot be reached; the path ends at the reachable point nearest to it.
    PathPartial,
    /// No path: the start is off the mesh, or nothing was asked yet.
    PathInvalid,
};

/// Which geometry a surface builds from.
enum class NavMeshCollectGeometry {
    /// Enabled, non-trigger colliders.
    PhysicsColliders,
    /// Meshes of MeshFilters.
    RenderMeshes,
};

/// The result of a point query on the navigation mesh.
struct NavMeshHit {
    /// The point found on the mesh (infinite when none).
    Vector3 position{Mathf::Infinity};
    /// Unused by point queries (zero).
    Vector3 normal{0.f};
    /// Distance from the query point to `position` (infinite when none).
    float distance = Mathf::Infinity;
    /// Area mask of the polygon found (one bit set), 0 when none.
    int mask = 0;
    /// True when a point was found.
    bool hit = false;
};

/// The walkable polygons of every surface as triangles.
struct NavMeshTriangulation {
    /// Corner positions in world space.
    std::vector<Vector3> vertices;
    /// Three corner indices per triangle; each triangle faces up.
    std::vector<int> indices;
    /// Area index of each triangle.
    std::vector<int> areas;
};

}  // namespace engine
