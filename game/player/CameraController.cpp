#include "game/player/CameraController.h"

#include "game/frame/Sway.h"

namespace Player {

void CameraController::OnEnable() {
    if (auto* s = handsSway.get()) s->SetEnabled(true);
}

void CameraController::OnDisable() {
    if (auto* s = handsSway.get()) s->SetEnabled(false);
}

}  // namespace Player
