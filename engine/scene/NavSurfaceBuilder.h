#pragma once
// The authoring vocabulary of navigation: a surface with its slabs and boxes, area modifiers
// and links.
//
//   auto bus = engine::MakeNavSurface("ShadowBus").AgentRadius(0.25f).DefaultArea(busFloor);
//   bus.Floor({0, 0, 0}, 10.f, 2.5f).Box({-1, 0.4f, 0}, {0.4f, 1.2f, 0.4f}, NavAreas::NotWalkable, "Pole");
//   bus.Build();

#include <string>

#include "engine/core/Math.h"
#include "engine/nav/NavTypes.h"

namespace engine {

class GameObject;
class NavMeshLink;
class NavMeshModifier;
class NavMeshSurface;
class Transform;

/// A box mesh of full `size` centred at world `center` under `parent` (area -1: the surface's own).
GameObject* NavBox(Transform* parent, const Vector3& center, const Vector3& size, int area = -1,
                   const char* name = "Box");
/// A 0.2 m thick slab under `parent` whose top centre is at world `topCenter`.
GameObject* NavFloor(Transform* parent, const Vector3& topCenter, float sizeX, float sizeZ, int area = -1);
/// Gives the object's geometry (and what is below it) the area `area`.
NavMeshModifier* NavArea(GameObject* go, int area);
/// Leaves the object's geometry (and what is below it) out of the build.
NavMeshModifier* NavIgnore(GameObject* go);
/// A link between two local points of a new object under `parent`.
NavMeshLink* NavLink(Transform* parent, const Vector3& start, const Vector3& end, float width = 0.f,
                     bool bidirectional = true, int area = NavAreas::Walkable, const char* name = "Link");

class NavSurfaceBuilder {
public:
    /// A surface object at the origin that builds from render meshes, agent radius 0.3 m,
    /// voxels of 0.1 m and area 0.
    explicit NavSurfaceBuilder(const std::string& name, Transform* parent = nullptr);

    NavSurfaceBuilder& AgentRadius(float r);
    NavSurfaceBuilder& Voxel(float size);
    NavSurfaceBuilder& DefaultArea(int area);
    /// Builds from the physics colliders instead of the render meshes.
    NavSurfaceBuilder& FromColliders(int layerMask = -1);

    NavSurfaceBuilder& Floor(const Vector3& topCenter, float sizeX, float sizeZ, int area = -1);
    NavSurfaceBuilder& Box(const Vector3& center, const Vector3& size, int area = -1, const char* name = "Box");
    NavSurfaceBuilder& Link(const Vector3& start, const Vector3& end, float width = 0.f, bool bidirectional = true,
                            int area = NavAreas::Walkable);

    /// Builds the navigation data now; false when nothing could be built.
    bool Build();

    NavMeshSurface* surface() const { return surface_; }
    Transform* tr() const;
    operator NavMeshSurface*() const { return surface_; }

private:
    NavMeshSurface* surface_;
};

inline NavSurfaceBuilder MakeNavSurface(const std::string& name, Transform* parent = nullptr) {
    return NavSurfaceBuilder(name, parent);
}

}  // namespace engine
