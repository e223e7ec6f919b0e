#pragma once
// A navigation mesh built when the scene starts (or by the first query or agent that needs it
// once the surface has awoken) from the geometry under this object: the
// colliders (or render meshes) of this object and its descendants, each with the area of the
// nearest NavMeshModifier above it or `defaultArea`. Several surfaces can be live at once
// (the street with its stops, the static copy of the bus); queries see all of them, and each
// agent walks on the surface it was placed on. The mesh stays where it was built.

#include <memory>

#include "engine/core/Component.h"
#include "engine/nav/NavTypes.h"

namespace engine {

class NavMeshData;
struct NavBuildGeometry;

class NavMeshSurface final : public Component {
public:
    NavMeshSurface();
    ~NavMeshSurface() override;

    /// Area index of geometry that no modifier overrides.
    int defaultArea = NavAreas::Walkable;
    /// Build from colliders or from render meshes.
    NavMeshCollectGeometry useGeometry = NavMeshCollectGeometry::PhysicsColliders;
    /// Object layers whose geometry counts.
    int layerMask = -1;
    /// Agents keep this far from walls and ledges.
    float agentRadius = 0.5f;
    /// Free height an agent needs.
    float agentHeight = 2.f;
    /// Highest step an agent walks up.
    float agentClimb = 0.4f;
    /// Steepest walkable slope in degrees.
    float agentSlope = 45.f;
    /// Horizontal voxel size; 0 picks a third of the radius.
    float voxelSize = 0.f;
    /// Walkable islands smaller than this (square metres) are dropped.
    float minRegionArea = 0.5f;

    /// Builds (or rebuilds) the mesh from the geometry under this object now. False, with a
    /// warning in the log, when nothing walkable was found.
    bool BuildNavMesh();
    /// True once a mesh has been built.
    bool hasNavMesh() const { return data_ != nullptr; }
    /// True once a build was tried (at scene start, on demand, or by the first query that
    /// needed it), whether or not it found anything.
    bool buildAttempted() const { return buildAttempted_; }
    /// The built mesh (null before a build); for the navigation system.
    NavMeshData* data() const { return data_.get(); }

    /// Gathers the triangles that a build would use (also used by tests).
    void CollectGeometry(NavBuildGeometry& out) const;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::unique_ptr<NavMeshData> data_;
    bool buildAttempted_ = false;
};

}  // namespace engine
