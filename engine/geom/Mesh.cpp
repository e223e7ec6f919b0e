/*
 * Stores indexed triangle meshes, checks indices as they come in, derives normals and bounds from
 * them, and builds the basic solids. The builders collect vertices and indices in a Builder, whose
 * Make hands them to the mesh setters, positions first because the index check compares against
 * the vertex count. Round solids share one ring direction function and one winding order, and
 * their side surfaces repeat the first column at the end so that texture coordinates can run from
 * 0 to 1. Each edit raises a version number that users of the mesh can compare.
 */
#include "engine/geom/Mesh.h"

#include <array>
#include <string>

#include "engine/core/Log.h"

namespace engine {

namespace {
// Lives as long as the program, so GetTriangles can return a reference to it for a sub-mesh that
// does not exist.
const std::vector<std::uint32_t> kNoIndices;
}

// Indices are not checked again here; they are tested against the vertex count only in
// SetTriangles. When the count shrinks, set new triangles before calling RecalculateNormals, which
// uses the indices directly.
void Mesh::SetVertices(std::vector<Vector3> v) {
    vertices_ = std::move(v);
    // Channels of another length no longer belong to these vertices.
    if (normals_.size() != vertices_.size()) normals_.clear();
    if (uv_.size() != vertices_.size()) uv_.clear();
    if (colors_.size() != vertices_.size()) colors_.clear();
    ++version_;
}

// Takes the list at whatever length it has; lengths are compared only when SetVertices runs. The
// same holds for SetUVs and SetColors.
void Mesh::SetNormals(std::vector<Vector3> n) {
    normals_ = std::move(n);
    ++version_;
}

void Mesh::SetUVs(std::vector<Vector2> uv) {
    uv_ = std::move(uv);
    ++version_;
}

void Mesh::SetColors(std::vector<Color> c) {
    colors_ = std::move(c);
    ++version_;
}

// A negative count is treated as 0. Shrinking discards the indices of the sub-meshes cut off.
void Mesh::SetSubMeshCount(int n) {
    subMeshes_.resize(static_cast<std::size_t>(std::max(n, 0)));
    ++version_;
}

// The reference points into the mesh, so do not keep it across a change in the number of
// sub-meshes.
const std::vector<std::uint32_t>& Mesh::GetTriangles(int subMesh) const {
    if (subMesh < 0 || subMesh >= subMeshCount()) return kNoIndices;
    return subMeshes_[static_cast<std::size_t>(subMesh)];
}

// Indices are copied unchanged, since all sub-meshes index the same vertex list.
std::vector<std::uint32_t> Mesh::triangles() const {
    std::vector<std::uint32_t> all;
    all.reserve(static_cast<std::size_t>(indexCount()));
    for (const auto& s : subMeshes_) all.insert(all.end(), s.begin(), s.end());
    return all;
}

// All checks come before the first write, so a rejected call leaves indices, bounds and version as
// they were. An empty list passes and empties the sub-mesh.
bool Mesh::SetTriangles(std::vector<std::uint32_t> indices, int subMesh, bool calculateBounds) {
    if (subMesh < 0) {
        Debug::LogError("Mesh " + name + ": negative sub-mesh index");
        return false;
    }
    if (indices.size() % 3 != 0) {
        Debug::LogError("Mesh " + name + ": index count " + std::to_string(indices.size()) +
                        " is not a multiple of 3");
        return false;
    }
    for (std::uint32_t i : indices) {
        if (i >= vertices_.size()) {
            Debug::LogError("Mesh " + name + ": index " + std::to_string(i) + " is past the " +
                            std::to_string(vertices_.size()) + " vertices");
            return false;
        }
    }
    // Skipped slots become empty sub-meshes: setting sub-mesh 2 on a mesh that has one grows the
    // list to three and leaves number 1 empty.
    if (subMesh >= subMeshCount()) subMeshes_.resize(static_cast<std::size_t>(subMesh) + 1);
    subMeshes_[static_cast<std::size_t>(subMesh)] = std::move(indices);
    // RecalculateBounds raises the version too, so one call can add two. Compare versions for
    // difference, not as a count of edits.
    if (calculateBounds) RecalculateBounds();
    ++version_;
    return true;
}

int Mesh::indexCount() const {
    std::size_t n = 0;
    for (const auto& s : subMeshes_) n += s.size();
    return static_cast<int>(n);
}

// Empties each sub-mesh but keeps their number, so sub-mesh positions stay valid when the mesh is
// refilled.
void Mesh::Clear() {
    vertices_.clear();
    normals_.clear();
    uv_.clear();
    colors_.clear();
    for (auto& s : subMeshes_) s.clear();
    bounds_ = {};
    ++version_;
}

void Mesh::RecalculateNormals() {
    // Sums start at zero, and the result replaces any normals set by hand.
    std::vector<Vector3> n(vertices_.size(), Vector3(0.f));
    for (const auto& s : subMeshes_) {
        for (std::size_t i = 0; i + 2 < s.size(); i += 3) {
            std::uint32_t a = s[i], b = s[i + 1], c = s[i + 2];
            // The unnormalised cross product weights each face by its area.
            Vector3 face = glm::cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
            // The cross product is twice as long as the triangle's area. For (0,0,0), (0,0,1),
            // (1,0,0) it is (0,1,0): area 0.5, facing up. Each corner adds it, so a large face
            // turns a shared normal more than a small one.
            n[a] += face;
            n[b] += face;
            n[c] += face;
        }
    }
    for (auto& v : n) v = Vec3::Normalized(v);
    normals_ = std::move(n);
    ++version_;
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = {};
    } else {
        // Starting from the first vertex rather than from zero keeps the origin out of the box
        // when the mesh lies away from it. Vertices that no triangle uses still count.
        Vector3 mn = vertices_[0], mx = vertices_[0];
        for (const auto& v : vertices_) {
            mn = glm::min(mn, v);
            mx = glm::max(mx, v);
        }
        bounds_.SetMinMax(mn, mx);
    }
    ++version_;
}

// ---- primitives --------------------------------------------------------------------------

namespace {

// Collects one mesh under construction. Add must push to all three vertex lists together, so that
// one index means the same vertex in each.
struct Builder {
    std::vector<Vector3> v, n;
    std::vector<Vector2> uv;
    std::vector<std::uint32_t> idx;

    std::uint32_t Add(const Vector3& p, const Vector3& normal, const Vector2& t) {
        v.push_back(p);
        n.push_back(normal);
        uv.push_back(t);
        return static_cast<std::uint32_t>(v.size() - 1);
    }
    // Triangle facing the side its normal cross(b - a, c - a) points to.
    void Tri(std::uint32_t a, std::uint32_t b, std::uint32_t c) { idx.insert(idx.end(), {a, b, c}); }
    // Quad a-b-c-d in order around its face, so that (a, b, c) faces out.
    void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        // Both triangles share the diagonal a-c and keep the same turning direction: Quad(0, 1, 2,
        // 3) gives 0,1,2 and 0,2,3.
        Tri(a, b, c);
        Tri(a, c, d);
    }
    // Moves the lists out, so a Builder makes one mesh. SetTriangles has to come after
    // SetVertices, or every index would be past the end; it also fills in the bounds.
    std::shared_ptr<Mesh> Make(std::string name) {
        auto m = std::make_shared<Mesh>(std::move(name));
        m->SetVertices(std::move(v));
        m->SetNormals(std::move(n));
        m->SetUVs(std::move(uv));
        m->SetTriangles(std::move(idx));
        return m;
    }
};

// Direction of ring vertex i of `segments` around Y; ring quads built
// (lower i, lower i+1, upper i+1, upper i) face outwards.
Vector3 RingDir(int i, int segments) {
    // Index 0 points to +Z and the angle grows towards +X: with 4 segments, index 1 is +X. Index
    // `segments` comes back to the start.
    float a = 2.f * Mathf::PI * static_cast<float>(i) / static_cast<float>(segments);
    return {std::sin(a), 0.f, std::cos(a)};
}

}  // namespace

std::shared_ptr<Mesh> Mesh::CreateBox(const Vector3& size) {
    Builder b;
    Vector3 h = size * 0.5f;
    // Each face: normal, and two axes u, w with cross(u, w) = -normal so that corners
    // (-u-w, -u+w, +u+w, +u-w) wind to face the normal.
    struct Face {
        Vector3 n, u, w;
    };
    const std::array<Face, 6> faces{{
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, -1, 0}, {-1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
        {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
    }};
    for (const Face& f : faces) {
        // Corners are worked out on a cube from -1 to 1 and then scaled per axis by the half size.
        // For size (2, 4, 6), corner(-1, -1) of the +X face is (1, -1, -1) times (1, 2, 3), which
        // is (1, -2, -3).
        auto corner = [&](float su, float sw) { return (f.n + f.u * su + f.w * sw) * h; };
        // Each face adds its own four vertices, because the three faces meeting at a corner need
        // different normals there.
        std::uint32_t a = b.Add(corner(-1, -1), f.n, {0, 0});
        std::uint32_t c1 = b.Add(corner(-1, 1), f.n, {0, 1});
        std::uint32_t c2 = b.Add(corner(1, 1), f.n, {1, 1});
        std::uint32_t d = b.Add(corner(1, -1), f.n, {1, 0});
        b.Quad(a, c1, c2, d);
    }
    auto m = b.Make("Cube");
    return m;
}

std::shared_ptr<Mesh> Mesh::CreateSphere(float radius, int lon, int lat) {
    // Three segments are the fewest that enclose a volume, and two bands are needed for a ring
    // between the poles.
    lon = std::max(lon, 3);
    lat = std::max(lat, 2);
    Builder b;
    for (int y = 0; y <= lat; ++y) {
        float v = static_cast<float>(y) / static_cast<float>(lat);
        float polar = Mathf::PI * (1.f - v);  // from the bottom pole up
        float ry = std::cos(polar), rr = std::sin(polar);
        // Runs to `lon` inclusive: the last column sits on the first but has u = 1 instead of 0,
        // so the texture does not run backwards across the seam. The default 24 by 16 sphere has
        // 25 * 17 = 425 vertices.
        for (int x = 0; x <= lon; ++x) {
            Vector3 d = RingDir(x, lon) * rr + Vector3(0, ry, 0);
            b.Add(d * radius, Vec3::Normalized(d), {static_cast<float>(x) / static_cast<float>(lon), v});
        }
    }
    // A row holds lon + 1 vertices, so that is the step from one row to the next.
    auto at = [&](int x, int y) { return static_cast<std::uint32_t>(y * (lon + 1) + x); };
    for (int y = 0; y < lat; ++y)
        for (int x = 0; x < lon; ++x) {
            // At a pole the whole row is one point, so one triangle of each quad would have no
            // area. The bottom band keeps the quad's second triangle and the top band its first,
            // with the winding unchanged.
            if (y == 0) b.Tri(at(x, 0), at(x + 1, 1), at(x, 1));
            else if (y == lat - 1) b.Tri(at(x, y), at(x + 1, y), at(x, y + 1));
            else b.Quad(at(x, y), at(x + 1, y), at(x + 1, y + 1), at(x, y + 1));
        }
    return b.Make("Sphere");
}

std::shared_ptr<Mesh> Mesh::CreateCapsule(float radius, float height, int segments, int capRings) {
    segments = std::max(segments, 3);
    capRings = std::max(capRings, 1);
    // With radius 0.5 and height 2 this is 0.5, putting the cap centres at y = -0.5 and 0.5. When
    // the height is no more than twice the radius it is 0 and the two hemispheres meet as a
    // sphere.
    float half = std::max(height * 0.5f - radius, 0.f);  // half-length of the straight part
    Builder b;
    // Rows from the bottom pole to the top pole: capRings rows per hemisphere, each hemisphere's
    // equator row doubled so the straight part gets its own row pair.
    std::vector<std::pair<float, float>> rows;  // polar angle, centre offset
    for (int r = 0; r <= capRings; ++r)
        rows.emplace_back(Mathf::PI - 0.5f * Mathf::PI * static_cast<float>(r) / capRings, -half);
    for (int r = 0; r <= capRings; ++r)
        rows.emplace_back(0.5f * Mathf::PI - 0.5f * Mathf::PI * static_cast<float>(r) / capRings, half);
    // Twice capRings + 1, so 18 rows by default and never fewer than 4; the first and last bands
    // are therefore always different ones.
    int nrows = static_cast<int>(rows.size());
    for (int y = 0; y < nrows; ++y) {
        auto [polar, off] = rows[static_cast<std::size_t>(y)];
        float ry = std::cos(polar), rr = std::sin(polar);
        float py = ry * radius + off;
        // Follows real height, not row number, so the texture is not squeezed into the caps. For
        // the default size the lower equator at y = -0.5 gets (-0.5 + 1) / 2 = 0.25.
        float v = height > 0.f ? (py + height * 0.5f) / height : 0.f;
        for (int x = 0; x <= segments; ++x) {
            Vector3 d = RingDir(x, segments) * rr + Vector3(0, ry, 0);
            // The normal uses only the direction on the sphere, without the centre offset. Both
            // equator rows thus point straight outwards and the straight part is shaded as a
            // cylinder.
            b.Add(d * radius + Vector3(0, off, 0), Vec3::Normalized(d),
                  {static_cast<float>(x) / static_cast<float>(segments), v});
        }
    }
    auto at = [&](int x, int y) { return static_cast<std::uint32_t>(y * (segments + 1) + x); };
    for (int y = 0; y + 1 < nrows; ++y)
        for (int x = 0; x < segments; ++x) {
            // Pole bands are single triangles, as in the sphere; the band between the doubled
            // equator rows is the straight side.
            if (y == 0) b.Tri(at(x, 0), at(x + 1, 1), at(x, 1));
            else if (y == nrows - 2) b.Tri(at(x, y), at(x + 1, y), at(x, y + 1));
            else b.Quad(at(x, y), at(x + 1, y), at(x + 1, y + 1), at(x, y + 1));
        }
    return b.Make("Capsule");
}

std::shared_ptr<Mesh> Mesh::CreateCylinder(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    float h = height * 0.5f;
    Builder b;
    // Side.
    std::uint32_t side0 = static_cast<std::uint32_t>(b.v.size());
    // Vertices go in as bottom and top pairs, so column x starts at side0 + 2 * x. The extra last
    // column closes the texture seam.
    for (int x = 0; x <= segments; ++x) {
        Vector3 d = RingDir(x, segments);
        float u = static_cast<float>(x) / static_cast<float>(segments);
        b.Add(d * radius + Vector3(0, -h, 0), d, {u, 0});
        b.Add(d * radius + Vector3(0, h, 0), d, {u, 1});
    }
    for (int x = 0; x < segments; ++x) {
        std::uint32_t lo = side0 + static_cast<std::uint32_t>(2 * x);
        b.Quad(lo, lo + 2, lo + 3, lo + 1);
    }
    // Caps.
    for (int cap = 0; cap < 2; ++cap) {
        float y = cap == 0 ? h : -h;
        Vector3 n = cap == 0 ? Vec3::up : Vec3::down;
        // Caps do not reuse the side vertices, since their normals point along Y and not outwards.
        std::uint32_t centre = b.Add({0, y, 0}, n, {0.5f, 0.5f});
        std::uint32_t first = static_cast<std::uint32_t>(b.v.size());
        for (int x = 0; x < segments; ++x) {
            Vector3 d = RingDir(x, segments);
            // Texture coordinates are a flat projection of the disc into the unit square, centred
            // on (0.5, 0.5).
            b.Add(d * radius + Vector3(0, y, 0), n, {0.5f + d.x * 0.5f, 0.5f + d.z * 0.5f});
        }
        for (int x = 0; x < segments; ++x) {
            std::uint32_t a = first + static_cast<std::uint32_t>(x);
            // The remainder joins the last triangle back to the first rim vertex; a flat
            // projection has no seam, so no repeated column is needed.
            std::uint32_t c = first + static_cast<std::uint32_t>((x + 1) % segments);
            // Ring order turns from +Z towards +X, which faces up. The bottom cap swaps the two
            // rim vertices to face down.
            if (cap == 0) b.Tri(centre, a, c);
            else b.Tri(centre, c, a);
        }
    }
    return b.Make("Cylinder");
}

std::shared_ptr<Mesh> Mesh::CreatePlane(const Vector2& size, int subdivisions) {
    subdivisions = std::max(subdivisions, 1);
    Builder b;
    // One more vertex than cells in each direction: the default of 10 gives 121 vertices and 200
    // triangles.
    for (int z = 0; z <= subdivisions; ++z)
        for (int x = 0; x <= subdivisions; ++x) {
            float u = static_cast<float>(x) / static_cast<float>(subdivisions);
            float v = static_cast<float>(z) / static_cast<float>(subdivisions);
            b.Add({(u - 0.5f) * size.x, 0.f, (v - 0.5f) * size.y}, Vec3::up, {u, v});
        }
    auto at = [&](int x, int z) { return static_cast<std::uint32_t>(z * (subdivisions + 1) + x); };
    // Going along z first and then x makes the cross product point to +Y, matching the stored
    // normals.
    for (int z = 0; z < subdivisions; ++z)
        for (int x = 0; x < subdivisions; ++x) b.Quad(at(x, z), at(x, z + 1), at(x + 1, z + 1), at(x + 1, z));
    return b.Make("Plane");
}

std::shared_ptr<Mesh> Mesh::CreateQuad(const Vector2& size) {
    Builder b;
    Vector2 h = size * 0.5f;
    // Corners go up the left side and then across, which makes the triangles face -Z like their
    // normals.
    std::uint32_t a = b.Add({-h.x, -h.y, 0}, Vec3::back, {0, 0});
    std::uint32_t c1 = b.Add({-h.x, h.y, 0}, Vec3::back, {0, 1});
    std::uint32_t c2 = b.Add({h.x, h.y, 0}, Vec3::back, {1, 1});
    std::uint32_t d = b.Add({h.x, -h.y, 0}, Vec3::back, {1, 0});
    b.Quad(a, c1, c2, d);
    return b.Make("Quad");
}

// The enum value is used directly as the array index, without a range check, so the order of the
// list must match PrimitiveType and a new type needs an entry here. The first call builds all six
// meshes.
std::shared_ptr<const Mesh> Mesh::Primitive(PrimitiveType type) {
    // Built once per program: read-only geometry shared by every world.
    static const std::array<std::shared_ptr<const Mesh>, 6> meshes{
        CreateSphere(), CreateCapsule(), CreateCylinder(), CreateBox(), CreatePlane(), CreateQuad(),
    };
    return meshes[static_cast<std::size_t>(type)];
}

}  // namespace engine
