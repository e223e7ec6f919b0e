#include "game/player/PlayerController.h"

#include "engine/core/GameObject.h"
#include "game/frame/StateController.h"
#include "game/player/CameraController.h"

namespace Player {

void PlayerController::Awake() {
    if (auto* sc = stateController.get()) sc->OnStunnedState.Add(this, &PlayerController::ShowControls);
}

void PlayerController::OnDestroy() {
    if (auto* sc = stateController.get()) sc->OnStunnedState.Remove(this, &PlayerController::ShowControls);
}

void PlayerController::ShowControls() {
    if (auto* ui = controlsUI.get()) ui->SetActive(true);
}

void PlayerController::OnEnable() {
    if (auto* cam = cameraController.get()) cam->SetEnabled(true);
    ShowControls();
}

void PlayerController::OnDisable() {
    if (auto* ui = controlsUI.get()) ui->SetActive(false);
    if (auto* cam = cameraController.get()) cam->SetEnabled(false);
}

}  // namespace Player
