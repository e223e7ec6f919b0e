#pragma once
// Small value types shared by cameras, virtual cameras and the brain.

#include "engine/core/Math.h"

namespace engine {

/// The optics a virtual camera hands to the camera it drives.
struct LensSettings {
    /// Vertical field of view in degrees.
    float fieldOfView = 60.f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.f;
};

/// A camera's pose and optics at one moment.
struct CameraState {
    Vector3 position{0.f};
    Quaternion rotation{1.f, 0.f, 0.f, 0.f};
    LensSettings lens;
};

/// The shape of a blend between two virtual cameras.
enum class CameraBlendStyle { Cut, EaseInOut, EaseIn, EaseOut, HardIn, HardOut, Linear };

struct CameraBlendDefinition {
    CameraBlendStyle style = CameraBlendStyle::EaseInOut;
    /// Seconds.
    float time = 2.f;
    /// Share of the way from the first camera to the second at `t` in [0, 1].
    float Evaluate(float t) const;
};

}  // namespace engine
