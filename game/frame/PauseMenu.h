#pragma once
// The pause menu of a gameplay scene. Its static flag tells every input handler that the game
// is paused; pausing stops the scaled clock. Opening the menu and quitting the app save the game.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/RequiredReferences.h"
#include "game/frame/IDataPersistanceManager.h"

namespace engine {
class GameObject;
}
namespace Utils {
class AsyncLoader;
}

namespace Menus {

class PauseMenu : public engine::Component {
public:
    void DeclareRequiredReferences(engine::RequiredReferences& r) const override {
        r.Need("pausePanel", pausePanel);
    }

    /// The global paused flag (time scale 0 while set).
    static inline bool IsPaused = false;

    /// The save service's socket (set in the scene).
    std::shared_ptr<DataPersistance::DataPersistanceManagerSocket> dataPersistanceManagerSocket;
    /// The pause panel.
    engine::Ref<engine::GameObject> pausePanel;
    /// Loads scenes behind the loading screen.
    engine::Ref<Utils::AsyncLoader> asyncLoader;

private:
    bool pauseProcessing = false;

public:
    /// Raised by the cancel routines that wait before they leave their state.
    bool PauseProcessing() const { return pauseProcessing; }
    void SetPauseProcessing(bool value) { pauseProcessing = value; }

    /// Pauses: flag set, time scale 0. With `showUI` the panel is shown and the game saved.
    void PauseGame(bool showUI);
    /// Resumes: flag cleared, time scale 1, panel hidden.
    void ResumeGame();
    /// Shows the pause panel.
    void ActivatePauseMenu();
    /// Hides the pause panel and clears the selected control.
    void DeactivatePauseMenu();

    /// Reloads the current scene and resumes.
    void Restart();
    /// Loads the main menu and resumes.
    void MainMenu();
    /// Loads the hub and resumes.
    void Hub();

    /// After all other work of a frame, also while paused: a cancel's wait ends here.
    void LateUpdate() override;
    /// Leaving the scene clears the paused flag.
    void OnDestroy() override;
    /// Quitting saves the game.
    void OnApplicationQuit() override;

private:
    void SaveGame();
};

}  // namespace Menus
