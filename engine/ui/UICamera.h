#pragma once
// The few camera operations the UI needs (world-space canvases, 3D pointer hits), in one place.

#include <optional>

#include "engine/core/Math.h"

namespace engine {

class Camera;

namespace UICamera {
/// The ray from `cam` through a screen point (pixels, origin bottom-left).
std::optional<Ray> ScreenPointToRay(const Camera& cam, const Vector2& screenPoint);
/// Where a world point lands on the screen; nothing when it is behind the camera.
std::optional<Vector2> WorldToScreenPoint(const Camera& cam, const Vector3& worldPoint);
/// Distance from the camera to a world point.
float Distance(const Camera& cam, const Vector3& worldPoint);
/// The main camera, when there is one.
Camera* Main();
/// The screen size in pixels (the platform's Screen, as the cameras see it).
Vector2 ScreenSize();
void SetScreenSize(const Vector2& size);
}  // namespace UICamera

}  // namespace engine
