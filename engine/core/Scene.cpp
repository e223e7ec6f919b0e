/*
 * Maps build indexes to named builder functions and passes load requests to the current World,
 * which does the loading. The registry and the sceneLoaded event are process-wide, so both outlast
 * any one world. A builder that fails reports through FailBuild, which leaves its error on the
 * active scene.
 */
#include "engine/core/Scene.h"

#include <map>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {
namespace {
struct Entry {
    std::string name;
    SceneManager::Builder builder;
};
// Built on first use, so a Register call made during static initialisation finds it ready.
std::map<int, Entry>& Registry() {
    static std::map<int, Entry> r;
    return r;
}
}  // namespace

void SceneManager::Register(int buildIndex, std::string name, Builder builder) {
    Registry()[buildIndex] = Entry{std::move(name), std::move(builder)};
}
void SceneManager::Unregister(int buildIndex) { Registry().erase(buildIndex); }
bool SceneManager::IsRegistered(int buildIndex) { return Registry().count(buildIndex) > 0; }
// One past the highest index, gaps included: scenes 0 and 3 give 4.
int SceneManager::sceneCountInBuildSettings() {
    return Registry().empty() ? 0 : Registry().rbegin()->first + 1;
}
std::string SceneManager::NameOf(int buildIndex) {
    auto it = Registry().find(buildIndex);
    return it == Registry().end() ? std::string() : it->second.name;
}
const SceneManager::Builder* SceneManager::Find(int buildIndex) {
    auto it = Registry().find(buildIndex);
    return it == Registry().end() ? nullptr : &it->second.builder;
}

void SceneManager::LoadScene(int buildIndex) { World::Current().RequestSceneLoad(buildIndex, nullptr); }

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    auto op = std::make_shared<AsyncOperation>();
    World::Current().RequestSceneLoad(buildIndex, op);
    return op;
}

const Scene& SceneManager::GetActiveScene() { return World::Current().activeScene(); }

void SceneManager::FailBuild(std::string error) {
    Debug::LogError(error);
    Scene& scene = World::Current().activeScene();
    // The first error stays; later ones are only logged.
    if (scene.buildError.empty()) scene.buildError = std::move(error);
}

Event<const Scene&>& SceneManager::sceneLoaded() {
    static Event<const Scene&> e;
    return e;
}

}  // namespace engine
