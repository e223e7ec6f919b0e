/*
 * Looks up the sibling MeshFilter on each call and reads its mesh without triggering a copy, using
 * the base bounds when there is none.
 */
#include "engine/geom/MeshRenderer.h"

#include "engine/core/Transform.h"
#include "engine/geom/Mesh.h"
#include "engine/geom/MeshFilter.h"

namespace engine {

const Mesh* MeshRenderer::mesh() const {
    auto* f = GetComponent<MeshFilter>();
    return f ? f->sharedMesh().get() : nullptr;
}

Bounds MeshRenderer::bounds() const {
    const Mesh* m = mesh();
    if (!m) return Renderer::bounds();
    return m->bounds().Transformed(transform().localToWorldMatrix());
}

}  // namespace engine
