#pragma once
// Holds the mesh a MeshRenderer on the same object draws.

#include <memory>

#include "engine/core/Component.h"
#include "engine/geom/Mesh.h"

namespace engine {

class MeshFilter final : public Component {
public:
    /// The assigned mesh, shared with whoever else holds it (nullptr when none).
    const std::shared_ptr<Mesh>& sharedMesh() const { return mesh_; }
    void SetSharedMesh(std::shared_ptr<Mesh> m) {
        mesh_ = std::move(m);
        owned_ = false;
    }
    /// This filter's own copy of the mesh, made on first access (nullptr when none is assigned).
    std::shared_ptr<Mesh> mesh();
    /// Assigns `m` as this filter's own mesh (no copy is made later).
    void SetMesh(std::shared_ptr<Mesh> m) {
        mesh_ = std::move(m);
        owned_ = true;
    }

private:
    std::shared_ptr<Mesh> mesh_;
    bool owned_ = false;
};

}  // namespace engine
