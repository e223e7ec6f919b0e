#pragma once
// The cross-section of a box-shaped ribbon along the splines of a container: for a point of a
// spline, the four corners of a rectangle `width` wide whose top edge is centred on the spline
// and which hangs `height` below it.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class SplineContainer;
}

namespace Splines {

class SplineSampler : public engine::Component {
public:
    /// The splines to follow.
    engine::Ref<engine::SplineContainer> splineContainer;
    float time = 0.f;  // not read
    engine::Vector3 _position{0.f}, _tangent{0.f}, _upVector{0.f}, _p1{0.f}, _p2{0.f};  // not read
    /// Width of the cross-section.
    float width = 0.f;
    /// Depth of the cross-section below the spline.
    float height = 0.f;

    /// Number of splines in the container (0, with an error, without a container).
    int NumSplines() const;
    /// Corners of the cross-section of spline `index` at normalised position `t`, in world space:
    /// p1 and p2 on the spline either side, p3 and p4 `height` below them. All zero without a
    /// container.
    void SampleSplineWidthAndHeight(int index, float t, engine::Vector3& p1, engine::Vector3& p2,
                                    engine::Vector3& p3, engine::Vector3& p4) const;
};

}  // namespace Splines
