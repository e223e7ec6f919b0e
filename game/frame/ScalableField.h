#pragma once
// A floor field of five editable meshes, a plane and four borders, resized by newScaleX and
// newScaleZ: the plane is scaled, the borders are stretched to its edges (pushed out by the
// biases) and moved onto them.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class MeshFilter;
}

namespace Utils {

class ScalableField : public engine::Component {
public:
    engine::Ref<engine::MeshFilter> planeMesh;
    engine::Ref<engine::MeshFilter> frontBorderMesh;
    engine::Ref<engine::MeshFilter> backBorderMesh;
    /// The side borders are laid out along their own x axis.
    engine::Ref<engine::MeshFilter> leftBorderMesh;
    engine::Ref<engine::MeshFilter> rightBorderMesh;
    float newScaleX = 1.f;
    float newScaleZ = 1.f;
    float biasX = 0.f;
    float biasZ = 0.f;
    /// The meshes' vertices at scale 1, captured at the first step.
    std::vector<engine::Vector3> _planeVertices, _frontBorderVertices, _backBorderVertices, _leftBorderVertices,
        _rightBorderVertices;
    /// Asks for a refresh after the frame's work.
    bool _changesMade = false;

    /// Captures the meshes at scale 1 and applies the scale, once all five are there.
    void Update() override;
    void LateUpdate() override;

    /// Rebuilds every mesh and captures its vertices; with `refresh`, first brings the meshes back
    /// to scale 1, captures them there and applies newScaleX and newScaleZ again.
    void Initialize(bool refresh);
    /// Lays the field out at scale (sx, sz) from the captured vertices.
    void Refresh(float sx, float sz);

private:
    bool AllMeshesExist() const;
    bool AllCaptured() const;
};

}  // namespace Utils
