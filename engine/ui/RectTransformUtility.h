#pragma once
// Conversions between screen points and UI rectangles, and overlap tests between rectangles.
// A null camera means an overlay canvas, whose world space is screen pixels.

#include <array>
#include <optional>

#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

namespace engine {

class Camera;
class RectTransform;

namespace RectTransformUtility {

/// The ray through a screen point: from `cam`, or straight into an overlay when it is null.
std::optional<Ray> ScreenPointToRay(const Camera* cam, const Vector2& screenPoint);
/// Where a world point lands on the screen (overlay: its x and y); nothing when behind `cam`.
std::optional<Vector2> WorldToScreenPoint(const Camera* cam, const Vector3& worldPoint);
/// The world point on the rectangle's plane under a screen point.
bool ScreenPointToWorldPointInRectangle(const RectTransform& rt, const Vector2& screenPoint, const Camera* cam,
                                        Vector3& worldPoint);
/// The point in the rectangle's local space under a screen point.
bool ScreenPointToLocalPointInRectangle(const RectTransform& rt, const Vector2& screenPoint, const Camera* cam,
                                        Vector2& localPoint);
/// True when a screen point falls inside the rectangle.
bool RectangleContainsScreenPoint(const RectTransform& rt, const Vector2& screenPoint, const Camera* cam = nullptr);
/// The screen-space box around the rectangle's corners.
Rect ScreenRect(const RectTransform& rt, const Camera* cam = nullptr);
/// True when two rectangles overlap (by more than an edge), tested in the plane of `a`;
/// rotation and scale are taken into account.
bool Overlaps(const RectTransform& a, const RectTransform& b);
/// True when the point lies inside the quad (corners in order, any winding).
bool QuadContains(const std::array<Vector2, 4>& quad, const Vector2& p);
/// True when two convex quads overlap by more than an edge.
bool QuadsOverlap(const std::array<Vector2, 4>& a, const std::array<Vector2, 4>& b);

}  // namespace RectTransformUtility
}  // namespace engine
