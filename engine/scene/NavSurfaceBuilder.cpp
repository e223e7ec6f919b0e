/*
 * Builds the objects a navigation mesh is made from: boxes, floors, links and the surface that
 * collects them. The free functions create or mark single objects under a given parent, and the
 * builder calls them with its own surface as the parent. Its methods return the builder for
 * chaining, and Build comes last, once settings and shapes are in place.
 */
#include "engine/scene/NavSurfaceBuilder.h"

#include "engine/geom/Mesh.h"
#include "engine/nav/NavMeshLink.h"
#include "engine/nav/NavMeshModifier.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/scene/ObjectBuilder.h"

namespace engine {

GameObject* NavBox(Transform* parent, const Vector3& center, const Vector3& size, int area, const char* name) {
    GameObject* go = Make(name, parent).At(center).Mesh(Mesh::CreateBox(size));
    // A negative area adds no modifier, so the box carries no area of its own.
    if (area >= 0) NavArea(go, area);
    return go;
}

GameObject* NavFloor(Transform* parent, const Vector3& topCenter, float sizeX, float sizeZ, int area) {
    // Callers give the walkable top, so the 0.2 thick box is centred 0.1 lower: a top at y = 1
    // puts the centre at 0.9 and the bottom at 0.8.
    return NavBox(parent, topCenter - Vector3(0, 0.1f, 0), Vector3(sizeX, 0.2f, sizeZ), area, "Floor");
}

NavMeshModifier* NavArea(GameObject* go, int area) {
    // An existing modifier is reused, so a second call replaces the area, and NavIgnore on the
    // same object sets its flag on the same component.
    auto* m = go->GetOrAddComponent<NavMeshModifier>();
    m->overrideArea = true;
    m->area = area;
    return m;
}

NavMeshModifier* NavIgnore(GameObject* go) {
    auto* m = go->GetOrAddComponent<NavMeshModifier>();
    m->ignoreFromBuild = true;
    return m;
}

NavMeshLink* NavLink(Transform* parent, const Vector3& start, const Vector3& end, float width, bool bidirectional,
                     int area, const char* name) {
    return Make(name, parent).Add<NavMeshLink>([&](NavMeshLink& l) {
        l.startPoint = start;
        l.endPoint = end;
        l.width = width;
        l.bidirectional = bidirectional;
        l.area = area;
    });
}

NavSurfaceBuilder::NavSurfaceBuilder(const std::string& name, Transform* parent)
    : surface_(Make(name, parent).Add<NavMeshSurface>([](NavMeshSurface& s) {
          // Starting values that the chained setters can replace before Build. The builder keeps
          // only a pointer to the surface, which belongs to the object made here.
          s.useGeometry = NavMeshCollectGeometry::RenderMeshes;
          s.agentRadius = 0.3f;
          s.voxelSize = 0.1f;
          s.defaultArea = 0;
      })) {}

Transform* NavSurfaceBuilder::tr() const { return &surface_->transform(); }

NavSurfaceBuilder& NavSurfaceBuilder::AgentRadius(float r) {
    surface_->agentRadius = r;
    return *this;
}
NavSurfaceBuilder& NavSurfaceBuilder::Voxel(float size) {
    surface_->voxelSize = size;
    return *this;
}
NavSurfaceBuilder& NavSurfaceBuilder::DefaultArea(int area) {
    surface_->defaultArea = area;
    return *this;
}
NavSurfaceBuilder& NavSurfaceBuilder::FromColliders(int layerMask) {
    // Switches the source from render meshes to colliders and narrows it to the given layers; no
    // other method here sets the layer mask.
    surface_->useGeometry = NavMeshCollectGeometry::PhysicsColliders;
    surface_->layerMask = layerMask;
    return *this;
}
NavSurfaceBuilder& NavSurfaceBuilder::Floor(const Vector3& topCenter, float sizeX, float sizeZ, int area) {
    NavFloor(tr(), topCenter, sizeX, sizeZ, area);
    return *this;
}
NavSurfaceBuilder& NavSurfaceBuilder::Box(const Vector3& center, const Vector3& size, int area, const char* name) {
    NavBox(tr(), center, size, area, name);
    return *this;
}
NavSurfaceBuilder& NavSurfaceBuilder::Link(const Vector3& start, const Vector3& end, float width, bool bidirectional,
                                           int area) {
    NavLink(tr(), start, end, width, bidirectional, area);
    return *this;
}
// Passes on the surface's own result. Settings changed after this call need another Build to reach
// the mesh.
bool NavSurfaceBuilder::Build() { return surface_->BuildNavMesh(); }

}  // namespace engine
