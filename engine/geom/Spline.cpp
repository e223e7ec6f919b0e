/*
 * Stores Bézier knots and evaluates positions, tangents and up vectors along them. Edits change
 * the knots and their parallel list of modes, then call Touch, which bumps the version and raises
 * the event. Evaluation by t goes through SplineToCurveT, which uses a cached arc-length table to
 * find a segment and its parameter; the curve functions then build four control points from the
 * knots' effective tangents. The table is rebuilt on the first use after the version has moved.
 */
#include "engine/geom/Spline.h"

#include <algorithm>

namespace engine {

// modes_ is sized from the member knots_, not the moved-from argument, so knots_ must stay
// declared before modes_.
Spline::Spline(std::vector<BezierKnot> knots, bool closed)
    : knots_(std::move(knots)), modes_(knots_.size(), TangentMode::Broken), closed_(closed) {}

// Fills the lists directly without Touch, so building a spline raises no event. The table's
// initial version differs from 0, so the first evaluation still builds it.
Spline Spline::FromPoints(const std::vector<Vector3>& points, bool closed, TangentMode mode) {
    Spline s;
    s.closed_ = closed;
    for (const auto& p : points) {
        s.knots_.emplace_back(p);
        s.modes_.push_back(mode);
    }
    return s;
}

Spline Spline::Smooth(const std::vector<Vector3>& points, bool closed) {
    return FromPoints(points, closed, TangentMode::AutoSmooth);
}

Spline Spline::Linear(const std::vector<Vector3>& points, bool closed) {
    return FromPoints(points, closed, TangentMode::Linear);
}

// Call this after knots_ and modes_ are both updated: listeners run inside Raise and may evaluate
// the spline, and the version bumped beforehand makes them see a fresh table.
void Spline::Touch(int knot, SplineModification kind) {
    ++version_;
    Changed.Raise(*this, knot, kind);
}

void Spline::Add(const BezierKnot& k, TangentMode mode) {
    knots_.push_back(k);
    modes_.push_back(mode);
    Touch(Count() - 1, SplineModification::KnotInserted);
}

void Spline::Insert(int index, const BezierKnot& k, TangentMode mode) {
    // An out-of-range index is clamped, not ignored as in RemoveAt: -3 inserts at the front,
    // anything past the end appends. The event carries the clamped index.
    index = std::clamp(index, 0, Count());
    knots_.insert(knots_.begin() + index, k);
    modes_.insert(modes_.begin() + index, mode);
    Touch(index, SplineModification::KnotInserted);
}

void Spline::RemoveAt(int index) {
    if (index < 0 || index >= Count()) return;
    knots_.erase(knots_.begin() + index);
    modes_.erase(modes_.begin() + index);
    // The index is where the knot used to be, so after removing the last knot it equals Count().
    Touch(index, SplineModification::KnotRemoved);
}

void Spline::SetKnot(int index, const BezierKnot& k) {
    if (index < 0 || index >= Count()) return;
    knots_[static_cast<std::size_t>(index)] = k;
    Touch(index, SplineModification::KnotModified);
}

void Spline::SetTangentMode(int index, TangentMode mode) {
    if (index < 0 || index >= Count()) return;
    modes_[static_cast<std::size_t>(index)] = mode;
    Touch(index, SplineModification::KnotModified);
}

void Spline::Clear() {
    knots_.clear();
    modes_.clear();
    Touch(-1, SplineModification::KnotRemoved);
}

void Spline::SetClosed(bool closed) {
    // Setting the same value again keeps the cached table and raises nothing.
    if (closed_ == closed) return;
    closed_ = closed;
    Touch(-1, SplineModification::ClosedModified);
}

int Spline::curveCount() const {
    int n = Count();
    if (n < 2) return 0;
    return closed_ ? n : n - 1;
}

// Gives both tangents as offsets from the knot in the spline's space. Only Broken knots use their
// rotation and stored tangents; the other modes work from neighbouring positions alone.
void Spline::EffectiveTangents(int i, Vector3& in, Vector3& out) const {
    const BezierKnot& k = knots_[static_cast<std::size_t>(i)];
    TangentMode mode = modes_[static_cast<std::size_t>(i)];
    if (mode == TangentMode::Broken) {
        in = k.rotation * k.tangentIn;
        out = k.rotation * k.tangentOut;
        return;
    }
    int n = Count();
    bool hasPrev = closed_ || i > 0, hasNext = closed_ || i < n - 1;
    Vector3 p = k.position;
    // Adding n before the modulo keeps the index positive: with 4 knots, knot 0 of a closed spline
    // gets knot 3. At an open end the missing neighbour is the knot itself, which makes the
    // tangent on that side zero.
    Vector3 prev = hasPrev ? knots_[static_cast<std::size_t>((i - 1 + n) % n)].position : p;
    Vector3 next = hasNext ? knots_[static_cast<std::size_t>((i + 1) % n)].position : p;
    if (mode == TangentMode::Linear) {
        // Control points a third of the way along each chord: a straight segment walked at an
        // even pace, so the arc-length table is exact there.
        in = (prev - p) / 3.f;
        out = (next - p) / 3.f;
        return;
    }
    // Smooth: direction from the neighbours, each side a third of its own chord, so short and
    // long segments meeting at a knot do not overshoot.
    Vector3 dir = Vec3::Normalized(next - prev);
    in = -dir * (Vec3::Distance(p, prev) / 3.f);
    out = dir * (Vec3::Distance(p, next) / 3.f);
}

// Needs a curve index already in range. The modulo joins the closing segment to the first knot:
// with 4 knots, curve 3 runs from knot 3 to knot 0.
void Spline::ControlPoints(int curve, Vector3& p0, Vector3& p1, Vector3& p2, Vector3& p3) const {
    int n = Count();
    int a = curve, b = (curve + 1) % n;
    Vector3 inA, outA, inB, outB;
    EffectiveTangents(a, inA, outA);
    EffectiveTangents(b, inB, outB);
    p0 = knots_[static_cast<std::size_t>(a)].position;
    p3 = knots_[static_cast<std::size_t>(b)].position;
    p1 = p0 + outA;
    p2 = p3 + inB;
}

Vector3 Spline::EvaluateCurvePosition(int curve, float u) const {
    // Without a segment, a single knot gives its own position and an empty spline the origin.
    if (curveCount() == 0) return Count() == 1 ? knots_[0].position : Vector3(0.f);
    Vector3 p0, p1, p2, p3;
    ControlPoints(std::clamp(curve, 0, curveCount() - 1), p0, p1, p2, p3);
    float v = 1.f - u;
    // Cubic Bernstein weights, which sum to 1. For control points at 0, 1, 2, 3 and u = 0.5 this
    // gives 0.375 + 0.75 + 0.375 = 1.5.
    return v * v * v * p0 + 3.f * v * v * u * p1 + 3.f * v * u * u * p2 + u * u * u * p3;
}

Vector3 Spline::EvaluateCurveTangent(int curve, float u) const {
    if (curveCount() == 0) return Vector3(0.f);
    curve = std::clamp(curve, 0, curveCount() - 1);
    Vector3 p0, p1, p2, p3;
    ControlPoints(curve, p0, p1, p2, p3);
    auto derivative = [&](float x) {
        float v = 1.f - x;
        return 3.f * v * v * (p1 - p0) + 6.f * v * x * (p2 - p1) + 3.f * x * x * (p3 - p2);
    };
    Vector3 d = derivative(u);
    if (glm::dot(d, d) > 1e-12f) return d;
    // Zero tangents at a knot make the derivative vanish there; the direction of travel is
    // still defined, so take it from just inside the segment.
    constexpr float h = 1e-3f;
    // At u = 0 or 1 the clamp makes this a one-sided difference, so the division uses the real
    // span.
    float lo = std::max(u - h, 0.f), hi = std::min(u + h, 1.f);
    d = EvaluateCurvePosition(curve, hi) - EvaluateCurvePosition(curve, lo);
    if (glm::dot(d, d) > 1e-18f) return d / (hi - lo);
    // Last resort when even the nearby points coincide: the chord, which is itself zero if both
    // ends meet.
    return p3 - p0;
}

// Sums 128 straight steps per curve. It calls only the per-curve evaluation, which does not need
// the table; calling an evaluation by t from here would recurse.
const Spline::Table& Spline::table() const {
    if (table_.version == version_) return table_;
    Table t;
    t.version = version_;
    int curves = curveCount();
    float total = 0.f;
    t.curveStart.reserve(static_cast<std::size_t>(curves));
    t.cumul.resize(static_cast<std::size_t>(curves));
    for (int c = 0; c < curves; ++c) {
        t.curveStart.push_back(total);
        auto& cum = t.cumul[static_cast<std::size_t>(c)];
        cum.resize(kSamples + 1);
        cum[0] = 0.f;
        Vector3 prev = EvaluateCurvePosition(c, 0.f);
        // Summed in double so that rounding does not build up over the many small steps.
        double acc = 0.0;
        for (int i = 1; i <= kSamples; ++i) {
            Vector3 p = EvaluateCurvePosition(c, static_cast<float>(i) / kSamples);
            acc += static_cast<double>(glm::length(p - prev));
            cum[static_cast<std::size_t>(i)] = static_cast<float>(acc);
            prev = p;
        }
        total += cum.back();
    }
    t.length = total;
    table_ = std::move(t);
    return table_;
}

float Spline::WrapT(float t) const {
    if (closed_) {
        // t = 1 stays 1 on a closed spline, so it lands at the end of the last segment instead of
        // jumping to the first. Beyond that it wraps: 1.25 and -0.75 both give 0.25.
        if (t >= 0.f && t <= 1.f) return t;
        float w = t - std::floor(t);
        return w;
    }
    return std::clamp(t, 0.f, 1.f);
}

void Spline::SplineToCurveT(float t, int& curve, float& curveT) const {
    const Table& tab = table();
    int curves = curveCount();
    if (curves == 0) {
        curve = 0;
        curveT = 0.f;
        return;
    }
    t = WrapT(t);
    if (tab.length <= 0.f) {
        // Every knot at one point: fall back to equal shares per segment.
        float x = t * static_cast<float>(curves);
        // At t = 1 with 3 curves x is 3; the cap selects curve 2 with parameter 1.
        curve = std::min(static_cast<int>(x), curves - 1);
        curveT = x - static_cast<float>(curve);
        return;
    }
    // Example: straight segments of length 3 and 9 with t = 0.5 give d = 6. The starts are 0 and
    // 3, so curve 1 is chosen with 3 left to go; that falls between samples 42 and 43 of 128, and
    // curveT comes out as 1/3.
    float d = t * tab.length;
    auto it = std::upper_bound(tab.curveStart.begin(), tab.curveStart.end(), d);
    curve = std::max(static_cast<int>(it - tab.curveStart.begin()) - 1, 0);
    // Skip zero-length segments that share a start with the next one.
    const auto& cum = tab.cumul[static_cast<std::size_t>(curve)];
    // Starts and total are rounded floats, so the remainder could slightly overshoot the curve's
    // length; the clamp keeps the search inside the samples.
    float local = std::clamp(d - tab.curveStart[static_cast<std::size_t>(curve)], 0.f, cum.back());
    auto jt = std::lower_bound(cum.begin(), cum.end(), local);
    int j = static_cast<int>(jt - cum.begin());
    if (j <= 0) {
        curveT = 0.f;
        return;
    }
    if (j > kSamples) j = kSamples;
    float a = cum[static_cast<std::size_t>(j - 1)], b = cum[static_cast<std::size_t>(j)];
    // The search gives the first sample not below local, so local lies between a and b and is
    // interpolated linearly.
    float frac = b > a ? (local - a) / (b - a) : 0.f;
    curveT = (static_cast<float>(j - 1) + frac) / kSamples;
}

Vector3 Spline::EvaluatePosition(float t) const {
    if (curveCount() == 0) return Count() == 1 ? knots_[0].position : Vector3(0.f);
    int c;
    float u;
    SplineToCurveT(t, c, u);
    return EvaluateCurvePosition(c, u);
}

Vector3 Spline::EvaluateTangent(float t) const {
    if (curveCount() == 0) return Vector3(0.f);
    int c;
    float u;
    SplineToCurveT(t, c, u);
    return EvaluateCurveTangent(c, u);
}

Vector3 Spline::EvaluateUpVector(float t) const {
    if (curveCount() == 0) return Count() == 1 ? knots_[0].rotation * Vec3::up : Vec3::up;
    int c;
    float u;
    SplineToCurveT(t, c, u);
    int n = Count();
    Vector3 upA = knots_[static_cast<std::size_t>(c)].rotation * Vec3::up;
    Vector3 upB = knots_[static_cast<std::size_t>((c + 1) % n)].rotation * Vec3::up;
    Vector3 up = Vec3::Normalized(upA * (1.f - u) + upB * u);
    // Opposite up vectors cancel halfway along; the first knot's up stands in for the missing
    // direction.
    if (up == Vector3(0.f)) up = upA;
    // Square to the direction of travel; when the spline runs along the up vector itself
    // there is no such direction and the blended up is kept as it is.
    Vector3 tan = Vec3::Normalized(EvaluateCurveTangent(c, u));
    // Removes the part of up that lies along the tangent, leaving the perpendicular part to be
    // normalised.
    Vector3 square = up - tan * glm::dot(up, tan);
    float m = glm::length(square);
    return m > 1e-5f ? square / m : up;
}

void Spline::Evaluate(float t, Vector3& position, Vector3& tangent, Vector3& up) const {
    position = EvaluatePosition(t);
    tangent = EvaluateTangent(t);
    up = EvaluateUpVector(t);
}

float Spline::GetLength() const { return table().length; }

float Spline::GetCurveLength(int i) const {
    const Table& tab = table();
    // The table has one entry per curve, so this also covers splines with fewer than two knots.
    if (i < 0 || i >= static_cast<int>(tab.cumul.size())) return 0.f;
    return tab.cumul[static_cast<std::size_t>(i)].back();
}

float Spline::DistanceToT(float distance) const {
    float len = GetLength();
    // Avoids dividing by zero for empty, single-knot and collapsed splines.
    if (len <= 0.f) return 0.f;
    // For length 12 and distance 15 the ratio is 1.25: an open spline stops at 1, a closed one
    // continues at 0.25.
    return WrapT(distance / len);
}

}  // namespace engine
