#pragma once
// The player's movement, the regular mode's component. The state machine enables it only in the
// regular mode; its on-screen controls show while it is enabled, and in the stunned mode.

#include "engine/core/Component.h"
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/RequiredReferences.h"
#include "engine/core/Routine.h"
#include "engine/input/InputActionReference.h"
#include "game/frame/IPlayerController.h"

namespace engine {
class AudioSource;
class CharacterController;
class GameObject;
class OnScreenStick;
class Transform;
struct ControllerColliderHit;
}
namespace Frame {
class StateController;
}

namespace Player {

class CameraController;
class HandsAnimations;

class PlayerController : public engine::Component, public IPlayerController {
public:
    void DeclareRequiredReferences(engine::RequiredReferences& r) const override {
        r.Need("stateController", stateController);
        r.Need("cameraController", cameraController);
    }

    /// Subscribed to at creation.
    engine::Ref<Frame::StateController> stateController;
    /// Enabled and disabled together with this component.
    engine::Ref<CameraController> cameraController;
    /// Told each frame whether the player walks.
    engine::Ref<HandsAnimations> handsAnimations;
    /// Base speed in units per second.
    float walkSpeed = 0.f;
    float runSpeed = 0.f;
    /// Written by floor spills; movement does not read it.
    float speedModifier = 1.f;
    /// Vertical acceleration, negative for downward.
    float gravity = -9.81f;
    /// Enables the floor-height lock.
    bool isInLevel = true;
    /// Layers that count as floor for the lock.
    int floorMask = 0;
    /// The movement controls shown while this component is enabled.
    engine::Ref<engine::GameObject> controlsUI;
    /// The on-screen joystick; hidden, it reads zero.
    engine::Ref<engine::OnScreenStick> joystick;
    /// The keys and the gamepad stick; they move the player like the joystick, and only while
    /// the joystick is shown.
    engine::InputActionReference moveAction;
    engine::Ref<engine::AudioSource> footstepAudio;
    float footstepDelay = 0.5f;
    /// The view camera whose flattened forward and right steer movement.
    engine::Ref<engine::Transform> camTransform;

    bool IsMoving() const { return glm::length(moveDirection) > 0.1f; }
    const engine::Vector3& MoveDirection() const { return moveDirection; }
    bool IsRunning() const { return isRunning; }
    float H() const;
    float V() const;
    bool UseJoystick() const { return true; }
    float CurrentSpeed() const { return currentSpeed; }
    float FloorYPos() const { return floorYPos; }

    void ChangeSpeedModifier(float modifier) override { speedModifier = modifier; }
    /// speedModifier back to 1.
    void RefreshSpeedModifier() override { speedModifier = 1.f; }

    /// The walking speed multiplier bought in the upgrade shop, by level.
    static float SpeedMultiplier(int level);

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void ShowControls();
    engine::Vector2 ReadMove() const;
    void OnColliderHit(const engine::ControllerColliderHit& hit);
    engine::Routine FootstepRoutine();

    float currentSpeed = 0.f;
    bool isRunning = false;
    float velocityY = 0.f;
    engine::Ref<engine::CharacterController> controller;
    engine::Vector3 moveDirection{0.f};
    float floorYPos = -1.f;
    bool isFootstepPlaying = false;
    std::uint64_t hitToken = 0;
};

}  // namespace Player
