#pragma once
// The camera's hand-sway component. It keeps its tuning values but moves nothing; the camera
// controller only switches it on and off with itself.

#include "engine/core/Component.h"

namespace Frame {

class Sway : public engine::Component {
public:
    /// Smoothing of the sway.
    float smooth = 0.f;
    /// Strength of the sway.
    float multiplier = 0.f;

    /// Does nothing.
    void Update() override;
};

}  // namespace Frame
