/*
 * Forwards the UI's camera questions to the camera and screen code, adding only a check for points
 * behind the camera and the conversion of sizes to whole pixels.
 */
#include "engine/ui/UICamera.h"

#include "engine/camera/Camera.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"

namespace engine::UICamera {

std::optional<Ray> ScreenPointToRay(const Camera& cam, const Vector2& screenPoint) {
    return cam.ScreenPointToRay(screenPoint);
}

std::optional<Vector2> WorldToScreenPoint(const Camera& cam, const Vector3& worldPoint) {
    Vector3 s = cam.WorldToScreenPoint(worldPoint);
    // Depth zero counts as behind too, so a point level with the camera gives no result.
    if (s.z <= 0.f) return std::nullopt;
    return Vector2(s);
}

float Distance(const Camera& cam, const Vector3& worldPoint) {
    return glm::length(worldPoint - cam.transform().position());
}

Camera* Main() { return Camera::main(); }

Vector2 ScreenSize() { return Vector2(Camera::screenSize()); }

void SetScreenSize(const Vector2& size) { Screen::ReportSize(static_cast<int>(size.x), static_cast<int>(size.y)); }

}  // namespace engine::UICamera
