/*
 * Turns a camera pose and lens values into view and projection matrices, forcing the lens values
 * into a usable range first.
 */
#include "engine/render/RenderView.h"

#include <algorithm>

namespace engine {

RenderView RenderView::Perspective(const Vector3& position, const Quaternion& rotation, float fieldOfView,
                                   float aspect, float nearClip, float farClip) {
    RenderView v;
    v.position = position;
    v.forward = rotation * Vec3::forward;
    // Camera to world, then mirror Z so that forward becomes OpenGL's -Z.
    Matrix4x4 cameraToWorld = glm::translate(Matrix4x4(1.f), position) * glm::mat4_cast(rotation);
    // The mirror is applied last: a point 5 units ahead has z = 5 after the inverse and z = -5
    // after the scale.
    v.view = glm::scale(Matrix4x4(1.f), Vector3(1.f, 1.f, -1.f)) * glm::inverse(cameraToWorld);
    nearClip = std::max(nearClip, 1e-4f);
    // Depends on the near plane already raised above, so the depth range is never zero.
    farClip = std::max(farClip, nearClip * 1.001f);
    v.projection = glm::perspective(glm::radians(std::clamp(fieldOfView, 1.f, 179.f)), std::max(aspect, 1e-4f),
                                    nearClip, farClip);
    return v;
}

RenderView RenderView::Default(float aspect) {
    Vector3 eye(0.f, 3.f, -8.f);
    return Perspective(eye, Quat::LookRotation(-eye, Vec3::up), 60.f, aspect, 0.3f, 1000.f);
}

}  // namespace engine
