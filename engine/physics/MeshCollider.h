#pragma once
// A collider made of triangles, from an engine::Mesh or from arrays of its own. A concave
// (non-convex) mesh collider never moves with a dynamic body: on a body that is not kinematic it
// is left out of the simulation with an error. A convex one uses the hull of the vertices.

#include <memory>

#include "engine/physics/Collider.h"

namespace engine {

class Mesh;

class MeshCollider final : public Collider {
public:
    MeshCollider();
    ~MeshCollider() override;

    /// The mesh the triangles come from (every sub-mesh); replaces any arrays set before. The
    /// triangles are copied: set the mesh again after editing it.
    const std::shared_ptr<const Mesh>& sharedMesh() const { return mesh_; }
    void SetSharedMesh(std::shared_ptr<const Mesh> mesh);
    /// Triangles given directly: local-space vertices and three indices per triangle.
    void SetTriangles(std::vector<Vector3> vertices, std::vector<std::uint32_t> indices);
    /// Local-space vertices in use.
    const std::vector<Vector3>& vertices() const { return vertices_; }
    /// Indices in use, three per triangle.
    const std::vector<std::uint32_t>& indices() const { return indices_; }

    /// Convex: the hull of the vertices, which may also move with a dynamic body.
    bool convex() const { return convex_; }
    void SetConvex(bool on);

    void AppendWorldTriangles(std::vector<Vector3>& verts, std::vector<std::uint32_t>& indices) const override;

    /// Internal: the unscaled triangle tree, shared by the shapes built from it so that it
    /// outlives a change of mesh.
    struct TriangleData;

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale) const override;
    Vector3 shapeCenter() const override { return Vector3(0.f); }
    bool isConvex() const override { return convex_; }

private:
    void RebuildTriangleShape();

    std::shared_ptr<const Mesh> mesh_;
    std::vector<Vector3> vertices_;
    std::vector<std::uint32_t> indices_;
    bool convex_ = false;
    std::shared_ptr<TriangleData> data_;
};

}  // namespace engine
