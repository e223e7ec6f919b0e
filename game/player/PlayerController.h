#pragma once
// The player's movement, the regular mode's component. The state machine enables it only in the
// regular mode; its on-screen controls show while it is enabled, and in the stunned mode.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/RequiredReferences.h"

namespace engine {
class GameObject;
}
namespace Frame {
class StateController;
}

namespace Player {

class CameraController;

class PlayerController : public engine::Component {
public:
    void DeclareRequiredReferences(engine::RequiredReferences& r) const override {
        r.Need("stateController", stateController);
        r.Need("cameraController", cameraController);
    }

    /// Subscribed to at creation.
    engine::Ref<Frame::StateController> stateController;
    /// Enabled and disabled together with this component.
    engine::Ref<CameraController> cameraController;
    /// Base speed in units per second.
    float walkSpeed = 0.f;
    float runSpeed = 0.f;
    /// Written by floor spills; movement does not read it.
    float speedModifier = 1.f;
    /// The movement controls shown while this component is enabled.
    engine::Ref<engine::GameObject> controlsUI;

    void ChangeSpeedModifier(float modifier) { speedModifier = modifier; }
    /// speedModifier back to 1.
    void RefreshSpeedModifier() { speedModifier = 1.f; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void ShowControls();
};

}  // namespace Player
