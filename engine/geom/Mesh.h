#pragma once
// Editable triangle meshes: positions, normals, texture coordinates, optional colours and
// 32-bit indices in one or more sub-meshes. Meshes are assets shared by std::shared_ptr.
//
// Winding: a triangle (a, b, c) faces the side its normal cross(b - a, c - a) points to; seen
// from that side, with Y up, +Z forward and +X right, its corners run clockwise.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/geom/Bounds.h"
#include "engine/geom/GeomTypes.h"

namespace engine {

class Mesh {
public:
    Mesh() = default;
    explicit Mesh(std::string name) : name(std::move(name)) {}

    /// Shown in logs and the inspector.
    std::string name;

    // Vertex data. Setting positions keeps the other channels only when their size still matches.
    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<Vector3>& normals() const { return normals_; }
    /// First texture-coordinate channel.
    const std::vector<Vector2>& uv() const { return uv_; }
    /// Per-vertex colours; empty when the mesh has none.
    const std::vector<Color>& colors() const { return colors_; }
    int vertexCount() const { return static_cast<int>(vertices_.size()); }

    void SetVertices(std::vector<Vector3> v);
    void SetNormals(std::vector<Vector3> n);
    void SetUVs(std::vector<Vector2> uv);
    void SetColors(std::vector<Color> c);

    // Indices: three per triangle, per sub-mesh.
    int subMeshCount() const { return static_cast<int>(subMeshes_.size()); }
    /// Grows or shrinks the list of sub-meshes (new ones are empty).
    void SetSubMeshCount(int n);
    /// Indices of one sub-mesh.
    const std::vector<std::uint32_t>& GetTriangles(int subMesh = 0) const;
    /// Indices of every sub-mesh, one after the other.
    std::vector<std::uint32_t> triangles() const;
    /// Replaces one sub-mesh's indices (growing the sub-mesh list as needed). A count that is not a
    /// multiple of 3 or an index past the vertices logs an error and leaves the mesh unchanged.
    bool SetTriangles(std::vector<std::uint32_t> indices, int subMesh = 0, bool calculateBounds = true);
    /// Total number of indices over all sub-meshes.
    int indexCount() const;

    /// Drops every vertex and index.
    void Clear();

    /// Smooth normals: each vertex gets the normalised sum of the face normals (area-weighted) of
    /// the triangles that use it; vertices no triangle uses get zero.
    void RecalculateNormals();
    /// Box around every vertex (a zero box at the origin for an empty mesh).
    void RecalculateBounds();
    const Bounds& bounds() const { return bounds_; }
    void SetBounds(const Bounds& b) { bounds_ = b; ++version_; }

    /// Bumped on every change, so renderers and colliders know when to reload.
    std::uint64_t version() const { return version_; }

    // Primitive builders (new meshes, normals, uvs and bounds filled in).
    /// Box of the given full size centred on the origin, 24 vertices (flat faces).
    static std::shared_ptr<Mesh> CreateBox(const Vector3& size = Vector3(1.f));
    /// UV sphere centred on the origin.
    static std::shared_ptr<Mesh> CreateSphere(float radius = 0.5f, int longitudeSegments = 24, int latitudeSegments = 16);
    /// Capsule along Y centred on the origin; `height` is the whole length, caps included.
    static std::shared_ptr<Mesh> CreateCapsule(float radius = 0.5f, float height = 2.f, int segments = 24, int capRings = 8);
    /// Capped cylinder along Y centred on the origin.
    static std::shared_ptr<Mesh> CreateCylinder(float radius = 0.5f, float height = 2.f, int segments = 24);
    /// Flat grid in the XZ plane facing +Y, centred on the origin.
    static std::shared_ptr<Mesh> CreatePlane(const Vector2& size = Vector2(10.f), int subdivisions = 10);
    /// One quad in the XY plane facing -Z (towards a camera looking along +Z), centred on the origin.
    static std::shared_ptr<Mesh> CreateQuad(const Vector2& size = Vector2(1.f));
    /// The shared built-in mesh of a primitive in its default size (made once, do not edit).
    static std::shared_ptr<const Mesh> Primitive(PrimitiveType type);

private:
    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Vector2> uv_;
    std::vector<Color> colors_;
    std::vector<std::vector<std::uint32_t>> subMeshes_{1};
    Bounds bounds_;
    std::uint64_t version_ = 0;
};

}  // namespace engine
