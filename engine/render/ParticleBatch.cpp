/*
 * Rebuilds the frame's particle quads from scratch on every Build. Particles that pass the
 * renderer, layer and visibility checks are gathered as centre, half size and colour, sorted by
 * distance from the viewer, and then expanded into triangles along the camera's axes. Sorting
 * before expanding moves one record a particle instead of six vertices.
 */
#include "engine/render/ParticleBatch.h"

#include <algorithm>

#include "engine/anim/ParticleSystem.h"
#include "engine/anim/ParticleSystemRenderer.h"
#include "engine/core/GameObject.h"
#include "engine/geom/Material.h"
#include "engine/geom/Renderer.h"
#include "engine/render/RenderView.h"

namespace engine {

void ParticleBatch::Build(const RendererSet* renderers, const RenderView& view) {
    vertices_.clear();
    if (!renderers) return;
    // The camera's right and up in world space: the rows of the view matrix.
    const Vector3 right(view.view[0][0], view.view[1][0], view.view[2][0]);
    const Vector3 up(view.view[0][1], view.view[1][1], view.view[2][1]);

    struct Quad {
        Vector3 centre;
        float half;
        Color color;
        float distSq;
    };
    std::vector<Quad> quads;
    for (const Ref<Renderer>& ref : renderers->renderers()) {
        auto* r = dynamic_cast<ParticleSystemRenderer*>(ref.get());
        if (!r || !r->isActiveAndEnabled()) continue;
        const int layer = r->gameObject().layer();
        // The range check comes first because shifting a 32-bit value by a negative count or by 32
        // or more is undefined.
        if (layer < 0 || layer > 31 || !(view.cullingMask & (1u << layer))) continue;
        const auto* ps = r->GetComponent<ParticleSystem>();
        if (!ps || ps->particles().empty()) continue;
        const std::shared_ptr<const Material> mat = r->sharedMaterial();
        const Color tint = mat && mat->HasProperty(mat->mainColorProperty()) ? mat->color() : Color::white();
        for (const Particle& p : ps->particles()) {
            // Falls from 1 at birth to 0 at the end: age 0.5 of lifetime 2 gives 0.75. A lifetime
            // of 0 gives 0, so the particle is dropped below.
            const float life = p.lifetime > 0.f ? std::clamp(1.f - p.age / p.lifetime, 0.f, 1.f) : 0.f;
            Color c(p.color.r * tint.r, p.color.g * tint.g, p.color.b * tint.b, p.color.a * tint.a * life);
            if (c.a <= 0.f || p.size <= 0.f) continue;
            quads.push_back({p.position, p.size * 0.5f, c, Vec3::SqrMagnitude(p.position - view.position)});
        }
    }
    std::stable_sort(quads.begin(), quads.end(), [](const Quad& a, const Quad& b) { return a.distSq > b.distSq; });
    vertices_.reserve(quads.size() * 6);
    for (const Quad& q : quads) {
        const Vector3 r = right * q.half, u = up * q.half;
        const Vertex a{q.centre - r - u, {-1.f, -1.f}, q.color}, b{q.centre + r - u, {1.f, -1.f}, q.color},
            c{q.centre + r + u, {1.f, 1.f}, q.color}, d{q.centre - r + u, {-1.f, 1.f}, q.color};
        // Both triangles share the diagonal a to c and wind the same way.
        vertices_.insert(vertices_.end(), {a, b, c, a, c, d});
    }
}

}  // namespace engine
