#pragma once
// A path computed by NavMesh::CalculatePath: its corner points and whether it is complete.

#include <vector>

#include "engine/core/Math.h"
#include "engine/nav/NavTypes.h"

namespace engine {

class NavMeshPath {
public:
    /// The corners from the start to the end, both included (empty when invalid).
    const std::vector<Vector3>& corners() const { return corners_; }
    /// Whether the path reaches the target.
    NavMeshPathStatus status() const { return status_; }
    /// Empties the path (status invalid).
    void ClearCorners() {
        corners_.clear();
        status_ = NavMeshPathStatus::PathInvalid;
    }

private:
    friend class NavMeshSystem;
    std::vector<Vector3> corners_;
    NavMeshPathStatus status_ = NavMeshPathStatus::PathInvalid;
};

}  // namespace engine
