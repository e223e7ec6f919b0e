#pragma once
// Draws the mesh of the MeshFilter on the same object with its materials (one per sub-mesh).

#include "engine/geom/Renderer.h"

namespace engine {

class Mesh;

class MeshRenderer final : public Renderer {
public:
    /// The mesh of the MeshFilter on this object, or nullptr.
    const Mesh* mesh() const;
    /// The mesh's bounds carried into world space (a zero box at the position without a mesh).
    Bounds bounds() const override;
};

}  // namespace engine
