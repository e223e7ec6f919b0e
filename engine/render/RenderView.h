#pragma once
// Where the scene is seen from: the matrices of one camera for one frame.
//
// World space has Y up and +Z forward; the view matrix turns it so that the camera looks down
// -Z as OpenGL expects. Seen through it, a triangle's front side runs clockwise on screen.

#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

class Transform;

struct RenderView {
    /// World to view space.
    Matrix4x4 view{1.f};
    /// View to clip space.
    Matrix4x4 projection{1.f};
    /// Where the camera is, and where it looks.
    Vector3 position{0.f};
    Vector3 forward{0.f, 0.f, 1.f};
    /// Colour the frame is cleared to.
    Color clearColor{0.19f, 0.30f, 0.47f, 1.f};
    /// Layers drawn (bit i for layer i).
    std::uint32_t cullingMask = 0xFFFFFFFFu;

    Matrix4x4 viewProjection() const { return projection * view; }

    /// A perspective view from a pose. `fieldOfView` is vertical, in degrees.
    static RenderView Perspective(const Vector3& position, const Quaternion& rotation, float fieldOfView,
                                  float aspect, float nearClip, float farClip);
    /// The view used when the scene has no camera: from above and behind the origin, looking at it.
    static RenderView Default(float aspect);
};

}  // namespace engine
