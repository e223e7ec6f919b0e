/*
 * Keeps a list of splines in local space, samples them by index and maps the results to world
 * space through the object's transform. Position, tangent and up reads share one checked lookup,
 * which logs a bad index, while the length query uses the silent one. Adding or removing a spline
 * raises the static Spline::Changed event once the list is up to date, with -1 in place of a knot
 * index.
 */
#include "engine/geom/SplineContainer.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine {

Spline& SplineContainer::spline() {
    if (splines_.empty()) splines_.emplace_back();
    return splines_.front();
}

Spline& SplineContainer::GetSpline(int index) {
    if (index < 0 || index >= splineCount()) {
        Debug::LogError(name() + ": no spline " + std::to_string(index) + " in a container of " +
                        std::to_string(splineCount()));
        // On an empty container this fallback creates a spline, so GetSpline(0) logs an error the
        // first time and succeeds the next.
        return spline();
    }
    return splines_[static_cast<std::size_t>(index)];
}

const Spline* SplineContainer::FindSpline(int index) const {
    if (index < 0 || index >= splineCount()) return nullptr;
    return &splines_[static_cast<std::size_t>(index)];
}

Spline& SplineContainer::AddSpline(Spline s) {
    splines_.push_back(std::move(s));
    Spline& added = splines_.back();
    // Raised after the push, so handlers get the stored element and not the parameter.
    Spline::Changed.Raise(added, -1, SplineModification::Default);
    return added;
}

void SplineContainer::RemoveSplineAt(int index) {
    if (index < 0 || index >= splineCount()) return;
    // Moved out before the erase so that handlers still get a live spline; it ends with this
    // method, so they must not keep the reference.
    Spline removed = std::move(splines_[static_cast<std::size_t>(index)]);
    // Later splines move down one index, and erasing from the middle of a deque invalidates
    // references to its other elements too.
    splines_.erase(splines_.begin() + index);
    Spline::Changed.Raise(removed, -1, SplineModification::Default);
}

const Spline* SplineContainer::Checked(int index) const {
    const Spline* s = FindSpline(index);
    if (!s)
        Debug::LogError(name() + ": no spline " + std::to_string(index) + " in a container of " +
                        std::to_string(splineCount()));
    return s;
}

Vector3 SplineContainer::EvaluatePosition(int index, float t) const {
    const Spline* s = Checked(index);
    return s ? transform().TransformPoint(s->EvaluatePosition(t)) : Vector3(0.f);
}

Vector3 SplineContainer::EvaluateTangent(int index, float t) const {
    const Spline* s = Checked(index);
    return s ? transform().TransformVector(s->EvaluateTangent(t)) : Vector3(0.f);
}

Vector3 SplineContainer::EvaluateUpVector(int index, float t) const {
    const Spline* s = Checked(index);
    // TransformDirection leaves the length alone: under a scale of 2 a unit up vector stays a unit
    // vector.
    return s ? transform().TransformDirection(s->EvaluateUpVector(t)) : Vector3(0.f);
}

bool SplineContainer::Evaluate(int index, float t, Vector3& position, Vector3& tangent, Vector3& up) const {
    const Spline* s = Checked(index);
    if (!s) {
        position = tangent = up = Vector3(0.f);
        return false;
    }
    s->Evaluate(t, position, tangent, up);
    const Transform& tr = transform();
    position = tr.TransformPoint(position);
    tangent = tr.TransformVector(tangent);
    up = tr.TransformDirection(up);
    return true;
}

float SplineContainer::CalculateLength(int index) const {
    const Spline* s = FindSpline(index);
    if (!s) return 0.f;
    const Transform& tr = transform();
    Vector3 scale = tr.lossyScale();
    // Even scale only multiplies the length: 10 local units at scale 2, or at -2, give 20.
    if (std::fabs(scale.x - scale.y) < 1e-6f && std::fabs(scale.y - scale.z) < 1e-6f)
        return s->GetLength() * std::fabs(scale.x);
    // Uneven scale stretches some directions more than others: measure the world curve itself.
    Matrix4x4 m = tr.localToWorldMatrix();
    double len = 0.0;
    for (int c = 0; c < s->curveCount(); ++c) {
        // Each curve is summed as 64 chords between transformed points, so a straight 10-unit run
        // along z at scale (1, 1, 3) gives 30.
        constexpr int n = 64;
        Vector3 prev = Vector3(m * Vector4(s->EvaluateCurvePosition(c, 0.f), 1.f));
        for (int i = 1; i <= n; ++i) {
            Vector3 p = Vector3(m * Vector4(s->EvaluateCurvePosition(c, static_cast<float>(i) / n), 1.f));
            len += static_cast<double>(glm::length(p - prev));
            prev = p;
        }
    }
    return static_cast<float>(len);
}

}  // namespace engine
