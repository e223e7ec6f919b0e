#pragma once
// Queries over every live navigation surface of the current world.

#include <cstdint>

#include "engine/core/Math.h"
#include "engine/nav/NavMeshPath.h"
#include "engine/nav/NavTypes.h"

namespace engine {

class NavMesh {
public:
    /// Area mask with every area.
    static constexpr int AllAreas = -1;

    /// Nearest mesh point to `sourcePosition` on the areas of `areaMask`, found when it lies
    /// at most `maxDistance` away (3D distance, the limit included).
    static bool SamplePosition(const Vector3& sourcePosition, NavMeshHit& hit, float maxDistance, int areaMask);
    /// Path from `sourcePosition` to `targetPosition` over the areas of `areaMask`. Both must
    /// lie near a mesh (else false, status invalid); an unreachable target gives a partial
    /// path to the reachable point nearest it. True when a complete or partial path was found.
    static bool CalculatePath(const Vector3& sourcePosition, const Vector3& targetPosition, int areaMask,
                              NavMeshPath& path);
    /// Every walkable polygon of every surface as triangles with their areas.
    static NavMeshTriangulation CalculateTriangulation();
    /// Changes whenever the walkable polygons change (a surface built, added or removed).
    static std::uint64_t triangulationVersion();
};

}  // namespace engine
