/*
 * Looks after the regular view camera: its pitch reading, field of view, shake and bobbing, and
 * the return of the main camera to its driver. Start fetches the noise component and the resting
 * height that shaking and bobbing rely on. Update acts when the driver is found switched off, and
 * ShakeCamera runs one routine at a time on the shared noise gains. The touch look keeps its own
 * running pitch in mouseY.
 */
#include "game/player/CameraController.h"

#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/camera/VirtualCameraNoise.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/io/Prefs.h"
#include "engine/tween/Tweens.h"
#include "game/frame/Sway.h"
#include "game/player/InputScreen.h"
#include "game/player/PlayerController.h"

namespace Player {

void CameraController::OnEnable() {
    if (auto* cam = regularVirtualCamera.get()) {
        float pitch = cam->transform().eulerAngles().x;
        // Euler angles can come back as 0 to 360, so a camera tilted to -10 may read 350;
        // subtracting 360 restores the signed pitch.
        if (pitch > 90.f) pitch -= 360.f;
        cameraPitch = pitch;
    }
    if (auto* s = handsSway.get()) s->SetEnabled(true);
}

void CameraController::OnDisable() {
    if (auto* s = handsSway.get()) s->SetEnabled(false);
}

void CameraController::Start() {
    if (auto* cam = regularVirtualCamera.get()) {
        noise = cam->GetComponent<engine::VirtualCameraNoise>();
        defaultYCamPos = cam->transform().localPosition().y;
    }
    if (auto* bag = bagVirtualCamera.get()) bagCameraX = bag->transform().localEulerAngles().x;
}

// The bag view and the end of a payment switch the driver off; left off, the view would no longer
// turn, shake or take the field of view. The bag's reset tween ends first, so the cut lands on the
// pose the tween brought the camera to.
void CameraController::Update() {
    engine::CameraBrain* driver = cameraDriver.get();
    if (!driver || driver->enabled()) return;
    if (engine::Tweens::IsTweening(mainCamera.get())) return;
    driver->SetEnabled(true);
}

void CameraController::SetFOV(float fov) {
    if (auto* cam = regularVirtualCamera.get()) cam->lens.fieldOfView = fov;
}

void CameraController::ShakeCamera(CameraShakeEventArgs args) {
    // With no saved setting the value is 0, so shaking stays off until it is turned on.
    if (engine::Prefs::GetInt("screenshake", 0) == 0) return;
    // The older routine must end first, or its final reset to 0 would cut the new shake short.
    if (shakeRoutine) StopCoroutine(shakeRoutine);
    shakeRoutine = StartCoroutine(Shake(args));
}

engine::Routine CameraController::Shake(CameraShakeEventArgs args) {
    if (auto* n = noise.get()) {
        n->amplitudeGain = args.Amplitude;
        n->frequencyGain = args.Frequency;
    }
    co_await engine::WaitForSeconds(args.Duration);
    // The noise component is fetched again because it may have gone during the wait.
    if (auto* n = noise.get()) {
        n->amplitudeGain = 0.f;
        n->frequencyGain = 0.f;
    }
}

void CameraController::UpdateCam() {
    auto* reader = InputScreen::Instance.get();
    auto* cam = m_Cam.get();
    if (reader && reader->IsTouchingScreen() && cam) {
        const float dt = engine::Time::deltaTime;
        // mouseY accumulates into an absolute pitch, while mouseX is just this frame's turn. A
        // reading of 10 at sensitivity 5 over 0.02 s adds 1 degree.
        mouseY += reader->GetMouseY() * senstivity * dt;
        mouseX = reader->GetMouseX() * senstivity * dt;
        BodyRotation = engine::Vector3(0.f, mouseX, 0.f);
        mouseY = engine::Mathf::Clamp(mouseY, -65.f, 65.f);
        const engine::Vector3 e = cam->localEulerAngles();
        HeadRotation = engine::Vector3(InvertedMouse ? -mouseY : mouseY, e.y, e.z);
        cam->SetLocalEulerAngles(HeadRotation);
        transform().SetRotation(transform().rotation() * engine::Quat::Euler(BodyRotation));
    }
    // The move vector is refreshed even without a touch. Without m_Cam its sideways part is zero.
    engine::Vector3 camRight(0.f);
    if (cam) camRight = cam->right();
    m_Move = V * transform().forward() + H * camRight;
}

void CameraController::RotateFollowCam() {
    auto* cam = m_Cam.get();
    if (!cam) return;
    const engine::Vector3 e = transform().eulerAngles();
    transform().SetEulerAngles(engine::Vector3(e.x, cam->eulerAngles().y, e.z));
}

void CameraController::UpdateBobbing() {
    auto* cam = regularVirtualCamera.get();
    auto* pc = playerController.get();
    if (!cam || !pc) return;
    const engine::Vector3 move = pc->MoveDirection();
    engine::Vector3 p = cam->transform().localPosition();
    if (std::abs(move.x) <= 0.1f && std::abs(move.y) <= 0.1f) {
        // Standing still puts the camera straight back at its resting height. bobTimer is kept, so
        // the wave resumes where it stopped.
        p.y = defaultYCamPos;
        cam->transform().SetLocalPosition(p);
        return;
    }
    const bool run = pc->IsRunning();
    bobTimer += engine::Time::deltaTime * (run ? runBobSpeed : walkBobSpeed);
    const float wave = std::sin(bobTimer);
    // The sine stays within -1 to 1, so the camera never leaves the resting height by more than
    // the bob amount.
    p.y = defaultYCamPos + wave * (run ? runBobAmount : walkBobAmount);
    cam->transform().SetLocalPosition(p);
    if (wave < -0.95f && !stepSoundPlayed) stepSoundPlayed = true;
    else stepSoundPlayed = false;
}

}  // namespace Player
