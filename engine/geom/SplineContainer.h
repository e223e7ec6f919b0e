#pragma once
// A component holding splines in its own local space; evaluation here returns world space
// through the object's transform. The first spline is the main one.

#include <deque>

#include "engine/core/Component.h"
#include "engine/geom/Spline.h"

namespace engine {

class SplineContainer final : public Component {
public:
    const std::deque<Spline>& splines() const { return splines_; }
    int splineCount() const { return static_cast<int>(splines_.size()); }
    /// The main (first) spline; an empty container gets one.
    Spline& spline();
    /// Spline `index` (checked: an index out of range logs an error and gives the main spline).
    Spline& GetSpline(int index);
    const Spline* FindSpline(int index) const;
    /// Appends a spline and returns it; the reference stays valid through later adds.
    Spline& AddSpline(Spline s = {});
    void RemoveSplineAt(int index);

    // World-space evaluation of spline `index` at normalised t. An index out of range logs an
    // error and gives zero vectors.
    Vector3 EvaluatePosition(int index, float t) const;
    Vector3 EvaluatePosition(float t) const { return EvaluatePosition(0, t); }
    Vector3 EvaluateTangent(int index, float t) const;
    Vector3 EvaluateTangent(float t) const { return EvaluateTangent(0, t); }
    Vector3 EvaluateUpVector(int index, float t) const;
    Vector3 EvaluateUpVector(float t) const { return EvaluateUpVector(0, t); }
    /// All three; false (and zero vectors) for an index out of range.
    bool Evaluate(int index, float t, Vector3& position, Vector3& tangent, Vector3& up) const;
    bool Evaluate(float t, Vector3& position, Vector3& tangent, Vector3& up) const {
        return Evaluate(0, t, position, tangent, up);
    }

    /// World-space length of spline `index` (0 for an index out of range).
    float CalculateLength(int index = 0) const;

private:
    const Spline* Checked(int index) const;
    // A deque: adding never moves the splines already held, so builders may keep references.
    std::deque<Spline> splines_;
};

}  // namespace engine
