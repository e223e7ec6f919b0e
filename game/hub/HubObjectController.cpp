/*
 * Runs the player's side of using a hub object: it keeps the hand cursor stage, listens for the
 * keys that end the use, and asks the hub service to return to the regular mode. Escape takes a
 * slower path through a coroutine shared with the pause menu, while the proceed action leaves at
 * once. Both end in the hub's ActivateRegularState, which also tells the object to stop.
 */
#include "game/hub/HubObjectController.h"

#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/frame/InteractableHubObject.h"
#include "game/frame/PauseMenu.h"
#include "game/hub/HubObjects.h"
#include "game/hub/UIInputPolls.h"
#include "game/player/BagUnit.h"
#include "game/player/UIManager.h"

namespace Hub {

void HubObjectController::SetWithHanding(bool value) {
    _withHanding = value;
    if (value) StartHandingStage();
}

void HubObjectController::OnEnable() {
    // A wait cut short in an earlier use would leave this flag up, and TryCancelInteraction would
    // then refuse every later cancel.
    _cancelWaiting = false;
    HandingState::OnEnable();
    for (auto& fn : OnEnabled)
        if (fn) fn();
}

// The hub offers only the hand cursor: the handing UI and the bag go away again.
void HubObjectController::StartHandingStage() {
    HandingState::StartHandingStage();
    if (auto* ui = handingUI.get()) ui->SetActive(false);
    if (auto* b = bag.get()) b->gameObject().SetActive(false);
}

void HubObjectController::ManageCamerasTransition() {
    // The regular camera is ranked above the bag camera, since the bag is not viewed in the hub.
    if (auto* cam = regularVirtualCam.get()) cam->priority = 1;
    if (auto* cam = bagVirtualCam.get()) cam->priority = 0;
    isBagViewOn = false;
    if (auto* hud = Player::UIManager::instance.get())
        if (auto* ticket = hud->ticketImage.get()) ticket->gameObject().SetActive(false);
}

void HubObjectController::OnDisable() {
    HandingState::OnDisable();
    for (auto& fn : OnDisabled)
        if (fn) fn();
    if (auto* b = bag.get()) b->TurnOffOulineOnMouseOver();
}

void HubObjectController::Update() {
    if (Menus::PauseMenu::IsPaused || !_withHanding) return;
    if (Utils::UIInputPolls::KeyPressed(engine::KeyCode::Escape)) TryCancelInteraction();
}

void HubObjectController::TryCancelInteraction() {
    IHubManager* hub = engine::LiveInstance(hubManagerSocket);
    if (!hub || _cancelWaiting) return;
    // With a leaderboard open, leaving takes two presses: the first hides it and returns here, the
    // second finds none shown and goes on to the coroutine.
    if (auto* table = dynamic_cast<RoutesTable*>(hub->ActiveHubObject().get())) {
        if (table->IsLeaderboardScrollbarEditing()) return;
        if (table->IsLeaderboardActive()) {
            table->HideLeaderboards();
            return;
        }
    }
    StartCoroutine(CancelAfterPauseMenu());
}

// The pause menu hears the same key; it lets it go in its late step, and only then is the
// object left, so the key does not also open the menu.
engine::Routine HubObjectController::CancelAfterPauseMenu() {
    // Raised before the first wait, so a second Escape meanwhile cannot start another coroutine.
    _cancelWaiting = true;
    if (auto* menu = pauseMenu.get()) {
        menu->SetPauseProcessing(true);
        co_await engine::WaitUntil([this] {
            auto* m = pauseMenu.get();
            // A menu that has disappeared counts as having let the key go; otherwise the wait
            // would never end.
            return !m || !m->PauseProcessing();
        });
    }
    _cancelWaiting = false;
    // A proceed may have left the mode meanwhile.
    if (!isActiveAndEnabled()) co_return;
    if (IHubManager* hub = engine::LiveInstance(hubManagerSocket)) hub->ActivateRegularState();
}

void HubObjectController::Proceed(const engine::InputAction::CallbackContext& context) {
    // An action reports several phases for one press, and only the performed one counts.
    if (!context.performed() || !isActiveAndEnabled() || Menus::PauseMenu::IsPaused) return;
    IHubManager* hub = engine::LiveInstance(hubManagerSocket);
    if (!hub) return;
    InteractableHubObject* active = hub->ActiveHubObject().get();
    if (active && active->ProceedEndsInteraction()) hub->ActivateRegularState();
}

}  // namespace Hub
