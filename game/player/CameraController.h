#pragma once
// The player's view cameras: the regular one and the bag one, the field of view and the camera
// shake that other parts raise. It switches the hand sway on and off with itself. While it is
// on (the regular mode) it hands the main camera back to the virtual cameras whenever the
// serving left their driver off, once no tween still turns the main camera.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/RequiredReferences.h"
#include "engine/core/Routine.h"
#include "game/frame/CameraShakeEventArgs.h"

namespace engine {
class CameraBrain;
class Transform;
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
    /// The driver that puts the main camera on the live virtual camera.
    engine::Ref<engine::CameraBrain> cameraDriver;
    /// The main camera the driver moves (and the bag view tweens while the driver is off).
    engine::Ref<engine::Transform> mainCamera;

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

    // Touch look and head bobbing; no routine of the game calls these.
    /// Walk and run bobbing: speed and height.
    float walkBobSpeed = 0.f;
    float walkBobAmount = 0.f;
    float runBobSpeed = 0.f;
    float runBobAmount = 0.f;
    float senstivity = 5.f;
    bool InvertedMouse = true;
    /// The camera the touch look pitches.
    engine::Ref<engine::Transform> m_Cam;
    float H = 0.f;
    float V = 0.f;
    /// Pitches by the multi-touch reader's vertical drag and turns by its horizontal one.
    void UpdateCam();
    /// Copies the camera's world yaw onto this object.
    void RotateFollowCam();
    /// Bobs the regular camera while the player walks.
    void UpdateBobbing();
    float MouseY() const { return mouseY; }
    bool StepSoundPlayed() const { return stepSoundPlayed; }
    const engine::Vector3& Move() const { return m_Move; }

    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    float mouseX = 0.f;
    float mouseY = 0.f;
    engine::Vector3 BodyRotation{0.f};
    engine::Vector3 HeadRotation{0.f};
    engine::Vector3 m_Move{0.f};
    float bobTimer = 0.f;
    bool stepSoundPlayed = false;

    engine::Routine Shake(CameraShakeEventArgs args);

    float cameraPitch = 0.f;
    engine::Ref<engine::VirtualCameraNoise> noise;
    float defaultYCamPos = 0.f;
    float bagCameraX = 0.f;
    engine::Coroutine shakeRoutine;
    float mouseSensitivity = 0.f;
};

}  // namespace Player
