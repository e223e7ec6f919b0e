/*
 * Forwards each static query to the NavMeshSystem of the current world. The system is fetched anew
 * on every call and nothing is cached, so results follow a change of world, and a current world is
 * needed.
 */
#include "engine/nav/NavMesh.h"

#include "engine/core/World.h"
#include "engine/nav/NavMeshSystem.h"

namespace engine {

bool NavMesh::SamplePosition(const Vector3& sourcePosition, NavMeshHit& hit, float maxDistance, int areaMask) {
    return World::Current().GetSystem<NavMeshSystem>().SamplePosition(sourcePosition, hit, maxDistance, areaMask);
}

bool NavMesh::CalculatePath(const Vector3& sourcePosition, const Vector3& targetPosition, int areaMask,
                            NavMeshPath& path) {
    return World::Current().GetSystem<NavMeshSystem>().CalculatePath(sourcePosition, targetPosition, areaMask, path);
}

NavMeshTriangulation NavMesh::CalculateTriangulation() {
    return World::Current().GetSystem<NavMeshSystem>().CalculateTriangulation();
}

// Compare with a number saved earlier to tell whether a stored triangulation is out of date.
std::uint64_t NavMesh::triangulationVersion() {
    return World::Current().GetSystem<NavMeshSystem>().triangulationVersion();
}

}  // namespace engine
