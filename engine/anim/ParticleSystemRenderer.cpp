/*
 * Grows a box particle by particle, counting each as a cube as wide as its size.
 */
#include "engine/anim/ParticleSystemRenderer.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

Bounds ParticleSystemRenderer::bounds() const {
    const ParticleSystem* ps = GetComponent<ParticleSystem>();
    if (!ps || ps->particles().empty()) return Bounds(transform().position(), Vector3(0.f));
    const auto& list = ps->particles();
    // Starting from the first particle keeps places without particles out of the box.
    Bounds b(list.front().position, Vector3(list.front().size));
    for (const Particle& p : list) b.Encapsulate(Bounds(p.position, Vector3(p.size)));
    return b;
}

}  // namespace engine
