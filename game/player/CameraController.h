#pragma once
// The player's view camera controller. It switches the hand sway on and off with itself.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/RequiredReferences.h"

namespace Frame {
class Sway;
}

namespace Player {

class CameraController : public engine::Component {
public:
    void DeclareRequiredReferences(engine::RequiredReferences& r) const override {
        r.Need("handsSway", handsSway);
    }

    /// The hand sway, enabled and disabled with this component.
    engine::Ref<Frame::Sway> handsSway;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Player
