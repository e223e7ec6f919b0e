#include "game/scenes/pieces/PauseBinding.h"

#include "engine/core/GameObject.h"
#include "engine/input/InputAction.h"
#include "game/frame/PauseMenu.h"
#include "game/frame/StateController.h"
#include "game/player/UIManager.h"

namespace Scenes {

void PauseBinding::OnEnable() {
    if (pauseAction) pauseAction->Enable();
}

void PauseBinding::Update() {
    if (!pauseAction || !pauseAction->WasPerformedThisFrame()) return;
    auto* menu = pauseMenu.get();
    if (!menu) return;
    if (Menus::PauseMenu::IsPaused) {
        // Only the pause this key opened; the silent pauses of the panels close with their panels.
        const auto* panel = menu->pausePanel.get();
        if (!panel || !panel->activeSelf()) return;
        if (auto* h = hud.get()) h->ClosePausePanel();
        else menu->ResumeGame();
        return;
    }
    const auto* state = stateController.get();
    if (state && state->CurrentState() != Frame::States::RegularState) return;
    menu->PauseGame(true);
}

}  // namespace Scenes
