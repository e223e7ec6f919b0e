#include "engine/geom/Spline.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/geom/SplineContainer.h"

using namespace engine;

namespace {

// Distance along the curve between t0 and t1, measured on a fine chord walk of the curve's own
// segment parameter (independent of the spline's arc-length table).
float ArcBetween(const Spline& s, float t0, float t1, int n = 4000) {
    int c0, c1;
    float u0, u1;
    s.SplineToCurveT(t0, c0, u0);
    s.SplineToCurveT(t1, c1, u1);
    float g0 = static_cast<float>(c0) + u0, g1 = static_cast<float>(c1) + u1;
    float len = 0.f;
    auto at = [&](float g) {
        int c = std::min(static_cast<int>(g), s.curveCount() - 1);
        return s.EvaluateCurvePosition(c, g - static_cast<float>(c));
    };
    Vector3 prev = at(g0);
    for (int i = 1; i <= n; ++i) {
        Vector3 p = at(g0 + (g1 - g0) * static_cast<float>(i) / n);
        len += glm::length(p - prev);
        prev = p;
    }
    return len;
}

}  // namespace

TEST(Spline, StraightSegmentsOfUnequalLengthAreCoveredAtOneRate) {
    // A 1-unit segment then a 10-unit one: t must not spend half its range on the short one.
    Spline s = Spline::Linear({{0, 0, 0}, {1, 0, 0}, {11, 0, 0}});
    EXPECT_FLOAT_EQ(s.GetLength(), 11.f);
    for (int i = 0; i <= 10; ++i) {
        float t = static_cast<float>(i) / 10.f;
        EXPECT_NEAR(s.EvaluatePosition(t).x, 11.f * t, 1e-4f) << "t=" << t;
    }
}

TEST(Spline, CurvedUnequalSegmentsTraversedAtConstantSpeed) {
    // A tight bend followed by a long gentle run, as a route track has.
    Spline s = Spline::Smooth({{0, 0, 0}, {2, 0, 1}, {2, 0, 3}, {40, 0, 8}});
    float len = s.GetLength();
    ASSERT_GT(len, 40.f);
    // Equal steps of t cover equal distances along the curve.
    float step = ArcBetween(s, 0.f, 0.1f);
    for (int i = 1; i < 10; ++i) {
        float d = ArcBetween(s, i / 10.f, (i + 1) / 10.f);
        EXPECT_NEAR(d, step, step * 0.01f) << "step " << i;
    }
    EXPECT_NEAR(step * 10.f, len, len * 0.002f);

    // A bus stepping t by speed * dt / length moves at its speed in world units.
    const float speed = 12.f, dt = 1.f / 60.f;
    float t = 0.f, prevT = 0.f;
    while (t + speed * dt / len < 1.f) {
        t += speed * dt / len;
        float moved = ArcBetween(s, prevT, t, 200);
        EXPECT_NEAR(moved, speed * dt, speed * dt * 0.01f) << "t=" << t;
        prevT = t;
    }
}

TEST(Spline, PastTheEndsOpenClampsAndClosedWraps) {
    Spline open = Spline::Linear({{0, 0, 0}, {10, 0, 0}});
    EXPECT_EQ(open.EvaluatePosition(1.001f), open.EvaluatePosition(1.f));
    EXPECT_EQ(open.EvaluatePosition(-0.5f), open.EvaluatePosition(0.f));
    // The look-ahead just past the end still has a direction.
    EXPECT_GT(glm::length(open.EvaluateTangent(1.001f)), 0.f);

    Spline ring = Spline::Linear({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}}, true);
    EXPECT_FLOAT_EQ(ring.GetLength(), 40.f);
    EXPECT_EQ(ring.curveCount(), 4);
    for (float t : {0.05f, 0.3f, 0.8f}) {
        Vector3 a = ring.EvaluatePosition(t), b = ring.EvaluatePosition(t + 1.f), c = ring.EvaluatePosition(t - 1.f);
        EXPECT_NEAR(glm::length(a - b), 0.f, 1e-3f) << t;
        EXPECT_NEAR(glm::length(a - c), 0.f, 1e-3f) << t;
    }
    // The closing segment runs from the last knot back to the first.
    EXPECT_NEAR(ring.EvaluatePosition(0.875f).z, 5.f, 1e-3f);
    EXPECT_NEAR(ring.EvaluatePosition(0.875f).x, 0.f, 1e-3f);
}

TEST(Spline, TangentAndUpVector) {
    Spline s = Spline::Linear({{0, 0, 0}, {0, 0, 10}});
    Vector3 p, tan, up;
    s.Evaluate(0.5f, p, tan, up);
    EXPECT_NEAR(p.z, 5.f, 1e-4f);
    EXPECT_NEAR(glm::dot(Vec3::Normalized(tan), Vec3::forward), 1.f, 1e-5f);
    EXPECT_NEAR(glm::length(up - Vec3::up), 0.f, 1e-5f);

    // A rolled knot turns the up vector; it stays square to the direction of travel.
    Spline rolled({BezierKnot({0, 0, 0}), BezierKnot({0, 0, 10}, {}, {}, Quat::AngleAxis(90.f, Vec3::forward))});
    Vector3 mid = rolled.EvaluateUpVector(0.5f);
    EXPECT_NEAR(glm::length(mid), 1.f, 1e-5f);
    EXPECT_NEAR(glm::dot(mid, Vec3::forward), 0.f, 1e-5f);
    EXPECT_NEAR(mid.x, -std::sqrt(0.5f), 1e-4f);

    // Running straight up, the up vector is parallel to the tangent (the box mesh's zero side).
    Spline vertical = Spline::Linear({{0, 0, 0}, {0, 5, 0}});
    Vector3 side = glm::cross(vertical.EvaluateTangent(0.5f), vertical.EvaluateUpVector(0.5f));
    EXPECT_LT(glm::length(side), 1e-5f);
}

TEST(Spline, BrokenTangentsFollowKnotRotation) {
    // The outgoing tangent is in the knot's frame: turned 90 degrees about Y, +Z becomes +X.
    Spline s({BezierKnot({0, 0, 0}, {}, {0, 0, 3}, Quat::AngleAxis(90.f, Vec3::up)), BezierKnot({10, 0, 0})});
    Vector3 d = s.EvaluateCurveTangent(0, 0.f);
    EXPECT_NEAR(d.x, 9.f, 1e-4f);  // 3 * (p1 - p0) with p1 = (3, 0, 0)
    EXPECT_NEAR(d.z, 0.f, 1e-4f);
}

TEST(Spline, DegenerateSplines) {
    Spline empty;
    EXPECT_EQ(empty.GetLength(), 0.f);
    EXPECT_EQ(empty.EvaluatePosition(0.5f), Vector3(0.f));
    Spline one({BezierKnot({1, 2, 3})});
    EXPECT_EQ(one.EvaluatePosition(0.7f), Vector3(1, 2, 3));
    Spline point = Spline::Linear({{4, 0, 0}, {4, 0, 0}});
    EXPECT_EQ(point.EvaluatePosition(0.3f), Vector3(4, 0, 0));
    EXPECT_FALSE(std::isnan(point.EvaluateUpVector(0.3f).y));
}

TEST(Spline, ChangedNoticeCarriesSplineKnotAndKind) {
    World world;
    std::vector<std::pair<int, SplineModification>> seen;
    const Spline* who = nullptr;
    auto token = Spline::Changed.Add([&](Spline& s, int knot, SplineModification kind) {
        who = &s;
        seen.emplace_back(knot, kind);
    });
    Spline s = Spline::Linear({{0, 0, 0}, {1, 0, 0}});
    float before = s.GetLength();
    s.Add(BezierKnot({1, 0, 5}));
    s.SetKnot(0, BezierKnot({-1, 0, 0}));
    s.RemoveAt(2);
    s.SetClosed(true);
    s.SetClosed(true);  // no change, no notice
    Spline::Changed.Remove(token);
    s.SetKnot(0, BezierKnot({0, 0, 0}));
    EXPECT_EQ(who, &s);
    std::vector<std::pair<int, SplineModification>> want{{2, SplineModification::KnotInserted},
                                                         {0, SplineModification::KnotModified},
                                                         {2, SplineModification::KnotRemoved},
                                                         {-1, SplineModification::ClosedModified}};
    EXPECT_EQ(seen, want);
    // The length table follows the change.
    EXPECT_FLOAT_EQ(before, 1.f);
    EXPECT_FLOAT_EQ(s.GetLength(), 2.f);
}

TEST(Spline, ContainerEvaluatesInWorldSpace) {
    World world;
    GameObject* go = GameObject::Create("Track");
    auto* c = go->AddComponent<SplineContainer>();
    c->AddSpline(Spline::Linear({{0, 0, 0}, {0, 0, 10}}));
    go->transform().SetPosition({5, 1, 0});
    go->transform().SetRotation(Quat::AngleAxis(90.f, Vec3::up));
    go->transform().SetLocalScale(Vector3(2.f));

    Vector3 p, t, u;
    ASSERT_TRUE(c->Evaluate(0, 0.5f, p, t, u));
    EXPECT_NEAR(glm::length(p - Vector3(15, 1, 0)), 0.f, 1e-4f);
    EXPECT_NEAR(glm::dot(Vec3::Normalized(t), Vec3::right), 1.f, 1e-5f);
    EXPECT_NEAR(glm::length(u - Vec3::up), 0.f, 1e-5f);
    EXPECT_EQ(c->EvaluatePosition(0.5f), p);
    EXPECT_NEAR(c->CalculateLength(0), 20.f, 1e-3f);

    // Uneven scale: the world length is measured on the stretched curve.
    go->transform().SetRotation(Quat::identity);
    go->transform().SetLocalScale({1, 1, 3});
    EXPECT_NEAR(c->CalculateLength(0), 30.f, 1e-3f);

    // A missing index is an error, not a crash.
    LogCapture log;
    EXPECT_FALSE(c->Evaluate(3, 0.5f, p, t, u));
    EXPECT_EQ(p, Vector3(0.f));
    EXPECT_EQ(c->CalculateLength(3), 0.f);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST(Spline, ContainerKeepsAddedSplineReferencesThroughLaterAdds) {
    // A route builder keeps the spline it added while it adds the next ones.
    World world;
    auto* c = GameObject::Create("Route")->AddComponent<SplineContainer>();
    Spline& first = c->AddSpline(Spline::Linear({{0, 0, 0}, {0, 0, 10}}));
    std::vector<Spline*> kept{&first};
    for (int i = 1; i < 40; ++i) kept.push_back(&c->AddSpline(Spline::Linear({{0, 0, 0}, {float(i), 0, 0}})));
    first.Add(BezierKnot({0, 0, 20}));
    kept[17]->Add(BezierKnot({17, 0, 5}));
    EXPECT_EQ(c->GetSpline(0).Count(), 3);
    EXPECT_EQ(c->GetSpline(17).Count(), 3);
    EXPECT_EQ(c->GetSpline(18).Count(), 2);
    EXPECT_NEAR(c->CalculateLength(0), 20.f, 1e-3f);
}

TEST(Spline, CircleLengthIsAccurate) {
    // Four smooth knots on a circle give close to its perimeter (the usual 4-arc Bézier circle).
    const float r = 50.f, k = 0.5522847f * r;
    Spline s({BezierKnot({r, 0, 0}, {0, 0, -k}, {0, 0, k}), BezierKnot({0, 0, r}, {k, 0, 0}, {-k, 0, 0}),
              BezierKnot({-r, 0, 0}, {0, 0, k}, {0, 0, -k}), BezierKnot({0, 0, -r}, {-k, 0, 0}, {k, 0, 0})},
             true);
    EXPECT_NEAR(s.GetLength(), 2.f * Mathf::PI * r, 2.f * Mathf::PI * r * 1e-3f);
    for (float t : {0.1f, 0.37f, 0.9f}) EXPECT_NEAR(glm::length(s.EvaluatePosition(t)), r, r * 1e-3f);
}
