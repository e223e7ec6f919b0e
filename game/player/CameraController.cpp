#include "game/player/CameraController.h"

#include "engine/camera/VirtualCamera.h"
#include "engine/camera/VirtualCameraNoise.h"
#include "engine/core/Transform.h"
#include "engine/io/Prefs.h"
#include "game/frame/Sway.h"

namespace Player {

void CameraController::OnEnable() {
    if (auto* cam = regularVirtualCamera.get()) {
        float pitch = cam->transform().eulerAngles().x;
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

void CameraController::SetFOV(float fov) {
    if (auto* cam = regularVirtualCamera.get()) cam->lens.fieldOfView = fov;
}

void CameraController::ShakeCamera(CameraShakeEventArgs args) {
    if (engine::Prefs::GetInt("screenshake", 0) == 0) return;
    if (shakeRoutine) StopCoroutine(shakeRoutine);
    shakeRoutine = StartCoroutine(Shake(args));
}

engine::Routine CameraController::Shake(CameraShakeEventArgs args) {
    if (auto* n = noise.get()) {
        n->amplitudeGain = args.Amplitude;
        n->frequencyGain = args.Frequency;
    }
    co_await engine::WaitForSeconds(args.Duration);
    if (auto* n = noise.get()) {
        n->amplitudeGain = 0.f;
        n->frequencyGain = 0.f;
    }
}

}  // namespace Player
