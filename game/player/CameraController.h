#pragma once
// The player's view cameras: the regular one and the bag one, the field of view and the camera
// shake that other parts raise. It switches the hand sway on and off with itself.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/RequiredReferences.h"
#include "engine/core/Routine.h"
#include "game/frame/CameraShakeEventArgs.h"

namespace engine {
class VirtualCamera;
class VirtualCameraNoise;
}  // namespace engine
namespace Frame {
class Sway;
}

namespace Player {

class PlayerController;

class CameraController : public engine::Component {
public:
    void DeclareRequiredReferences(engine::RequiredReferences& r) const override {
        r.Need("handsSway", handsSway);
    }

    engine::Ref<engine::VirtualCamera> regularVirtualCamera;
    engine::Ref<engine::VirtualCamera> bagVirtualCamera;
    engine::Ref<PlayerController> playerController;
    /// The hand sway, enabled and disabled with this component.
    engine::Ref<Frame::Sway> handsSway;

    /// Pitch of the regular camera when this was enabled, in -180..180.
    float CameraPitch() const { return cameraPitch; }
    float MouseSensitivity() const { return mouseSensitivity; }
    engine::VirtualCameraNoise* Noise() const { return noise.get(); }

    /// Shakes the regular camera for the event's duration, when the player allows shaking.
    void ShakeCamera(CameraShakeEventArgs args);
    /// The regular camera's field of view.
    void SetFOV(float fov);
    /// Stored only; the look uses the drag zone's own sensitivity.
    void SetSensitivity(float sensitivity) { mouseSensitivity = sensitivity; }

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    engine::Routine Shake(CameraShakeEventArgs args);

    float cameraPitch = 0.f;
    engine::Ref<engine::VirtualCameraNoise> noise;
    float defaultYCamPos = 0.f;
    float bagCameraX = 0.f;
    engine::Coroutine shakeRoutine;
    float mouseSensitivity = 0.f;
};

}  // namespace Player
