#pragma once
// A cubic Bézier spline through knots. Each knot has a position, incoming and outgoing tangents
// (offsets from the knot in its own frame, turned by its rotation) and a rotation whose up
// gives the spline's up vector there.
//
// Evaluation takes a normalised position t in [0, 1] that is proportional to distance along
// the spline (an arc-length table, rebuilt after any change), so equal steps of t cover equal
// distances. Past the ends an open spline clamps t to [0, 1] and a closed one wraps it.

#include <cstdint>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/geom/GeomTypes.h"

namespace engine {

struct BezierKnot {
    Vector3 position{0.f};
    /// Offset of the incoming control point, in the knot's frame.
    Vector3 tangentIn{0.f};
    /// Offset of the outgoing control point, in the knot's frame.
    Vector3 tangentOut{0.f};
    Quaternion rotation{1.f, 0.f, 0.f, 0.f};

    BezierKnot() = default;
    explicit BezierKnot(const Vector3& p) : position(p) {}
    BezierKnot(const Vector3& p, const Vector3& in, const Vector3& out,
               const Quaternion& rot = Quaternion(1.f, 0.f, 0.f, 0.f))
        : position(p), tangentIn(in), tangentOut(out), rotation(rot) {}
    bool operator==(const BezierKnot&) const = default;
};

/// How a knot's tangents are found.
enum class TangentMode {
    /// The knot's own tangentIn and tangentOut.
    Broken,
    /// Straight segments meeting at a corner (control points a third along each chord).
    Linear,
    /// Smooth through the neighbours (a third of the way to each, Catmull-Rom style).
    AutoSmooth,
};

class Spline {
public:
    Spline() = default;
    explicit Spline(std::vector<BezierKnot> knots, bool closed = false);
    /// A smooth spline through `points` (every knot AutoSmooth).
    static Spline Smooth(const std::vector<Vector3>& points, bool closed = false);
    /// Straight segments through `points` (every knot Linear).
    static Spline Linear(const std::vector<Vector3>& points, bool closed = false);

    /// Raised after any spline anywhere changes: the spline, the knot index (-1 for the whole
    /// spline) and what changed.
    static inline Event<Spline&, int, SplineModification> Changed;

    // Knots.
    int Count() const { return static_cast<int>(knots_.size()); }
    const std::vector<BezierKnot>& knots() const { return knots_; }
    const BezierKnot& operator[](int i) const { return knots_.at(static_cast<std::size_t>(i)); }
    void Add(const BezierKnot& k, TangentMode mode = TangentMode::Broken);
    void Insert(int index, const BezierKnot& k, TangentMode mode = TangentMode::Broken);
    void RemoveAt(int index);
    void SetKnot(int index, const BezierKnot& k);
    TangentMode GetTangentMode(int index) const { return modes_.at(static_cast<std::size_t>(index)); }
    void SetTangentMode(int index, TangentMode mode);
    void Clear();

    /// A closed spline has one more segment, from the last knot back to the first.
    bool closed() const { return closed_; }
    void SetClosed(bool closed);

    /// Number of Bézier segments (knots - 1, or knots when closed; 0 below two knots).
    int curveCount() const;

    // Local-space evaluation at normalised t (see the header note for t past the ends).
    Vector3 EvaluatePosition(float t) const;
    /// Derivative of position along the segment's own parameter (not unit length).
    Vector3 EvaluateTangent(float t) const;
    /// Unit up vector: the knots' rotated up, blended along the segment and made square to the tangent.
    Vector3 EvaluateUpVector(float t) const;
    void Evaluate(float t, Vector3& position, Vector3& tangent, Vector3& up) const;

    /// Length along the curve.
    float GetLength() const;
    /// Length of segment `i`.
    float GetCurveLength(int i) const;
    /// Normalised t of the point `distance` along the spline (clamped, or wrapped when closed).
    float DistanceToT(float distance) const;
    /// The segment and its own parameter in [0, 1] for normalised t.
    void SplineToCurveT(float t, int& curve, float& curveT) const;
    /// Point on segment `curve` at its own parameter `u` (no arc-length step).
    Vector3 EvaluateCurvePosition(int curve, float u) const;
    Vector3 EvaluateCurveTangent(int curve, float u) const;

    /// Bumped on every change.
    std::uint64_t version() const { return version_; }

private:
    struct Table {
        std::vector<float> curveStart;          // cumulative length at the start of each curve
        std::vector<std::vector<float>> cumul;  // per curve: length at each of Samples + 1 points
        float length = 0.f;
        std::uint64_t version = ~0ull;
    };
    static constexpr int kSamples = 128;

    /// A spline through `points`, every knot with the same tangent mode.
    static Spline FromPoints(const std::vector<Vector3>& points, bool closed, TangentMode mode);
    void Touch(int knot, SplineModification kind);
    void ControlPoints(int curve, Vector3& p0, Vector3& p1, Vector3& p2, Vector3& p3) const;
    void EffectiveTangents(int knot, Vector3& in, Vector3& out) const;
    const Table& table() const;
    float WrapT(float t) const;

    std::vector<BezierKnot> knots_;
    std::vector<TangentMode> modes_;
    bool closed_ = false;
    std::uint64_t version_ = 0;
    mutable Table table_;
};

}  // namespace engine
