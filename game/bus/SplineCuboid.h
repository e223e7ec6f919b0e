#pragma once
// A box-section ribbon along every spline of a container: each spline is sampled at
// `resolution` even steps, and consecutive cross-sections of the sampler are joined into quads
// on the faces switched on (top, the two sides, bottom). Texture coordinates run along each
// spline by distance and across each face from 0 to 1. The mesh is rebuilt whenever any
// spline changes. Its normals are the faces' own, outward.

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/geom/GeomTypes.h"

namespace engine {
class MeshFilter;
class Spline;
}  // namespace engine

namespace Splines {

class SplineSampler;

class SplineCuboid : public engine::Component {
public:
    /// Segments per spline (samples per spline = resolution + 1); a negative value counts as 0.
    int resolution = 0;
    /// Where the cross-sections come from.
    engine::Ref<SplineSampler> splineSampler;
    /// Receives the built mesh.
    engine::Ref<engine::MeshFilter> meshFilter;
    /// The four corners of every sample in world space, all splines one after the other:
    /// sample j of spline s is at s * (resolution + 1) + j.
    std::vector<engine::Vector3> _vertsP1, _vertsP2, _vertsP3, _vertsP4;
    bool drawCircles = false;  // not read
    /// The top face (through p1 and p2).
    bool upper = true;
    /// The side through p1 and p3.
    bool left = false;
    /// The side through p2 and p4.
    bool right = false;
    /// The bottom face (through p3 and p4).
    bool lower = false;

    /// Listens to spline changes and builds the mesh.
    void Awake() override;
    /// Listens once more and samples again.
    void OnEnable() override;
    /// Drops one of its subscriptions.
    void OnDisable() override;

    /// Refills the four corner lists.
    void GetVerts();
    /// Builds a new mesh from the corner lists and gives it to the mesh holder.
    void BuildMesh();
    /// GetVerts, then BuildMesh.
    void Rebuild();
    /// Appends the two triangles and four texture coordinates of the quad whose first vertex is
    /// offset + increment; the left and bottom faces (isLeftOrLower) wind the other way.
    static void AddTrisUVs(std::vector<std::uint32_t>& tris, std::vector<engine::Vector2>& uvs,
                           const std::vector<engine::Vector3>& verts, int offset, int increment, float uvOffset,
                           float uvDistance, bool isLeftOrLower);
    /// Rebuilds on a change of any spline.
    void OnSplineChanged(engine::Spline& spline, int knotIndex, engine::SplineModification modification);

private:
    int Resolution() const;
};

}  // namespace Splines
