#pragma once
// The player's view camera controller. It switches the hand sway on and off with itself.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Frame {
class Sway;
}

namespace Player {

class CameraController : public engine::Component {
public:
    /// The hand sway, enabled and disabled with this component.
    engine::Ref<Frame::Sway> handsSway;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Player
