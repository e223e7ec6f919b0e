/*
 * Turns a position along one spline of a container into the corners of a rectangular
 * cross-section, sized by the component's width and height. Without a container both methods still
 * return a usable neutral result, but only the count logs an error.
 */
#include "game/bus/SplineSampler.h"

#include "engine/core/Log.h"
#include "engine/geom/SplineContainer.h"

namespace Splines {

using namespace engine;

int SplineSampler::NumSplines() const {
    if (const SplineContainer* c = splineContainer.get()) return c->splineCount();
    Debug::LogError("SplineSampler on '" + gameObject().name() + "' has no spline container");
    return 0;
}

void SplineSampler::SampleSplineWidthAndHeight(int index, float t, Vector3& p1, Vector3& p2, Vector3& p3,
                                               Vector3& p4) const {
    const SplineContainer* c = splineContainer.get();
    if (!c) {
        p1 = p2 = p3 = p4 = Vector3(0.f);
        return;
    }
    Vector3 position, tangent, up;
    c->Evaluate(index, t, position, tangent, up);
    // A tangent along the up vector leaves no side direction: the section collapses to a line.
    const Vector3 side = Vec3::Normalized(glm::cross(tangent, up));
    // Half the width goes to each side: with width 2, p1 and p2 lie 1 away from the spline in
    // opposite directions.
    const Vector3 half = side * (width / 2.f);
    p1 = position + half;
    p2 = position - half;
    p3 = position + half - up * height;
    p4 = position - half - up * height;
}

}  // namespace Splines
