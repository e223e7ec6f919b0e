#pragma once
// Changes scenes behind a loading screen: shows the screen, hides the menu it was called from,
// saves the game, loads the target scene in the background and fills a bar with the progress
// until the new scene takes over.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/frame/IDataPersistanceManager.h"

namespace engine {
class GameObject;
class Slider;
struct AsyncOperation;
}  // namespace engine

namespace Utils {

class AsyncLoader : public engine::Component {
public:
    /// The load's progress at which the scene is ready to take over; the bar is full there.
    static constexpr float kReadyProgress = 0.9f;

    /// Hidden until a load starts.
    engine::Ref<engine::GameObject> loadingScreen;
    /// Hidden while loading.
    engine::Ref<engine::GameObject> menuScreen;
    /// The progress bar, 0 to 1.
    engine::Ref<engine::Slider> loadingSlider;
    /// The save service; when one is registered the game is saved before the load starts, so
    /// what the scene counted since its last save reaches the next scene.
    std::shared_ptr<DataPersistance::DataPersistanceManagerSocket> dataPersistanceManagerSocket;

    /// Loads the scene of build index `sceneId` (the active one's own index reloads it); returns at once.
    void LoadScene(int sceneId);

    /// The load in progress (null before LoadScene).
    const std::shared_ptr<engine::AsyncOperation>& operation() const { return _operation; }

private:
    engine::Routine LoadAsynchronously(int sceneId);

    std::shared_ptr<engine::AsyncOperation> _operation;
};

}  // namespace Utils
