/*
 * Freezes and unfreezes the game through two pieces of global state, the static paused flag and
 * the engine's time scale, which PauseGame and ResumeGame change together. The scene-changing
 * methods request their load first and then resume, so neither the flag nor a zero time scale
 * carries over. Panel, sound, loader and save service are skipped when absent.
 */
#include "game/frame/PauseMenu.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/EventSystem.h"
#include "game/frame/AsyncLoader.h"
#include "game/frame/SoundController.h"

namespace Menus {

void PauseMenu::PauseGame(bool showUI) {
    IsPaused = true;
    engine::Time::timeScale = 0.f;
    // A silent pause ends here, without click sound, panel or save.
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

void PauseMenu::Restart() {
    if (auto* loader = asyncLoader.get()) loader->LoadScene(engine::SceneManager::GetActiveScene().buildIndex);
    ResumeGame();
}

void PauseMenu::MainMenu() {
    if (auto* loader = asyncLoader.get()) loader->LoadScene(0);
    ResumeGame();
}

// Every other way to the hub loads build index 1; so does this one.
void PauseMenu::Hub() {
    if (auto* loader = asyncLoader.get()) loader->LoadScene(1);
    ResumeGame();
}

// The flag is static and would otherwise outlive this component.
void PauseMenu::OnDestroy() { IsPaused = false; }

void PauseMenu::OnApplicationQuit() { SaveGame(); }

void PauseMenu::SaveGame() {
    if (auto* save = engine::LiveInstance(dataPersistanceManagerSocket)) save->SaveGame();
}

void PauseMenu::LateUpdate() {
    if (pauseProcessing) pauseProcessing = false;
}

}  // namespace Menus
