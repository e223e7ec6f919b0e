#pragma once
// Scenes by build index. A scene is a builder function that creates its objects; loading
// one replaces every object that was not kept with DontDestroyOnLoad.

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Event.h"

namespace engine {

struct Scene {
    int buildIndex = -1;
    std::string name;
    bool isLoaded = false;
    int handle = 0;
    /// Why its builder gave up on it (SceneManager::FailBuild); empty when it was built.
    std::string buildError;
};

/// A scene load in progress. `progress` climbs to 0.9 while loading, and reaches 1 with
/// `isDone` once the scene has replaced the old one.
struct AsyncOperation {
    float progress = 0.f;
    bool isDone = false;
    /// Held at 0.9 while false.
    bool allowSceneActivation = true;
    Event<AsyncOperation&> completed;
};

class SceneManager {
public:
    using Builder = std::function<void()>;

    /// Registers the builder of a build index (game start-up and tests).
    static void Register(int buildIndex, std::string name, Builder builder);
    static void Unregister(int buildIndex);
    static bool IsRegistered(int buildIndex);
    static int sceneCountInBuildSettings();
    static std::string NameOf(int buildIndex);

    /// Replaces the current scene at the end of this frame.
    static void LoadScene(int buildIndex);
    /// Loads over a few frames; see AsyncOperation.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    static const Scene& GetActiveScene();
    /// For a builder that cannot build its scene from its data: logs `error` as an error and
    /// keeps it as the scene's buildError, so whoever loaded the scene can tell it failed.
    static void FailBuild(std::string error);

    /// Raised after a scene has been built and its objects have awoken.
    static Event<const Scene&>& sceneLoaded();

    static const Builder* Find(int buildIndex);
};

}  // namespace engine
