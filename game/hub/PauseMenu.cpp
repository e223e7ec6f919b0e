/*
 * Freezes and resumes the game by setting IsPaused and the time scale together, with the panel and
 * a save added when the pause has a UI.
 */
#include "game/hub/PauseMenu.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/EventSystem.h"
#include "game/frame/SoundController.h"

namespace Menus {

void PauseMenu::PauseGame(bool showUI) {
    IsPaused = true;
    engine::Time::timeScale = 0.f;
    // A pause without UI ends here: the game stands still, but no panel opens and nothing is
    // saved.
    if (!showUI) return;
    if (auto* sound = Utils::soundController::Instance.get()) sound->PlayClickButton();
    ActivatePauseMenu();
    SaveGame();
}

void PauseMenu::ResumeGame() {
    IsPaused = false;
    engine::Time::timeScale = 1.f;
    DeactivatePauseMenu();
}

void PauseMenu::ActivatePauseMenu() {
    if (auto* p = pausePanel.get()) p->SetActive(true);
}

void PauseMenu::DeactivatePauseMenu() {
    if (auto* p = pausePanel.get()) p->SetActive(false);
    if (auto* es = engine::EventSystem::current()) es->SetSelectedGameObject(nullptr);
}

// IsPaused belongs to the class, not the object, so left true it would outlive this menu.
void PauseMenu::OnDestroy() { IsPaused = false; }

void PauseMenu::OnApplicationQuit() { SaveGame(); }

void PauseMenu::SaveGame() {
    if (dataPersistanceManagerSocket && dataPersistanceManagerSocket->Instance)
        dataPersistanceManagerSocket->Instance->SaveGame();
}

}  // namespace Menus
