/*
 * Switches the shared parts of a serving state on and off together: the bag, the hand cursor and
 * the handing UI. Enabling the state does not start the handing stage; StartHandingStage must be
 * called for that. Disabling the state always ends it.
 */
#include "game/player/HandingState.h"

#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/Screen.h"
#include "game/player/BagUnit.h"
#include "game/player/HandController.h"
#include "game/player/UIManager.h"

namespace Player {

void HandingState::OnEnable() { isHandingStage = false; }

void HandingState::StartHandingStage() {
    if (auto* b = bag.get()) b->gameObject().SetActive(true);
    // Enabling the cursor runs its own OnEnable, so each stage starts with it at the middle of the
    // screen.
    if (auto* h = handController.get()) h->SetEnabled(true);
    if (auto* ui = handingUI.get()) ui->SetActive(true);
    isHandingStage = true;
}

void HandingState::StopHandingStage() {
    if (auto* b = bag.get()) b->gameObject().SetActive(false);
    isHandingStage = false;
    if (auto* h = handController.get()) h->SetEnabled(false);
    if (auto* ui = handingUI.get()) ui->SetActive(false);
}

bool HandingState::IsMouseInLowerScreen() const {
    const auto* h = handController.get();
    // The origin is at the bottom, so with a threshold of 0.2 and a height of 1080 the lower
    // region is y below 216, and the upper one is y above 864.
    return h && h->Position().y < lowerScreenThreshold * static_cast<float>(engine::Screen::height());
}

bool HandingState::IsMouseInUpperScreen() const {
    const auto* h = handController.get();
    const float height = static_cast<float>(engine::Screen::height());
    return h && h->Position().y > height - upperScreenThreshold * height;
}

void HandingState::OnDisable() {
    // The regular camera must end up with the higher priority, or the bag view would stay live
    // after the state ends.
    if (auto* cam = regularVirtualCam.get()) cam->priority = 1;
    if (auto* cam = bagVirtualCam.get()) cam->priority = 0;
    isBagViewOn = false;
    if (auto* hud = UIManager::instance.get())
        if (auto* ticket = hud->ticketImage.get()) ticket->gameObject().SetActive(false);
    if (auto* b = bag.get())
        if (auto* box = b->BoxCollider()) box->SetEnabled(false);
    StopHandingStage();
}

}  // namespace Player
