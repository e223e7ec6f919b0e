#pragma once
// Procedural shake for a virtual camera: a profile of smooth noise on position and
// rotation, scaled by an amplitude gain and sped up by a frequency gain. Shake requests set
// the two gains (and put them back to 0 when the shake is over).

#include "engine/camera/CameraTypes.h"
#include "engine/core/Component.h"

namespace engine {

/// Per-axis amplitude and base frequency (Hz) of one channel of noise.
struct NoiseChannel {
    Vector3 amplitude{0.f};
    Vector3 frequency{1.f};
};

struct NoiseProfile {
    /// Offset of the position, in metres.
    NoiseChannel position;
    /// Offset of the rotation, in degrees (pitch, yaw, roll).
    NoiseChannel orientation;
    /// A hand-held shake: a little on every axis, mostly rotation.
    static NoiseProfile Shake6D();
};

class VirtualCameraNoise final : public Component {
public:
    NoiseProfile profile = NoiseProfile::Shake6D();
    float amplitudeGain = 1.f;
    float frequencyGain = 1.f;

    /// Moves the noise on by `deltaTime` seconds times the frequency gain.
    void Advance(float deltaTime);
    /// Adds the current shake to a pose.
    void Apply(CameraState& state) const;
    /// The current offsets (position, Euler degrees) before they are applied.
    Vector3 positionOffset() const;
    Vector3 orientationOffset() const;

private:
    double time_ = 0.0;
};

}  // namespace engine
