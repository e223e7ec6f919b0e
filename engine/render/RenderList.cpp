#include "engine/render/RenderList.h"

#include <algorithm>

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
}  // namespace

std::shared_ptr<const Material> RenderList::DefaultMaterial() {
    static const std::shared_ptr<const Material> m = [] {
        auto mat = std::make_shared<Material>("Default", "Lit");
        mat->DefineColor("_BaseColor", Color(0.8f, 0.8f, 0.8f, 1.f));
        return mat;
    }();
    return m;
}

void RenderList::Build(const RendererSet* renderers, const Vector3& viewer, std::uint32_t cullingMask) {
    items_.clear();
    if (!renderers) return;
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
            item.material = std::move(mat);
            items_.push_back(std::move(item));
        }
    }
    std::stable_sort(items_.begin(), items_.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.queue > RenderQueue::AlphaTest) return a.viewDistanceSq > b.viewDistanceSq;
        return false;
    });
}

}  // namespace engine
