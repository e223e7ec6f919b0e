/*
 * Turns an accumulated clock into smooth offsets and adds them to a camera pose. Advance moves the
 * clock and Apply only reads it, so reading a pose twice between advances gives the same shake.
 */
#include "engine/camera/VirtualCameraNoise.h"

#include <cmath>

namespace engine {
namespace {

// Smooth, non-repeating-looking noise in [-1, 1]: two sines at unrelated rates, a different
// phase per axis and channel.
float Wave(double t, float frequency, int seed) {
    constexpr double kTwoPi = 6.283185307179586;
    double phase = 1.7 * seed + 0.3;
    // The weights 0.65 and 0.35 sum to 1, which keeps the result within [-1, 1].
    double a = std::sin(kTwoPi * frequency * t + phase);
    double b = std::sin(kTwoPi * frequency * 2.13 * t + phase * 2.9);
    return static_cast<float>(0.65 * a + 0.35 * b);
}

Vector3 Sample(const NoiseChannel& c, double t, int seedBase) {
    return {c.amplitude.x * Wave(t, c.frequency.x, seedBase), c.amplitude.y * Wave(t, c.frequency.y, seedBase + 1),
            c.amplitude.z * Wave(t, c.frequency.z, seedBase + 2)};
}

}  // namespace

NoiseProfile NoiseProfile::Shake6D() {
    NoiseProfile p;
    p.position.amplitude = Vector3(0.02f, 0.02f, 0.01f);
    p.position.frequency = Vector3(1.1f, 1.3f, 0.9f);
    p.orientation.amplitude = Vector3(0.8f, 0.8f, 0.4f);
    p.orientation.frequency = Vector3(1.0f, 0.85f, 1.2f);
    return p;
}

// The gain scales each step, not the total time, so changing it alters the speed without making
// the wave jump.
void VirtualCameraNoise::Advance(float deltaTime) { time_ += static_cast<double>(deltaTime) * frequencyGain; }

Vector3 VirtualCameraNoise::positionOffset() const { return Sample(profile.position, time_, 0) * amplitudeGain; }

// Seeds 3 to 5 follow the position's 0 to 2, so no two axes share a phase.
Vector3 VirtualCameraNoise::orientationOffset() const { return Sample(profile.orientation, time_, 3) * amplitudeGain; }

void VirtualCameraNoise::Apply(CameraState& s) const {
    if (amplitudeGain == 0.f) return;
    // The position moves first because its offset is in the camera's own axes before the rotation
    // shake.
    s.position += s.rotation * positionOffset();
    s.rotation = s.rotation * Quat::Euler(orientationOffset());
}

}  // namespace engine
