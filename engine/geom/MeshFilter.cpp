/*
 * Turns an assigned shared mesh into this filter's own renamed copy on first access, keeping it
 * until reassigned.
 */
#include "engine/geom/MeshFilter.h"

namespace engine {

std::shared_ptr<Mesh> MeshFilter::mesh() {
    if (mesh_ && !owned_) {
        auto copy = std::make_shared<Mesh>(*mesh_);
        copy->name = mesh_->name + " Instance";
        mesh_ = std::move(copy);
    }
    owned_ = mesh_ != nullptr;
    return mesh_;
}

}  // namespace engine
