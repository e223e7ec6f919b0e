#include "game/frame/AsyncLoader.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/ui/Slider.h"

namespace Utils {

using namespace engine;

void AsyncLoader::LoadScene(int sceneId) {
    if (GameObject* screen = loadingScreen.get()) screen->SetActive(true);
    if (GameObject* menu = menuScreen.get()) menu->SetActive(false);
    if (auto* save = engine::LiveInstance(dataPersistanceManagerSocket)) save->SaveGame();
    StartCoroutine(LoadAsynchronously(sceneId));
}

Routine AsyncLoader::LoadAsynchronously(int sceneId) {
    _operation = SceneManager::LoadSceneAsync(sceneId);
    while (!_operation->isDone) {
        // A load stands at 0.9 once the scene is ready to take over: the bar is full there.
        if (Slider* bar = loadingSlider.get()) bar->SetValue(Mathf::Clamp01(_operation->progress / kReadyProgress));
        co_await NextFrame();
    }
}

}  // namespace Utils
