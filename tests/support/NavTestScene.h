#pragma once
// The navigation tests' short names for the scene kit's surfaces, slabs and boxes, plus walkers
// and stepping the world until something holds.

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/geom/Mesh.h"
#include "engine/geom/MeshFilter.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshModifier.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/scene/NavSurfaceBuilder.h"
#include "engine/scene/ObjectBuilder.h"

namespace engine::navtest {

/// A box of full `size` centred at world `center` under `parent`.
inline GameObject* Box(Transform* parent, const Vector3& center, const Vector3& size, int area = -1,
                       const char* name = "Box") {
    return NavBox(parent, center, size, area, name);
}

/// A surface object at the origin that builds from render meshes.
inline NavMeshSurface* Surface(const char* name = "Surface", float agentRadius = 0.3f, int defaultArea = 0,
                               float voxelSize = 0.1f) {
    return MakeNavSurface(name).AgentRadius(agentRadius).DefaultArea(defaultArea).Voxel(voxelSize);
}

/// A 0.2 m thick slab under `parent` whose top centre is at world `topCenter`.
inline GameObject* Floor(Transform* parent, const Vector3& topCenter, float sizeX, float sizeZ, int area = -1) {
    return NavFloor(parent, topCenter, sizeX, sizeZ, area);
}

/// A 0.2 m thick slab under the surface whose top centre is at world `topCenter`.
inline GameObject* Floor(NavMeshSurface* s, const Vector3& topCenter, float sizeX, float sizeZ, int area = -1) {
    return NavFloor(&s->transform(), topCenter, sizeX, sizeZ, area);
}

/// A new object at world `at` with an agent of the given speed and radius.
inline NavMeshAgent* Agent(const Vector3& at, const char* name = "Agent", float speed = 2.f, float radius = 0.3f) {
    return Make(name).At(at).Add<NavMeshAgent>([&](NavMeshAgent& a) {
        a.SetRadius(radius);
        a.SetSpeed(speed);
    });
}

/// Steps `world` a 60th of a second at a time until `done` holds or `seconds` pass; true when it held.
inline bool StepUntil(World& world, const std::function<bool()>& done, float seconds) {
    for (float t = 0.f; t < seconds; t += 1 / 60.f) {
        world.Step(1 / 60.f);
        if (done()) return true;
    }
    return false;
}

}  // namespace engine::navtest
