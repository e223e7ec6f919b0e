/*
 * Converts points between world, viewport and screen space, builds the view and projection
 * matrices, and looks up the enabled cameras of the current world. World points pass through
 * viewport space on the way to pixels and back, and z stays the depth along the camera's forward
 * axis throughout. OnEnable and OnDisable keep each camera in CameraSystem's list, which main and
 * allCameras search.
 */
#include "engine/camera/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/CameraSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"

namespace engine {
namespace {
// Half the height of the view at depth 1: a field of view of 60 gives tan(30°), about 0.577. The
// clamp keeps the result above zero, since WorldToViewportPoint divides by it, and keeps the angle
// short of 180, where the tangent blows up.
float TanHalf(float fov) { return std::tan(Mathf::Clamp(fov, 1e-3f, 179.f) * 0.5f * Mathf::Deg2Rad); }
}  // namespace

float Camera::aspect() const {
    // A set aspect of zero or less is ignored in favour of the screen's.
    if (aspect_ && *aspect_ > 0.f) return *aspect_;
    Vector2Int s = screenSize();
    return s.y > 0 ? static_cast<float>(s.x) / static_cast<float>(s.y) : 1.f;
}

int Camera::pixelWidth() const { return screenSize().x; }
int Camera::pixelHeight() const { return screenSize().y; }

Matrix4x4 Camera::worldToCameraMatrix() const {
    Matrix4x4 camToWorld = glm::translate(Matrix4x4(1.f), transform().position()) * glm::mat4_cast(transform().rotation());
    // The camera looks along its local +Z, while view space looks down -Z, so z is flipped last: a
    // point 10 units ahead gets view z -10. The object's scale is left out of the matrix.
    return glm::scale(Matrix4x4(1.f), Vector3(1.f, 1.f, -1.f)) * glm::inverse(camToWorld);
}

Matrix4x4 Camera::projectionMatrix() const {
    return glm::perspective(Mathf::Clamp(fieldOfView, 1e-3f, 179.f) * Mathf::Deg2Rad, aspect(), nearClipPlane,
                            farClipPlane);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    Vector3 local = glm::inverse(transform().rotation()) * (world - transform().position());
    float z = local.z;
    // Depths near zero are pushed to 1e-7 with their sign kept, so the divisions stay finite; the
    // returned z is the unchanged depth.
    float zs = std::fabs(z) < 1e-7f ? (z < 0.f ? -1e-7f : 1e-7f) : z;
    float th = TanHalf(fieldOfView);
    float ndcX = local.x / (zs * th * aspect());
    float ndcY = local.y / (zs * th);
    return {ndcX * 0.5f + 0.5f, ndcY * 0.5f + 0.5f, z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Vector3 Camera::ViewportToWorldPoint(const Vector3& v) const {
    float th = TanHalf(fieldOfView);
    float d = v.z;
    // Undoes WorldToViewportPoint: at depth 10 and a field of view of 60, v.y = 1 gives a local y
    // of about 5.77. At depth 0 every viewport point collapses onto the camera's position.
    Vector3 local((v.x * 2.f - 1.f) * d * th * aspect(), (v.y * 2.f - 1.f) * d * th, d);
    return transform().position() + transform().rotation() * local;
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

Vector3 Camera::ScreenToViewportPoint(const Vector3& s) const {
    float w = static_cast<float>(std::max(1, pixelWidth())), h = static_cast<float>(std::max(1, pixelHeight()));
    return {s.x / w, s.y / h, s.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& v) const {
    return {v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z};
}

Ray Camera::ViewportPointToRay(const Vector2& viewport) const {
    Vector3 origin = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
    // Direction of the line of sight through that point (from the eye, not the near plane).
    Vector3 far = ViewportToWorldPoint({viewport.x, viewport.y, 1.f});
    return Ray(origin, far - transform().position());
}

Ray Camera::ScreenPointToRay(const Vector2& screen) const {
    Vector3 v = ScreenToViewportPoint({screen.x, screen.y, 0.f});
    return ViewportPointToRay({v.x, v.y});
}

Frustum Camera::frustum() const {
    return Frustum::Perspective(transform().position(), transform().rotation(), fieldOfView, aspect(), nearClipPlane,
                                farClipPlane);
}

bool Camera::IsVisible(const Bounds& bounds) const { return frustum().Intersects(bounds); }

Camera* Camera::main() {
    auto* w = World::TryCurrent();
    auto* s = w ? w->FindSystem<CameraSystem>() : nullptr;
    if (!s) return nullptr;
    // The list is in the order cameras were added, so the first match wins when several carry the
    // tag.
    for (const Ref<Camera>& r : s->cameras())
        if (Camera* c = r.get(); c && c->isActiveAndEnabled() && c->CompareTag("MainCamera")) return c;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    auto* w = World::TryCurrent();
    auto* s = w ? w->FindSystem<CameraSystem>() : nullptr;
    if (!s) return out;
    for (const Ref<Camera>& r : s->cameras())
        if (Camera* c = r.get(); c && c->isActiveAndEnabled()) out.push_back(c);
    return out;
}

bool Camera::IsVisibleToAnyCamera(const Bounds& bounds) {
    for (Camera* c : allCameras())
        if (c->IsVisible(bounds)) return true;
    return false;
}

// At least 1 by 1, so dividing by a side is defined even when the screen reports 0.
Vector2Int Camera::screenSize() { return {std::max(1, Screen::width()), std::max(1, Screen::height())}; }

void Camera::OnEnable() { gameObject().world().GetSystem<CameraSystem>().Add(this); }

void Camera::OnDisable() {
    // With no current world or no camera system, there is no list to leave and this does nothing.
    if (auto* w = World::TryCurrent())
        if (auto* s = w->FindSystem<CameraSystem>()) s->Remove(this);
}

}  // namespace engine
