/*
 * Turns the world's renderers into a sorted list of draw items. Build filters out what is
 * disabled, on an undrawn layer or without geometry, then tests the renderer's world box against
 * the view's planes, and only then makes an item for each non-empty sub-mesh. The boxes come from
 * a cache kept between builds, keyed by mesh address and checked against the mesh's version, so
 * vertices are walked again only after a change. Sorting comes last, over the whole list.
 */
#include "engine/render/RenderList.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/Transform.h"
#include "engine/geom/GeomTypes.h"
#include "engine/geom/Material.h"
#include "engine/geom/Mesh.h"
#include "engine/geom/MeshFilter.h"
#include "engine/geom/MeshRenderer.h"
#include "engine/geom/Renderer.h"

namespace engine {

namespace {
bool HasValue(const Material& m, const char* property) { return m.colors().count(property) != 0; }

// The world box around a local box moved by `model`.
Bounds Transformed(const Bounds& local, const Matrix4x4& model) {
    const Vector3 c = Vector3(model * Vector4(local.center, 1.f));
    const glm::mat3 m(model);
    // Taking absolute values adds up the furthest each local axis can reach, so the box stays
    // around the mesh under rotation and negative scale. Half extents of 0.5 turned 45 degrees
    // about Y become about 0.71 in x and z.
    const Vector3 e = glm::abs(m[0]) * local.extents.x + glm::abs(m[1]) * local.extents.y + glm::abs(m[2]) * local.extents.z;
    Bounds b;
    b.center = c;
    b.extents = e;
    return b;
}
}  // namespace

Frustum Frustum::FromViewProjection(const Matrix4x4& vp) {
    // Rows of the matrix (glm keeps columns).
    auto row = [&vp](int i) { return Vector4(vp[0][i], vp[1][i], vp[2][i], vp[3][i]); };
    const Vector4 x = row(0), y = row(1), z = row(2), w = row(3);
    Frustum f;
    // A point is in view when -w <= x, y, z <= w in clip space. The left side, x + w >= 0, is thus
    // the sum of rows w and x; the others follow alike. The planes are not normalised, so only the
    // sign of a distance has meaning.
    f.planes[0] = w + x;
    f.planes[1] = w - x;
    f.planes[2] = w + y;
    f.planes[3] = w - y;
    f.planes[4] = w + z;
    f.planes[5] = w - z;
    return f;
}

bool Frustum::MayContain(const Bounds& box) const {
    for (const Vector4& p : planes) {
        const Vector3 n(p);
        // How far the box extends along the plane's normal. If even its furthest corner is behind
        // the plane, the whole box is. A box near a corner of the view may pass all six tests and
        // still be invisible, which merely costs a draw.
        const float reach = glm::dot(glm::abs(n), box.extents);
        const float d = glm::dot(n, box.center) + p.w;
        // A little slack, so a box touching the edge is kept (and NaNs keep everything).
        if (d + reach < -1e-4f * (1.f + std::abs(p.w))) return false;
    }
    return true;
}

const Bounds& RenderList::LocalBounds(const std::shared_ptr<const Mesh>& mesh) {
    CachedBounds& c = bounds_[mesh.get()];
    // An address alone does not identify a mesh, since a new one may be allocated where an old one
    // was freed. The old weak pointer then locks to null, differs from `mesh`, and forces a new
    // box.
    if (c.mesh.lock() != mesh || c.version != mesh->version()) {
        c.mesh = mesh;
        c.version = mesh->version();
        Vector3 mn(0.f), mx(0.f);
        const auto& v = mesh->vertices();
        if (!v.empty()) {
            mn = mx = v.front();
            for (const Vector3& p : v) {
                mn = glm::min(mn, p);
                mx = glm::max(mx, p);
            }
        }
        c.bounds = Bounds::FromMinMax(mn, mx);
    }
    return c.bounds;
}

std::shared_ptr<const Material> RenderList::DefaultMaterial() {
    static const std::shared_ptr<const Material> m = [] {
        auto mat = std::make_shared<Material>("Default", "Lit");
        mat->DefineColor("_BaseColor", Color(0.8f, 0.8f, 0.8f, 1.f));
        return mat;
    }();
    return m;
}

void RenderList::Build(const RendererSet* renderers, const Vector3& viewer, std::uint32_t cullingMask,
                       const Matrix4x4* viewProjection) {
    items_.clear();
    culled_ = 0;
    // Now and then, forget the boxes of meshes that are gone.
    if (++builds_ % 600 == 0)
        for (auto it = bounds_.begin(); it != bounds_.end();) it = it->second.mesh.expired() ? bounds_.erase(it) : ++it;
    if (!renderers) return;
    std::optional<Frustum> frustum;
    if (viewProjection) frustum = Frustum::FromViewProjection(*viewProjection);
    for (const Ref<Renderer>& ref : renderers->renderers()) {
        auto* r = dynamic_cast<MeshRenderer*>(ref.get());
        if (!r || !r->isActiveAndEnabled()) continue;
        const int layer = r->gameObject().layer();
        if (layer < 0 || layer > 31 || !(cullingMask & (1u << layer))) continue;
        auto* filter = r->GetComponent<MeshFilter>();
        if (!filter || !filter->sharedMesh()) continue;
        std::shared_ptr<const Mesh> mesh = filter->sharedMesh();
        if (mesh->vertexCount() == 0 || mesh->indexCount() == 0) continue;

        const Matrix4x4 model = r->transform().localToWorldMatrix();
        const Bounds world = Transformed(LocalBounds(mesh), model);
        if (frustum && !frustum->MayContain(world)) {
            ++culled_;
            continue;
        }
        // One distance serves all sub-meshes of a renderer, so transparent ones tie and stay in
        // sub-mesh order.
        const Vector3 centre = Vector3(model * Vector4(mesh->bounds().center, 1.f));
        const float distSq = Vec3::SqrMagnitude(centre - viewer);
        const auto materials = r->sharedMaterials();
        for (int sub = 0; sub < mesh->subMeshCount(); ++sub) {
            if (mesh->GetTriangles(sub).empty()) continue;
            std::shared_ptr<const Material> mat =
                sub < static_cast<int>(materials.size()) ? materials[static_cast<std::size_t>(sub)] : nullptr;
            if (!mat) mat = DefaultMaterial();
            DrawItem item;
            item.mesh = mesh;
            item.subMesh = sub;
            item.model = model;
            item.queue = mat->renderQueue();
            item.transparent = mat->transparent;
            item.unlit = mat->shader == "Unlit";
            item.color = HasValue(*mat, mat->mainColorProperty()) ? mat->color() : Color::white();
            item.emission = mat->emissionColor();
            item.smoothness = std::clamp(mat->GetFloat("_Smoothness"), 0.f, 1.f);
            item.texture = mat->mainTexture();
            item.viewDistanceSq = distSq;
            item.worldBounds = world;
            // Moved last, because the lines above still read through `mat`.
            item.material = std::move(mat);
            items_.push_back(std::move(item));
        }
    }
    // Returning false for both orders makes opaque items of one queue equal, and the stable sort
    // then keeps them in enable order.
    std::stable_sort(items_.begin(), items_.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.queue > RenderQueue::AlphaTest) return a.viewDistanceSq > b.viewDistanceSq;
        return false;
    });
}

}  // namespace engine
