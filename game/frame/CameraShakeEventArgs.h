#pragma once
// A camera shake request: how long, how strong and how fast.

namespace Player {

struct CameraShakeEventArgs {
    float Duration = 0.f;
    float Amplitude = 0.f;
    float Frequency = 0.f;
};

}  // namespace Player
