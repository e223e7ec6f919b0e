#pragma once
// The world runs everything: the loaded scenes and their objects, the clocks, the routines
// and the systems (physics, navigation, UI ...). One world exists at a time; tests make a
// fresh one each. The frame, in order:
//   1. input and main-thread jobs
//   2. fixed steps: FixedUpdate, the physics step and its notices, fixed-step routines
//   3. Start of components that have not started, then Update
//   4. routines; systems after Update (tweens, navigation, animators)
//   5. LateUpdate
//   6. rendering; end-of-frame routines; destruction; a pending scene load

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Scene.h"
#include "engine/core/System.h"

namespace engine {

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();
    static World* TryCurrent();

    /// One frame of `dt` real seconds.
    void Step(float dt);
    void StepFrames(int frames, float dt = 1.f / 60.f);
    /// Steps until `seconds` of real time have passed.
    void StepSeconds(float seconds, float dt = 1.f / 60.f);

    GameObject* CreateGameObject(std::string name = "GameObject", Transform* parent = nullptr);

    /// Unloads the current scene and builds `buildIndex` now.
    void LoadSceneNow(int buildIndex);
    /// An empty scene to put objects in (tests).
    void NewEmptyScene(std::string name = "Test", int buildIndex = -1);
    const Scene& activeScene() const { return *active_; }
    Scene& activeScene() { return *active_; }
    Scene& persistentScene() { return *persistent_; }
    void DontDestroyOnLoad(GameObject& go);
    void RequestSceneLoad(int buildIndex, std::shared_ptr<AsyncOperation> op);

    void Destroy(GameObject* go, float delay = 0.f);
    void Destroy(Component* c, float delay = 0.f);
    /// Destroys at once (tests, teardown).
    void DestroyImmediate(GameObject* go);

    RoutineScheduler& routines() { return routines_; }
    /// True while a scene is being unloaded or the world torn down (systems skip notices then).
    bool unloading() const { return unloadDepth_ > 0 || tearingDown_; }

    /// The system of type S, made on first use.
    template <class S>
    S& GetSystem();
    template <class S>
    S* FindSystem() const;
    /// The systems in the order the world calls them at every frame point.
    const std::vector<System*>& SystemsInOrder();

    /// Components of type T on objects active in the hierarchy (all objects when asked),
    /// in creation order.
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    GameObject* Find(const std::string& name) const;
    std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag) const;
    std::vector<GameObject*> RootObjects() const;

    /// Every live, active-and-enabled component, in creation order.
    void ForEachActiveComponent(const std::function<void(Component&)>& fn);

    /// Runs `fn` on the main thread in the next frame, after input and before the fixed steps
    /// (also at time scale 0), jobs in posting order; callable from any thread.
    void PostToMainThread(std::function<void()> fn);

    // Application notices, to every active component.
    void SendApplicationFocus(bool focus);
    void SendApplicationPause(bool pause);
    void SendApplicationQuit();

    /// While a build scope is open, Awake/OnEnable of new components wait for it to close.
    void BeginBuild();
    void EndBuild();

    // Used by GameObject and Component.
    void Register(Component* c, std::uint8_t frameHooks = detail::kAllFrameHooks);
    void Awaken(Component* c);
    void OnActiveChanged(GameObject& go);
    void SetComponentEnabled(Component* c, bool on);
    std::unordered_map<std::string, std::shared_ptr<void>>& assets() { return assets_; }

    int loadFramesForAsync = 3;

private:
    void RunStarts();
    void RunDestroyQueue();
    void RunDelayedDestroys();
    void DestroyNow(GameObject* go);
    void DestroyComponentNow(Component* c);
    void DisableForDestroy(Component* c);
    /// Takes a component off the world's list in constant time.
    void ForgetComponent(Component* c);
    void UnloadScene(Scene& scene);
    void ProcessPendingLoad();
    void DrainMainThread();
    void CallEnable(Component* c);
    void CallDisable(Component* c);
    void CompactComponents();
    void CompactObjects();
    /// Calls `call` on every live, started, active and enabled component declaring `hook`.
    void RunFramePass(std::uint8_t hook, void (Component::*call)());
    /// Calls `call` on every system in order.
    void ForEachSystem(void (System::*call)());
    void RefreshSystemOrder();

    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* active_ = nullptr;
    Scene* persistent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> objects_;  // creation order, nulls compacted at frame end
    bool objectsHoles_ = false;
    struct ComponentSlot {
        Component* c;
        std::uint8_t hooks;  // detail::FrameHook bits
    };
    std::vector<ComponentSlot> components_;  // creation order, nulls compacted at frame end
    bool componentHoles_ = false;
    std::vector<Ref<Component>> pendingStart_;
    std::vector<Ref<Component>> pendingAwake_;
    int buildDepth_ = 0;
    std::vector<Ref<GameObject>> destroyObjects_;
    std::vector<Ref<Component>> destroyComponents_;
    struct Delayed {
        double at;
        Ref<GameObject> go;
        Ref<Component> c;
    };
    std::vector<Delayed> delayed_;

    RoutineScheduler routines_;
    std::unordered_map<std::type_index, std::unique_ptr<System>> systems_;
    std::vector<System*> systemOrder_;
    bool systemsDirty_ = false;
    std::unordered_map<std::string, std::shared_ptr<void>> assets_;

    std::mutex mainThreadMutex_;
    std::vector<std::function<void()>> mainThreadJobs_;

    struct PendingLoad {
        int buildIndex;
        std::shared_ptr<AsyncOperation> op;
        int framesLeft;
    };
    std::unique_ptr<PendingLoad> pendingLoad_;
    double fixedAccumulator_ = 0.0;
    int nextSceneHandle_ = 1;
    bool tearingDown_ = false;
    int unloadDepth_ = 0;
};

/// Opens a build scope for its lifetime (scene builders, prefab builders).
class BuildScope {
public:
    BuildScope() : world_(World::Current()) { world_.BeginBuild(); }
    ~BuildScope() { world_.EndBuild(); }
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;

private:
    World& world_;
};

void Destroy(GameObject* go, float delay = 0.f);
void Destroy(Component* c, float delay = 0.f);
void DontDestroyOnLoad(GameObject* go);
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    return World::Current().FindObjectsOfType<T>(includeInactive);
}
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    return World::Current().FindObjectOfType<T>(includeInactive);
}

template <class S>
S& World::GetSystem() {
    auto it = systems_.find(std::type_index(typeid(S)));
    if (it != systems_.end()) return static_cast<S&>(*it->second);
    auto s = std::make_unique<S>();
    S& ref = *s;
    systems_.emplace(std::type_index(typeid(S)), std::move(s));
    systemOrder_.push_back(&ref);
    systemsDirty_ = true;
    return ref;
}

template <class S>
S* World::FindSystem() const {
    auto it = systems_.find(std::type_index(typeid(S)));
    return it == systems_.end() ? nullptr : static_cast<S*>(it->second.get());
}

template <class T>
std::vector<T*> World::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (const ComponentSlot& s : components_) {
        Component* c = s.c;
        if (!c || c->destroyRequested()) continue;
        if (!includeInactive && !c->gameObject().activeInHierarchy()) continue;
        if (T* t = detail::ComponentAs<T>(c)) out.push_back(t);
    }
    return out;
}

template <class T>
T* World::FindObjectOfType(bool includeInactive) const {
    for (const ComponentSlot& s : components_) {
        Component* c = s.c;
        if (!c || c->destroyRequested()) continue;
        if (!includeInactive && !c->gameObject().activeInHierarchy()) continue;
        if (T* t = detail::ComponentAs<T>(c)) return t;
    }
    return nullptr;
}

}  // namespace engine
