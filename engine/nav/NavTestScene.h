#pragma once
// Small scene pieces for the navigation tests: boxes as render meshes under a surface.

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/geom/Mesh.h"
#include "engine/geom/MeshFilter.h"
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
inline NavMeshSurface* Surface(const char* name = "Surface", float agentRadius = 0.3f, int defaultArea = 0) {
    GameObject* go = GameObject::Create(name);
    auto* s = go->AddComponent<NavMeshSurface>();
    s->useGeometry = NavMeshCollectGeometry::RenderMeshes;
    s->agentRadius = agentRadius;
    s->voxelSize = 0.1f;
    s->defaultArea = defaultArea;
    return s;
}

/// A 0.2 m thick slab whose top is at height `top`.
inline GameObject* Floor(NavMeshSurface* s, const Vector3& topCenter, float sizeX, float sizeZ, int area = -1) {
    return Box(&s->transform(), topCenter - Vector3(0, 0.1f, 0), Vector3(sizeX, 0.2f, sizeZ), area, "Floor");
}

}  // namespace engine::navtest
