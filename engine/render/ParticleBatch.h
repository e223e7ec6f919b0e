#pragma once
// The live particles of a frame as camera-facing quads: one quad per particle of every enabled
// particle renderer on an active object of a drawn layer, coloured by the particle times the
// renderer material's main colour and thinning out over the particle's life, sorted back to
// front from the viewer so they blend correctly over each other.

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class RendererSet;
struct RenderView;

class ParticleBatch {
public:
    struct Vertex {
        Vector3 position;
        /// Position in the quad, -1..1 on both axes (the shader rounds the quad into a soft dot).
        Vector2 corner;
        Color color;
    };

    /// Fills the batch from the world's particle renderers as seen through `view`.
    void Build(const RendererSet* renderers, const RenderView& view);
    /// Six vertices (two triangles) a particle.
    const std::vector<Vertex>& vertices() const { return vertices_; }
    int particleCount() const { return static_cast<int>(vertices_.size() / 6); }

private:
    std::vector<Vertex> vertices_;
};

}  // namespace engine
