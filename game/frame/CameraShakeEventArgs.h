#pragma once
// A camera shake request: how long, how strong and how fast, and the event that carries one to
// the camera.

#include "engine/core/Event.h"

namespace Player {

struct CameraShakeEventArgs {
    float Duration = 0.f;
    float Amplitude = 0.f;
    float Frequency = 0.f;

    CameraShakeEventArgs() = default;
    CameraShakeEventArgs(float duration, float amplitude, float frequency)
        : Duration(duration), Amplitude(amplitude), Frequency(frequency) {}
    CameraShakeEventArgs(const CameraShakeEventArgs&) = default;
    CameraShakeEventArgs& operator=(const CameraShakeEventArgs&) = default;
};

/// Wired in the scene to the camera's shake.
using CameraShakeEvent = engine::Event<const CameraShakeEventArgs&>;

}  // namespace Player
