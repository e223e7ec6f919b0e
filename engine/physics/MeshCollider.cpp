/*
 * Turns triangle lists into Bullet collision shapes. Setting a mesh or arrays checks the indices,
 * stores the data, rebuilds an unscaled triangle tree and then announces the change. CreateShape
 * later wraps that tree with a scale or, when convex, builds a hull from the stored vertices. The
 * tree is shared, so shapes built earlier keep the old one alive after new triangles arrive.
 */
#include "engine/physics/MeshCollider.h"

#include <btBulletCollisionCommon.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/geom/Mesh.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/Tessellate.h"

namespace engine {

// Bullet's array points into verts and indices without copying them, and the tree points at the
// array. Members are destroyed in reverse order, so the tree goes first and the buffers last.
struct MeshCollider::TriangleData {
    std::vector<float> verts;
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> array;
    std::unique_ptr<btBvhTriangleMeshShape> tree;
};

namespace {
// A scaled view of the tree that keeps the tree alive.
struct ScaledMesh final : btScaledBvhTriangleMeshShape {
    ScaledMesh(std::shared_ptr<MeshCollider::TriangleData> d, btBvhTriangleMeshShape* tree, const btVector3& s)
        : btScaledBvhTriangleMeshShape(tree, s), keep(std::move(d)) {}
    std::shared_ptr<MeshCollider::TriangleData> keep;
};
}  // namespace

MeshCollider::MeshCollider() = default;
MeshCollider::~MeshCollider() = default;

void MeshCollider::SetSharedMesh(std::shared_ptr<const Mesh> mesh) {
    mesh_ = std::move(mesh);
    if (mesh_) SetTriangles(mesh_->vertices(), mesh_->triangles());
    else SetTriangles({}, {});
}

void MeshCollider::SetTriangles(std::vector<Vector3> vertices, std::vector<std::uint32_t> indices) {
    // A trailing partial triangle is dropped: 8 indices give whole = 6.
    std::size_t whole = indices.size() - indices.size() % 3;
    for (std::size_t i = 0; i < whole; ++i)
        if (indices[i] >= vertices.size()) {
            Debug::LogError("MeshCollider: triangle index " + std::to_string(indices[i]) + " is past the " +
                            std::to_string(vertices.size()) + " vertices; the mesh is left empty");
            vertices.clear();
            whole = 0;
            break;
        }
    indices.resize(whole);
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    // The tree is replaced before the change is announced, so a shape created in response uses the
    // new triangles.
    RebuildTriangleShape();
    ShapeChanged();
}

void MeshCollider::SetConvex(bool on) {
    if (convex_ == on) return;
    // The tree does not depend on this flag and is kept in both modes; only the shape made from
    // the data differs.
    convex_ = on;
    ShapeChanged();
}

void MeshCollider::RebuildTriangleShape() {
    data_.reset();
    if (indices_.empty()) return;
    auto d = std::make_shared<TriangleData>();
    for (const Vector3& v : vertices_) d->verts.insert(d->verts.end(), {v.x, v.y, v.z});
    for (std::uint32_t i : indices_) d->indices.push_back(static_cast<int>(i));
    // Strides are in bytes, three 4-byte values each, so 12 per triangle and 12 per vertex. Both
    // buffers must be complete by now, because growing them would move the memory Bullet points
    // to.
    d->array = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(d->indices.size() / 3), d->indices.data(), 3 * static_cast<int>(sizeof(int)),
        static_cast<int>(vertices_.size()), d->verts.data(), 3 * static_cast<int>(sizeof(float)));
    d->tree = std::make_unique<btBvhTriangleMeshShape>(d->array.get(), true);
    data_ = std::move(d);
}

std::unique_ptr<btCollisionShape> MeshCollider::CreateShape(const Vector3& scale) const {
    if (indices_.empty() || !data_) return nullptr;
    if (convex_) {
        auto hull = std::make_unique<btConvexHullShape>();
        // Passing false postpones the bounds update, which recalcLocalAabb then does once for all
        // the points.
        for (const Vector3& v : vertices_) hull->addPoint(detail::ToBt(v * scale), false);
        hull->recalcLocalAabb();
        hull->setMargin(0.01f);
        return hull;
    }
    return std::make_unique<ScaledMesh>(data_, data_->tree.get(), detail::ToBt(scale));
}

void MeshCollider::AppendWorldTriangles(std::vector<Vector3>& verts, std::vector<std::uint32_t>& indices) const {
    detail::AppendMapped(ShapeToWorld(), vertices_, indices_, verts, indices);
}

}  // namespace engine
