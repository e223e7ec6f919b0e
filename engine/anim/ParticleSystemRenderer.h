#pragma once
// Draws the particles of the ParticleSystem on its object with a material (the renderer's
// own copy when changed through material(), as every renderer's), so effects can fade their
// particles' colour. Its bounds hold the live particles.

#include "engine/geom/Renderer.h"

namespace engine {

class ParticleSystemRenderer final : public Renderer {
public:
    /// Box around the live particles (a zero box at the object without particles).
    Bounds bounds() const override;
};

}  // namespace engine
