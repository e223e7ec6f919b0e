/*
 * Turns the splines behind a sampler into a ribbon mesh in two stages. GetVerts samples
 * world-space corners into four parallel lists, then BuildMesh joins neighbouring samples into
 * quads in the object's own space and hands a new mesh to the filter. The lists are the only link
 * between the stages, so resolution must not change between them: BuildMesh works out the number
 * of splines from the list length. A change of any spline runs both stages again.
 */
#include "game/bus/SplineCuboid.h"

#include <algorithm>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/geom/Mesh.h"
#include "engine/geom/MeshFilter.h"
#include "engine/geom/Spline.h"
#include "game/bus/SplineSampler.h"

namespace Splines {

using namespace engine;

void SplineCuboid::Awake() {
    Spline::Changed.Add(this, &SplineCuboid::OnSplineChanged);
    GetVerts();
    BuildMesh();
}

// Together with Awake this makes two standing subscriptions while enabled; a disable drops one.
void SplineCuboid::OnEnable() {
    Spline::Changed.Add(this, &SplineCuboid::OnSplineChanged);
    GetVerts();
}

void SplineCuboid::OnDisable() { Spline::Changed.Remove(this, &SplineCuboid::OnSplineChanged); }

void SplineCuboid::OnSplineChanged(Spline&, int, SplineModification) {
    // A ribbon already marked for destruction can still be subscribed, and rebuilding it would be
    // wasted work.
    if (destroyRequested()) return;
    GetVerts();
    BuildMesh();
}

int SplineCuboid::Resolution() const {
    if (resolution >= 0) return resolution;
    Debug::LogError("SplineCuboid on '" + gameObject().name() + "' has a negative resolution; it builds nothing");
    return 0;
}

void SplineCuboid::Rebuild() {
    GetVerts();
    BuildMesh();
}

void SplineCuboid::GetVerts() {
    // Cleared before the sampler is checked, so a ribbon without one builds an empty mesh instead
    // of keeping old corners.
    _vertsP1.clear();
    _vertsP2.clear();
    _vertsP3.clear();
    _vertsP4.clear();
    const SplineSampler* sampler = splineSampler.get();
    if (!sampler) return;
    const int res = Resolution();
    const int splines = sampler->NumSplines();
    auto sample = [&](int s, float t) {
        Vector3 p1, p2, p3, p4;
        sampler->SampleSplineWidthAndHeight(s, t, p1, p2, p3, p4);
        _vertsP1.push_back(p1);
        _vertsP2.push_back(p2);
        _vertsP3.push_back(p3);
        _vertsP4.push_back(p4);
    };
    for (int s = 0; s < splines; ++s) {
        // With res 4 this samples t = 0, 0.25, 0.5 and 0.75. The end is sampled separately at
        // exactly 1, free of rounding, and is the only sample when res is 0.
        for (int i = 0; i < res; ++i) sample(s, (1.f / static_cast<float>(res)) * static_cast<float>(i));
        sample(s, 1.f);
    }
}

void SplineCuboid::BuildMesh() {
    std::vector<Vector3> verts;
    std::vector<std::uint32_t> tris;
    std::vector<Vector2> uvs;
    const int res = std::max(resolution, 0);  // GetVerts reported a negative one
    const int faces = (upper ? 1 : 0) + (left ? 1 : 0) + (right ? 1 : 0) + (lower ? 1 : 0);
    const int perSpline = res + 1;
    // At resolution 4 a spline has 5 samples, so 10 entries mean 2 splines. The clamp above keeps
    // the divisor at 1 or more.
    const int splines = static_cast<int>(_vertsP1.size()) / perSpline;
    const Transform& self = transform();

    for (int s = 0; s < splines; ++s) {
        float u = 0.f;
        for (int j = 0; j < res; ++j) {
            // Since j stays below res, b is in the same spline as a, and no quad bridges two
            // splines.
            const std::size_t a = static_cast<std::size_t>(s * perSpline + j), b = a + 1;
            const Vector3 p1A = self.InverseTransformPoint(_vertsP1[a]), p1B = self.InverseTransformPoint(_vertsP1[b]);
            const Vector3 p2A = self.InverseTransformPoint(_vertsP2[a]), p2B = self.InverseTransformPoint(_vertsP2[b]);
            const Vector3 p3A = self.InverseTransformPoint(_vertsP3[a]), p3B = self.InverseTransformPoint(_vertsP3[b]);
            const Vector3 p4A = self.InverseTransformPoint(_vertsP4[a]), p4B = self.InverseTransformPoint(_vertsP4[b]);
            // Index of the segment's first vertex. With 4 faces and res 2, segment 1 of spline 0
            // starts at 16 and spline 1 starts at 32.
            const int base = 4 * faces * (j + s * res);
            // Texture distance is measured along the p1 edge in local units and shared by all
            // faces of the segment, so they stay aligned.
            const float uEnd = u + glm::distance(p1A, p1B);
            int before = 0;
            // The vertices go in first because AddTrisUVs checks that they exist. Counting only
            // the faces switched on leaves no gaps in the indices.
            auto face = [&](const Vector3& v0, const Vector3& v1, const Vector3& v2, const Vector3& v3, bool flip) {
                verts.insert(verts.end(), {v0, v1, v2, v3});
                AddTrisUVs(tris, uvs, verts, base, 4 * before, u, uEnd, flip);
                ++before;
            };
            if (upper) face(p1A, p2A, p1B, p2B, false);
            if (left) face(p1A, p3A, p1B, p3B, true);
            if (right) face(p2A, p4A, p2B, p4B, false);
            if (lower) face(p3A, p4A, p3B, p4B, true);
            u = uEnd;
        }
    }

    auto mesh = std::make_shared<Mesh>("SplineCuboid");
    mesh->SetVertices(std::move(verts));
    mesh->SetTriangles(std::move(tris), 0);
    mesh->SetUVs(std::move(uvs));
    // Every face has vertices of its own, so these are the faces' own normals: lamps and
    // headlights light the ribbon as they light boxes.
    mesh->RecalculateNormals();
    if (MeshFilter* filter = meshFilter.get()) filter->SetMesh(std::move(mesh));
}

void SplineCuboid::AddTrisUVs(std::vector<std::uint32_t>& tris, std::vector<Vector2>& uvs,
                              const std::vector<Vector3>& verts, int offset, int increment, float uvOffset,
                              float uvDistance, bool isLeftOrLower) {
    // o and o + 1 lie on the segment's start section, o + 2 and o + 3 on its end. For o = 4 the
    // flipped order is 4, 5, 7, 7, 6, 4.
    const auto o = static_cast<std::uint32_t>(offset + increment);
    if (static_cast<std::size_t>(o) + 4 > verts.size()) {
        Debug::LogError("SplineCuboid: a quad's vertices must be added before its triangles");
        return;
    }
    if (isLeftOrLower) tris.insert(tris.end(), {o, o + 1, o + 3, o + 3, o + 2, o});
    else tris.insert(tris.end(), {o, o + 2, o + 3, o + 3, o + 1, o});
    uvs.insert(uvs.end(), {Vector2(uvOffset, 0.f), Vector2(uvOffset, 1.f), Vector2(uvDistance, 0.f),
                           Vector2(uvDistance, 1.f)});
}

}  // namespace Splines
