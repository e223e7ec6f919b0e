#pragma once
// Small scene pieces for the navigation tests: boxes as render meshes under a surface, walkers,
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

namespace engine::navtest {

/// A box of full `size` centred at world `center` under `parent`.
inline GameObject* Box(Transform* parent, const Vector3& center, const Vector3& size, int area = -1,
                       const char* name = "Box") {
    GameObject* go = GameObject::Create(name, parent);
    go->transform().SetPosition(center);
    go->AddComponent<MeshFilter>()->SetSharedMesh(Mesh::CreateBox(size));
    if (area >= 0) {
        auto* m = go->AddComponent<NavMeshModifier>();
        m->overrideArea = true;
        m->area = area;
    }
    return go;
}

/// A surface object at the origin that builds from render meshes.
inline NavMeshSurface* Surface(const char* name = "Surface", float agentRadius = 0.3f, int defaultArea = 0,
                               float voxelSize = 0.1f) {
    GameObject* go = GameObject::Create(name);
    auto* s = go->AddComponent<NavMeshSurface>();
    s->useGeometry = NavMeshCollectGeometry::RenderMeshes;
    s->agentRadius = agentRadius;
    s->voxelSize = voxelSize;
    s->defaultArea = defaultArea;
    return s;
}

/// A 0.2 m thick slab under `parent` whose top centre is at world `topCenter`.
inline GameObject* Floor(Transform* parent, const Vector3& topCenter, float sizeX, float sizeZ, int area = -1) {
    return Box(parent, topCenter - Vector3(0, 0.1f, 0), Vector3(sizeX, 0.2f, sizeZ), area, "Floor");
}

/// A 0.2 m thick slab under the surface whose top centre is at world `topCenter`.
inline GameObject* Floor(NavMeshSurface* s, const Vector3& topCenter, float sizeX, float sizeZ, int area = -1) {
    return Floor(&s->transform(), topCenter, sizeX, sizeZ, area);
}

/// A new object at world `at` with an agent of the given speed and radius.
inline NavMeshAgent* Agent(const Vector3& at, const char* name = "Agent", float speed = 2.f, float radius = 0.3f) {
    GameObject* go = GameObject::Create(name);
    go->transform().SetPosition(at);
    auto* a = go->AddComponent<NavMeshAgent>();
    a->SetRadius(radius);
    a->SetSpeed(speed);
    return a;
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
