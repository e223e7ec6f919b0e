/*
 * Builds indexed triangle meshes for boxes and capsules and appends them to the caller's arrays,
 * which may already hold other shapes. AppendBox and AppendCapsule lay out vertices and
 * outward-wound triangles in local space, and AppendMapped moves them to their place, shifts the
 * indices and keeps the winding.
 */
#include "engine/physics/detail/Tessellate.h"

namespace engine::detail {

void AppendMapped(const Matrix4x4& m, const std::vector<Vector3>& local, const std::vector<std::uint32_t>& localIdx,
                  std::vector<Vector3>& verts, std::vector<std::uint32_t>& idx) {
    // Taken before any vertex is added: local index 0 must land on the first new vertex, behind
    // those already there.
    auto base = static_cast<std::uint32_t>(verts.size());
    for (const Vector3& v : local) verts.push_back(Vector3(m * Vector4(v, 1.f)));
    // A negative determinant means the map mirrors, which would turn the faces inside out. With
    // scale (-1, 1, 1) the triangle 0, 1, 2 is therefore written as 0, 2, 1.
    bool mirrored = glm::determinant(glm::mat3(m)) < 0.f;
    for (std::size_t i = 0; i + 2 < localIdx.size(); i += 3) {
        idx.push_back(base + localIdx[i]);
        idx.push_back(base + (mirrored ? localIdx[i + 2] : localIdx[i + 1]));
        idx.push_back(base + (mirrored ? localIdx[i + 1] : localIdx[i + 2]));
    }
}

void AppendBox(const Matrix4x4& m, const Vector3& h, std::vector<Vector3>& verts, std::vector<std::uint32_t>& idx) {
    std::vector<Vector3> c;
    // Bits 0, 1 and 2 of the corner number choose the positive side in x, y and z: corner 5 is
    // (h.x, -h.y, h.z). The face table relies on this numbering.
    for (int i = 0; i < 8; ++i) c.emplace_back(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z);
    // Faces as quads (a, b, c, d) whose normal cross(b - a, c - a) points outward.
    static const std::uint32_t q[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                          {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    std::vector<std::uint32_t> t;
    for (auto& f : q) {
        t.insert(t.end(), {f[0], f[1], f[2], f[0], f[2], f[3]});
    }
    AppendMapped(m, c, t, verts, idx);
}

void AppendCapsule(const Vector3& pos, const Quaternion& rot, float radius, float halfSegment,
                   std::vector<Vector3>& verts, std::vector<std::uint32_t>& idx) {
    constexpr int kSeg = 12;   // around the axis
    constexpr int kRings = 4;  // per hemisphere
    std::vector<Vector3> v;
    std::vector<std::uint32_t> t;
    // Rings from the bottom pole to the top pole; the two hemispheres are pushed apart by the segment.
    v.emplace_back(0.f, -halfSegment - radius, 0.f);
    std::vector<float> ys, rs;
    for (int i = 1; i <= kRings; ++i) {
        float a = -Mathf::PI / 2 + Mathf::PI / 2 * float(i) / kRings;
        ys.push_back(-halfSegment + radius * std::sin(a));
        rs.push_back(radius * std::cos(a));
    }
    // Starts one below kRings because the lower half already ended on the equator; its angles run
    // 22.5, 45 and 67.5 degrees.
    for (int i = kRings - 1; i >= 1; --i) {
        float a = Mathf::PI / 2 - Mathf::PI / 2 * float(i) / kRings;
        ys.push_back(halfSegment + radius * std::sin(a));
        rs.push_back(radius * std::cos(a));
    }
    // Without a straight part a second equator would only add triangles of no area. A sphere has 7
    // rings and 86 vertices, a capsule 8 rings and 98.
    if (halfSegment > 0.f) {  // the equator is doubled for the straight part
        ys.insert(ys.begin() + kRings, halfSegment);
        rs.insert(rs.begin() + kRings, radius);
    }
    for (std::size_t r = 0; r < ys.size(); ++r)
        for (int s = 0; s < kSeg; ++s) {
            float a = 2 * Mathf::PI * float(s) / kSeg;
            v.emplace_back(rs[r] * std::cos(a), ys[r], rs[r] * std::sin(a));
        }
    v.emplace_back(0.f, halfSegment + radius, 0.f);
    // The 1 skips the bottom pole at index 0, and the remainder closes the ring: ring(0, 12) is
    // ring(0, 0).
    auto ring = [&](std::size_t r, int s) { return static_cast<std::uint32_t>(1 + r * kSeg + (s % kSeg)); };
    const auto top = static_cast<std::uint32_t>(v.size() - 1);
    for (int s = 0; s < kSeg; ++s) t.insert(t.end(), {0u, ring(0, s), ring(0, s + 1)});
    for (std::size_t r = 0; r + 1 < ys.size(); ++r)
        for (int s = 0; s < kSeg; ++s)
            t.insert(t.end(),
                     {ring(r, s), ring(r + 1, s), ring(r + 1, s + 1), ring(r, s), ring(r + 1, s + 1), ring(r, s + 1)});
    for (int s = 0; s < kSeg; ++s) t.insert(t.end(), {ring(ys.size() - 1, s), top, ring(ys.size() - 1, s + 1)});
    Matrix4x4 m = glm::translate(Matrix4x4(1.f), pos) * glm::mat4_cast(rot);
    AppendMapped(m, v, t, verts, idx);
}

}  // namespace engine::detail
