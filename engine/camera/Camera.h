#pragma once
// A perspective camera: what it sees (field of view, clip planes, aspect), where screen and
// viewport points lie in the world and back, rays through the screen, and visibility tests.
// Screen points are pixels with the origin at the bottom-left; the screen is the platform's
// Screen (a setting headless). The main camera is the first enabled camera on an object
// tagged "MainCamera".

#include <optional>
#include <vector>

#include "engine/camera/Frustum.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/geom/Bounds.h"

namespace engine {

class Camera final : public Component {
public:
    /// Vertical field of view in degrees.
    float fieldOfView = 60.f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.f;
    /// Drawing order among cameras (higher draws later).
    float depth = 0.f;
    /// Layers this camera draws.
    std::uint32_t cullingMask = 0xFFFFFFFFu;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1.f};

    /// Width over height: the screen's unless set.
    float aspect() const;
    void SetAspect(float a) { aspect_ = a; }
    void ResetAspect() { aspect_.reset(); }
    int pixelWidth() const;
    int pixelHeight() const;

    /// World to view space (right-handed, looking down -Z), and the projection to clip space.
    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 projectionMatrix() const;

    /// Viewport (0..1 each way) and screen positions of a world point; z is the distance
    /// in front of the camera along its forward axis (negative behind it).
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    /// The world point at viewport or screen (x, y) and `z` units in front of the camera.
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 ScreenToViewportPoint(const Vector3& screen) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
    /// The ray from the near plane through a screen or viewport point.
    Ray ScreenPointToRay(const Vector2& screen) const;
    Ray ScreenPointToRay(const Vector3& screen) const { return ScreenPointToRay(Vector2(screen)); }
    Ray ViewportPointToRay(const Vector2& viewport) const;

    Frustum frustum() const;
    /// True when the box lies at least partly in the view volume.
    bool IsVisible(const Bounds& bounds) const;

    /// The main camera, or null.
    static Camera* main();
    /// Every enabled camera, in the order they were enabled.
    static std::vector<Camera*> allCameras();
    /// True when some enabled camera sees the box (a renderer's "visible" test headless).
    static bool IsVisibleToAnyCamera(const Bounds& bounds);

    /// The screen size in pixels (Screen::width and Screen::height).
    static Vector2Int screenSize();

    void OnEnable() override;
    void OnDisable() override;

private:
    std::optional<float> aspect_;
};

}  // namespace engine
