/*
 * Maps between screen points and rectangles that may be rotated or scaled. A screen point becomes
 * a ray, the ray is cut with the rectangle's plane, and the hit is taken into local space, where
 * containment is a plain box test. The other way, world corners are projected to the screen.
 * Overlap is decided by a separating axis test in the local plane of the first rectangle.
 */
#include "engine/ui/RectTransformUtility.h"

#include <cmath>
#include <limits>

#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UICamera.h"

namespace engine::RectTransformUtility {

std::optional<Ray> ScreenPointToRay(const Camera* cam, const Vector2& screenPoint) {
    // The ray runs along z, so its x and y stay equal to the screen point at whatever depth it
    // meets the plane.
    if (!cam) return Ray(Vector3(screenPoint, -1000.f), Vector3(0.f, 0.f, 1.f));
    return UICamera::ScreenPointToRay(*cam, screenPoint);
}

std::optional<Vector2> WorldToScreenPoint(const Camera* cam, const Vector3& worldPoint) {
    if (!cam) return Vector2(worldPoint);
    return UICamera::WorldToScreenPoint(*cam, worldPoint);
}

bool ScreenPointToWorldPointInRectangle(const RectTransform& rt, const Vector2& screenPoint, const Camera* cam,
                                        Vector3& worldPoint) {
    auto ray = ScreenPointToRay(cam, screenPoint);
    if (!ray) return false;
    // The layout must be current before the Transform is read below, or the plane could come from
    // an old position.
    rt.ForceUpdateRectTransforms();
    const Transform& t = rt.transform();
    Vector3 normal = t.rotation() * Vector3(0.f, 0.f, -1.f);
    Vector3 origin = t.position();
    float denom = glm::dot(normal, ray->direction);
    // A ray almost parallel to the plane, as when the rectangle is seen edge-on, has no usable
    // hit; `worldPoint` is left untouched.
    if (std::fabs(denom) < 1e-6f) return false;
    float d = glm::dot(normal, origin - ray->origin) / denom;
    // With a camera, a negative distance means the plane lies behind the ray's start. An overlay
    // accepts it, since depth there does not change x and y.
    if (cam && d < 0.f) return false;
    worldPoint = ray->origin + ray->direction * d;
    return true;
}

bool ScreenPointToLocalPointInRectangle(const RectTransform& rt, const Vector2& screenPoint, const Camera* cam,
                                        Vector2& localPoint) {
    Vector3 world;
    if (!ScreenPointToWorldPointInRectangle(rt, screenPoint, cam, world)) return false;
    localPoint = Vector2(rt.transform().InverseTransformPoint(world));
    return true;
}

bool RectangleContainsScreenPoint(const RectTransform& rt, const Vector2& screenPoint, const Camera* cam) {
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rt, screenPoint, cam, local)) return false;
    return rt.rect().Contains(local);
}

Rect ScreenRect(const RectTransform& rt, const Camera* cam) {
    auto corners = rt.GetWorldCorners();
    // The bounds start inverted so the first projected corner sets both. Corners that do not
    // project are skipped, and with none left the result is an empty Rect.
    Vector2 mn(std::numeric_limits<float>::max()), mx(std::numeric_limits<float>::lowest());
    bool any = false;
    for (const Vector3& c : corners) {
        auto s = WorldToScreenPoint(cam, c);
        if (!s) continue;
        mn = glm::min(mn, *s);
        mx = glm::max(mx, *s);
        any = true;
    }
    return any ? Rect::MinMax(mn, mx) : Rect();
}

bool QuadContains(const std::array<Vector2, 4>& q, const Vector2& p) {
    // Inside when p is on the same side of every edge.
    int pos = 0, neg = 0;
    for (int i = 0; i < 4; ++i) {
        const Vector2& a = q[static_cast<std::size_t>(i)];
        const Vector2& b = q[static_cast<std::size_t>((i + 1) % 4)];
        float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        if (cross > 1e-6f) ++pos;
        else if (cross < -1e-6f) ++neg;
    }
    // Accepting either sign allows both windings. A point on an edge counts for neither sign, so
    // edges belong to the quad.
    return pos == 0 || neg == 0;
}

bool QuadsOverlap(const std::array<Vector2, 4>& a, const std::array<Vector2, 4>& b) {
    // Separating axis test over the edge normals of both quads.
    auto separated = [](const std::array<Vector2, 4>& p, const std::array<Vector2, 4>& q) {
        for (int i = 0; i < 4; ++i) {
            Vector2 e = p[static_cast<std::size_t>((i + 1) % 4)] - p[static_cast<std::size_t>(i)];
            Vector2 n(-e.y, e.x);
            // A zero-length edge has no direction. Its zero normal would project every corner to 0
            // and wrongly report a gap.
            if (n.x == 0.f && n.y == 0.f) continue;
            float pmin = std::numeric_limits<float>::max(), pmax = std::numeric_limits<float>::lowest();
            float qmin = pmin, qmax = pmax;
            for (const Vector2& v : p) {
                float d = glm::dot(n, v);
                pmin = std::min(pmin, d);
                pmax = std::max(pmax, d);
            }
            for (const Vector2& v : q) {
                float d = glm::dot(n, v);
                qmin = std::min(qmin, d);
                qmax = std::max(qmax, d);
            }
            // Equality counts as separated, so quads that only share an edge do not overlap.
            if (pmax <= qmin || qmax <= pmin) return true;
        }
        return false;
    };
    // Each call tries only the normals of its first quad, so both orders are needed.
    return !separated(a, b) && !separated(b, a);
}

bool Overlaps(const RectTransform& a, const RectTransform& b) {
    Rect ra = a.rect();
    // A rectangle without area overlaps nothing.
    if (ra.width <= 0.f || ra.height <= 0.f) return false;
    std::array<Vector2, 4> qa{Vector2(ra.xMin(), ra.yMin()), Vector2(ra.xMin(), ra.yMax()),
                              Vector2(ra.xMax(), ra.yMax()), Vector2(ra.xMax(), ra.yMin())};
    auto wb = b.GetWorldCorners();
    std::array<Vector2, 4> qb;
    // Going through world space carries over the rotation and scale of both objects; in the local
    // space of `a` its own corners stay axis-aligned.
    for (std::size_t i = 0; i < 4; ++i) qb[i] = Vector2(a.transform().InverseTransformPoint(wb[i]));
    return QuadsOverlap(qa, qb);
}

}  // namespace engine::RectTransformUtility
