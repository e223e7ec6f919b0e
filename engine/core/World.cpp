/*
 * Drives the life of objects and components: it registers them, wakes them, calls them once per
 * frame and destroys them at the frame's end. Step fixes the order of all this, and most other
 * methods either fill a queue that Step drains or are such a drain. User callbacks may create or
 * destroy things at nearly any point, so queues are swapped out before they are walked and hold
 * Refs rather than plain pointers. Destroyed entries leave null holes in the object and component
 * lists, which are closed only when no frame pass is walking them.
 */
#include "engine/core/World.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace engine {
namespace {
// Set by the constructor and read by Current() and TryCurrent(); the newest world wins.
World* g_current = nullptr;
}

// The persistent scene takes handle 1 and "Untitled" handle 2. Only the active scene is ever
// handed to UnloadScene, so the persistent one lives as long as the world.
World::World() {
    if (g_current) Debug::LogError("A second World was created while one exists");
    g_current = this;
    Time::Reset();
    // A world plays the same whatever ran before it in the process: the draws start afresh,
    // as in a new process.
    Random::ResetState();
    Debug::ForgetOnce();
    auto persistent = std::make_unique<Scene>();
    persistent->name = "DontDestroyOnLoad";
    persistent->isLoaded = true;
    persistent->handle = nextSceneHandle_++;
    persistent_ = persistent.get();
    scenes_.push_back(std::move(persistent));
    NewEmptyScene("Untitled", -1);
}

World::~World() {
    // Set first, so that unloading() is already true in every OnDisable and OnDestroy that
    // follows.
    tearingDown_ = true;
    routines_.Clear();
    // Destroy every object (children with their roots), then the systems.
    for (GameObject* root : RootObjects()) DestroyNow(root);
    // Objects go before systems, so component teardown can still reach the systems.
    objects_.clear();
    systemOrder_.clear();
    systems_.clear();
    assets_.clear();
    // A world that has been replaced as current must not clear its successor's registration.
    if (g_current == this) g_current = nullptr;
}

World& World::Current() {
    if (!g_current) {
        Debug::LogError("No World exists");
        std::abort();
    }
    return *g_current;
}

World* World::TryCurrent() { return g_current; }

// A child joins its parent's scene, a root the active one. The slot recorded here must equal the
// object's index in objects_, since DestroyNow uses it to find the owning pointer without a
// search. Parenting keeps the local pose, so the new object starts at its parent's origin.
GameObject* World::CreateGameObject(std::string name, Transform* parent) {
    Scene& scene = parent ? parent->gameObject().scene() : *active_;
    auto go = std::unique_ptr<GameObject>(new GameObject(*this, scene, std::move(name)));
    GameObject* raw = go.get();
    raw->worldSlot_ = objects_.size();
    objects_.push_back(std::move(go));
    if (parent) raw->transform().SetParent(parent, false);
    return raw;
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return World::Current().CreateGameObject(std::move(name), parent);
}

// ---- lifecycle -------------------------------------------------------------------------

void World::Register(Component* c, std::uint8_t frameHooks) {
    // The index lets ForgetComponent clear the entry without searching the list.
    c->worldSlot_ = components_.size();
    components_.push_back({c, frameHooks});
    // Inside a build scope the component only queues; EndBuild wakes the whole batch once the
    // outermost scope closes.
    if (buildDepth_ > 0) {
        c->awakeQueued_ = true;
        pendingAwake_.emplace_back(c);
    } else {
        Awaken(c);
    }
}

// May be called repeatedly: a component on an inactive object returns early here and is tried
// again by OnActiveChanged.
void World::Awaken(Component* c) {
    if (c->awoken_ || c->destroyed_) return;
    if (!c->gameObject().activeInHierarchy()) return;  // waits for the first activation
    // Set before the call, so activity changes made inside Awake cannot wake the component a
    // second time.
    c->awoken_ = true;
    c->Awake();
    // Awake may have destroyed its own component, which then gets neither OnEnable nor Start.
    if (c->destroyed_) return;
    // Start is only queued; it runs at the next RunStarts, thus after OnEnable.
    pendingStart_.emplace_back(c);
    if (c->enabled_ && c->gameObject().activeInHierarchy()) CallEnable(c);
}

void World::BeginBuild() { ++buildDepth_; }

void World::EndBuild() {
    // Scopes nest, and only the outermost one wakes the batch.
    if (--buildDepth_ > 0) return;
    // Every Awake of the batch first, then every OnEnable, in creation order.
    std::vector<Ref<Component>> refs;
    // The depth is zero by now, so components registered by the Awake calls below are woken at
    // once instead of joining this batch.
    refs.swap(pendingAwake_);
    std::vector<Component*> awoken;
    // Flags are cleared for the whole batch first, including components skipped below as inactive,
    // so a later activation inside another build scope can queue them again.
    for (auto& r : refs)
        if (Component* c = r.get()) c->awakeQueued_ = false;
    for (auto& r : refs) {
        Component* c = r.get();
        if (!c || c->awoken_ || c->destroyed_ || !c->gameObject().activeInHierarchy()) continue;
        c->awoken_ = true;
        c->Awake();
        awoken.push_back(c);
    }
    for (Component* c : awoken) {
        if (c->destroyed_) continue;
        pendingStart_.emplace_back(c);
        if (c->enabled_ && c->gameObject().activeInHierarchy()) CallEnable(c);
    }
}

// enableCalled_ keeps OnEnable and OnDisable strictly alternating, whichever of enabling,
// activation or destruction asks. It flips before the callback, so a nested request for the same
// state does nothing.
void World::CallEnable(Component* c) {
    if (c->enableCalled_) return;
    c->enableCalled_ = true;
    c->OnEnable();
}

void World::CallDisable(Component* c) {
    if (!c->enableCalled_) return;
    c->enableCalled_ = false;
    c->OnDisable();
}

void World::SetComponentEnabled(Component* c, bool on) {
    if (c->enabled_ == on) return;
    c->enabled_ = on;
    Transform::AdvanceHierarchyClock();
    // Before Awake, or on an inactive object, only the flag is stored; Awaken and OnActiveChanged
    // read it when the time comes.
    if (!c->awoken_ || !c->gameObject().activeInHierarchy()) return;
    if (on) CallEnable(c);
    else CallDisable(c);
}

void World::OnActiveChanged(GameObject& go) {
    // Called after activeInHierarchy changed for go and its subtree.
    std::vector<GameObject*> stack{&go};
    // The subtree's components are gathered before any callback runs, because callbacks may add
    // components or re-parent objects. The Refs made from the list then skip whatever an earlier
    // callback destroyed.
    std::vector<Component*> changed;
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        for (auto& c : g->components_) changed.push_back(c.get());
        for (Transform* t : g->transform().children()) stack.push_back(&t->gameObject());
    }
    std::vector<Ref<Component>> refs(changed.begin(), changed.end());
    for (auto& r : refs) {
        Component* c = r.get();
        if (!c || c->destroyed_) continue;
        if (dynamic_cast<Transform*>(c)) continue;
        // Read afresh for each component, since an earlier callback may have switched the object
        // back.
        if (c->gameObject().activeInHierarchy()) {
            if (!c->awoken_) {
                if (buildDepth_ > 0) {
                    // The flag stops an object toggled several times within one build scope from
                    // queueing its components twice.
                    if (!c->awakeQueued_) {
                        c->awakeQueued_ = true;
                        pendingAwake_.emplace_back(c);
                    }
                } else {
                    Awaken(c);
                }
            } else if (c->enabled_) {
                CallEnable(c);
            }
        } else {
            // Deactivating the object ends its components' routines; SetComponentEnabled, by
            // contrast, makes no such call.
            routines_.StopAll(c);
            CallDisable(c);
        }
    }
}

// Step calls this before the fixed steps and again before Update, so objects made by a FixedUpdate
// still get Start ahead of their first Update. Each pass takes the whole queue, and Starts queued
// meanwhile form the next pass. After 16 passes the rest wait for the next call, so Starts that
// keep creating components cannot hang the frame.
void World::RunStarts() {
    // Components started during this pass (made by another Start) start too.
    for (int guard = 0; guard < 16 && !pendingStart_.empty(); ++guard) {
        std::vector<Ref<Component>> refs;
        refs.swap(pendingStart_);
        for (auto& r : refs) {
            Component* c = r.get();
            if (!c || c->started_ || c->destroyed_) continue;
            if (!c->isActiveAndEnabled()) {
                pendingStart_.push_back(r);  // starts when first enabled
                continue;
            }
            // Set before the call; RunFramePass skips components without this flag.
            c->started_ = true;
            c->Start();
        }
        // Disabled components stay in the queue, so a queue that isn't empty does not mean there
        // is work. Without this test they would be requeued in all 16 passes.
        bool anyReady = std::any_of(pendingStart_.begin(), pendingStart_.end(),
                                    [](const Ref<Component>& r) {
                                        Component* c = r.get();
                                        return c && !c->destroyed_ && c->isActiveAndEnabled() && !c->started_;
                                    });
        if (!anyReady) break;
    }
}

// ---- the frame -------------------------------------------------------------------------

void World::ForEachSystem(void (System::*call)()) {
    // Sorting happens only here, before the walk. A system made during the pass is appended, gets
    // its call at the end, and takes its proper place at the next refresh.
    RefreshSystemOrder();
    // By index: a system made during the pass joins the order without invalidating the walk.
    for (std::size_t i = 0; i < systemOrder_.size(); ++i) (systemOrder_[i]->*call)();
}

const std::vector<System*>& World::SystemsInOrder() {
    RefreshSystemOrder();
    return systemOrder_;
}

void World::RefreshSystemOrder() {
    if (!systemsDirty_) return;
    // Stable: systems of equal order keep the order they were made in.
    std::stable_sort(systemOrder_.begin(), systemOrder_.end(),
                     [](System* a, System* b) { return a->slot() < b->slot(); });
    systemsDirty_ = false;
}

void World::Step(float dt) {
    if (dt < 0.f) dt = 0.f;
    ++Time::frameCount;
    Time::unscaledDeltaTime = dt;
    Time::unscaledTime += dt;
    Time::realtimeSinceStartup += dt;
    // The cap applies before the time scale, while the unscaled clocks above take the full dt.
    // With a cap of 0.1 and a scale of 0.5, a frame of 0.3 s advances game time by 0.05 s.
    float scaled = std::min(dt, Time::maximumDeltaTime) * Time::timeScale;
    Time::deltaTime = scaled;
    Time::time += scaled;

    // 1. Input, then the jobs posted to the main thread (outside services' callbacks see this
    // frame's input state and run before any fixed step or Update, also while paused).
    ForEachSystem(&System::OnInput);
    DrainMainThread();

    // 2. Fixed steps (new components start before their first FixedUpdate).
    RunStarts();
    // Time left over carries into later frames. With a fixed step of 0.02, a scaled frame of 0.05
    // runs two steps and leaves about 0.01, so the next such frame runs three.
    fixedAccumulator_ += scaled;
    const double fixed = Time::fixedDeltaTime;
    int fixedSteps = 0;
    // The tiny tolerance keeps rounding from pushing a due step into the next frame. At most 64
    // steps run per frame; any remaining time stays in the accumulator.
    while (fixed > 0 && fixedAccumulator_ + 1e-9 >= fixed && fixedSteps < 64) {
        fixedAccumulator_ -= fixed;
        ++fixedSteps;
        Time::inFixedTimeStep = true;
        // During the step deltaTime reads as the fixed step, so code shared by FixedUpdate and
        // Update works in both; the frame's value is put back below.
        Time::deltaTime = Time::fixedDeltaTime;
        Time::fixedTime += fixed;
        RunFramePass(detail::kFixedUpdateHook, &Component::FixedUpdate);
        // Refreshed on every step, because FixedUpdate may have made a system.
        RefreshSystemOrder();
        for (std::size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->OnFixedStep(Time::fixedDeltaTime);
        routines_.RunFixedUpdate();
        Time::inFixedTimeStep = false;
        Time::deltaTime = scaled;
    }

    // 3. Start (of what the fixed steps made), then Update.
    RunStarts();
    RunFramePass(detail::kUpdateHook, &Component::Update);

    // 4. Routines, then tweens, navigation, animators.
    routines_.RunFrame();
    ForEachSystem(&System::OnAfterUpdate);

    // 5. LateUpdate.
    RunFramePass(detail::kLateUpdateHook, &Component::LateUpdate);

    // 6. Render, end of frame, destruction, scene load.
    ForEachSystem(&System::OnRender);
    routines_.RunEndOfFrame();
    ForEachSystem(&System::OnEndOfFrame);
    // Expired delays feed the destroy queue, so they must run before it for their targets to go
    // this frame. Compaction comes last, after destruction and loading have made their holes.
    RunDelayedDestroys();
    RunDestroyQueue();
    ProcessPendingLoad();
    CompactComponents();
    CompactObjects();
}

void World::RunFramePass(std::uint8_t hook, void (Component::*call)()) {
    // Components made during the pass wait for the next one. The hook bits sit in the list, so
    // components without this call are passed over without reading them.
    const std::size_t n = components_.size();
    // Walked by index, as callbacks may grow the vector and move its storage. Destruction only
    // nulls entries until the frame's end, so an index never shifts mid-pass.
    for (std::size_t i = 0; i < n; ++i) {
        if (!(components_[i].hooks & hook)) continue;
        Component* c = components_[i].c;
        // Checked right before each call, since an earlier component in this pass may have
        // disabled or destroyed this one.
        if (c && c->started_ && !c->destroyed_ && c->isActiveAndEnabled()) (c->*call)();
    }
}

void World::StepFrames(int frames, float dt) {
    for (int i = 0; i < frames; ++i) Step(dt);
}

void World::StepSeconds(float seconds, float dt) {
    // The small margin avoids an extra frame from rounding: from time 0, one second at dt 0.25
    // takes four steps.
    double end = Time::unscaledTime + seconds - 1e-9;
    while (Time::unscaledTime < end) Step(dt);
}

void World::DrainMainThread() {
    std::vector<std::function<void()>> jobs;
    {
        // The lock covers only the swap. Jobs run without it, so a job may itself post; what it
        // posts runs in the next frame.
        std::lock_guard lock(mainThreadMutex_);
        jobs.swap(mainThreadJobs_);
    }
    for (auto& j : jobs) j();
}

void World::PostToMainThread(std::function<void()> fn) {
    std::lock_guard lock(mainThreadMutex_);
    mainThreadJobs_.push_back(std::move(fn));
}

void World::ForEachActiveComponent(const std::function<void(Component&)>& fn) {
    const std::size_t n = components_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = components_[i].c;
        // Needs Awake but not Start, so a component can receive application notices before its
        // Start.
        if (c && !c->destroyed_ && c->awoken_ && c->isActiveAndEnabled()) fn(*c);
    }
}

void World::SendApplicationFocus(bool focus) {
    ForEachActiveComponent([&](Component& c) { c.OnApplicationFocus(focus); });
}
void World::SendApplicationPause(bool pause) {
    ForEachActiveComponent([&](Component& c) { c.OnApplicationPause(pause); });
}
void World::SendApplicationQuit() {
    ForEachActiveComponent([&](Component& c) { c.OnApplicationQuit(); });
}

void World::CompactComponents() {
    if (!componentHoles_) return;
    componentHoles_ = false;
    std::erase_if(components_, [](const ComponentSlot& s) { return s.c == nullptr; });
    // Removing holes shifts later entries, so slots are rewritten: in [A, null, C], C moves from
    // slot 2 to 1.
    for (std::size_t i = 0; i < components_.size(); ++i) components_[i].c->worldSlot_ = i;
}

void World::CompactObjects() {
    if (!objectsHoles_) return;
    objectsHoles_ = false;
    std::erase(objects_, nullptr);
    // Slots must match again before the next DestroyNow, which otherwise would not find the
    // object's owning pointer.
    for (std::size_t i = 0; i < objects_.size(); ++i) objects_[i]->worldSlot_ = i;
}

// ---- destruction -----------------------------------------------------------------------

void World::Destroy(GameObject* go, float delay) {
    if (!go || go->destroyRequested_) return;
    // The delay counts in scaled game time, so it stands still at time scale 0. The object is not
    // marked as requested yet, so an earlier Destroy still takes effect.
    if (delay > 0.f) {
        delayed_.push_back({Time::time + delay, Ref<GameObject>(go), {}});
        return;
    }
    // Marks the object at once, hiding it from Find and the tag query although it lives until the
    // queue runs.
    go->destroyRequested_ = true;
    destroyObjects_.emplace_back(go);
}

void World::Destroy(Component* c, float delay) {
    if (!c || c->destroyRequested_) return;
    if (dynamic_cast<Transform*>(c)) {
        Debug::LogError("Destroying a Transform is not allowed; destroy its GameObject");
        return;
    }
    if (delay > 0.f) {
        delayed_.push_back({Time::time + delay, {}, Ref<Component>(c)});
        return;
    }
    c->destroyRequested_ = true;
    Transform::AdvanceHierarchyClock();
    destroyComponents_.emplace_back(c);
}

void World::RunDelayedDestroys() {
    if (delayed_.empty()) return;
    // Due entries are copied out first, then passed to Destroy without a delay, which puts them in
    // the queues. Each entry holds one Ref, for an object or a component; the other stays empty.
    std::vector<Delayed> due;
    std::erase_if(delayed_, [&](const Delayed& d) {
        if (d.at <= Time::time + 1e-9) {
            due.push_back(d);
            return true;
        }
        return false;
    });
    for (auto& d : due) {
        if (auto* g = d.go.get()) Destroy(g);
        if (auto* c = d.c.get()) Destroy(c);
    }
}

void World::RunDestroyQueue() {
    // OnDestroy may destroy more; keep going until the queue is empty.
    for (int guard = 0; guard < 64 && (!destroyObjects_.empty() || !destroyComponents_.empty()); ++guard) {
        // Taken out of the member, so requests made by OnDisable or OnDestroy land in a fresh list
        // and form the next round. After 64 rounds the rest wait for the next frame.
        auto comps = std::move(destroyComponents_);
        destroyComponents_.clear();
        for (auto& r : comps)
            if (Component* c = r.get()) DestroyComponentNow(c);
        auto objs = std::move(destroyObjects_);
        destroyObjects_.clear();
        for (auto& r : objs)
            if (GameObject* g = r.get()) DestroyNow(g);
    }
}

// Runs the farewell callbacks once, OnDisable before OnDestroy, without freeing anything. Setting
// destroyed_ first makes nested calls return and keeps the frame passes away from the component.
void World::DisableForDestroy(Component* c) {
    if (c->destroyed_) return;
    c->destroyed_ = true;
    Transform::AdvanceHierarchyClock();
    routines_.StopAll(c);
    CallDisable(c);
    // A component that never had Awake gets no OnDestroy either.
    if (c->awoken_) c->OnDestroy();
    // Stops routines that OnDisable or OnDestroy may have started.
    routines_.StopAll(c);
}

void World::DestroyComponentNow(Component* c) {
    Transform::AdvanceHierarchyClock();
    DisableForDestroy(c);
    GameObject& go = c->gameObject();
    ForgetComponent(c);
    c->MarkDead();
    for (auto& up : go.components_)
        if (up.get() == c) {
            // Ownership moves to a local, so the destructor runs only after the object's list has
            // dropped the entry.
            auto dying = std::move(up);
            std::erase(go.components_, nullptr);
            return;
        }
}

void World::ForgetComponent(Component* c) {
    // Pending Start and Awake hold references, which read as empty once the component is gone.
    const std::size_t slot = c->worldSlot_;
    // The entry is nulled rather than erased, as a pass may be walking the list by index.
    if (slot < components_.size() && components_[slot].c == c) {
        components_[slot].c = nullptr;
        componentHoles_ = true;
    }
}

// Destroys the object and its subtree at once, deepest first. Each child removes itself from this
// object's child list while it is destroyed, so the recursion works from a separate list of Refs,
// which also skips children already destroyed by a sibling's callback.
void World::DestroyNow(GameObject* go) {
    go->destroyRequested_ = true;  // also for immediate and unload paths, so OnDisable can tell
    Transform::AdvanceHierarchyClock();
    // Children first, so a parent's OnDestroy still finds a consistent tree above it.
    Transform& tr = go->transform();
    if (!tr.children_.empty()) {
        std::vector<Ref<GameObject>> children;
        children.reserve(tr.children_.size());
        for (Transform* t : tr.children_) children.emplace_back(&t->gameObject());
        // Held last first while they go in order, so each leaves the list from its end and
        // a parent of many children stays linear.
        std::reverse(tr.children_.begin(), tr.children_.end());
        for (auto& r : children)
            if (GameObject* g = r.get()) DestroyNow(g);
        // Restores the original order of any children still in the list.
        std::reverse(tr.children_.begin(), tr.children_.end());
    }
    if (!go->life()->object) return;
    // All components get their callbacks before any is marked dead below, so an OnDestroy can
    // still use its siblings.
    for (auto& c : go->components_)
        if (c.get() != &tr) DisableForDestroy(c.get());
    if (Transform* p = tr.parent()) {
        auto& siblings = p->children_;
        if (!siblings.empty() && siblings.back() == &tr) siblings.pop_back();
        else std::erase(siblings, &tr);
        tr.parent_ = nullptr;
    }
    for (auto& c : go->components_) {
        if (c.get() != &tr) ForgetComponent(c.get());
        c->MarkDead();
    }
    go->MarkDead();
    // Left as a hole (filled in at the end of the frame), so a scene unload stays linear.
    const std::size_t slot = go->worldSlot_;
    if (slot < objects_.size() && objects_[slot].get() == go) {
        // The slot is emptied before the object is freed at the end of this block.
        auto dying = std::move(objects_[slot]);
        objectsHoles_ = true;
    }
}

void World::DestroyImmediate(GameObject* go) {
    if (go) DestroyNow(go);
}

void Destroy(GameObject* go, float delay) { World::Current().Destroy(go, delay); }
void Destroy(Component* c, float delay) { World::Current().Destroy(c, delay); }
void DontDestroyOnLoad(GameObject* go) {
    if (go) World::Current().DontDestroyOnLoad(*go);
}

// ---- queries ---------------------------------------------------------------------------

GameObject* World::Find(const std::string& name) const {
    // Scans in creation order, so of several objects sharing a name the oldest active one is
    // returned.
    for (auto& o : objects_)
        if (o && !o->destroyRequested_ && o->activeInHierarchy() && o->name() == name) return o.get();
    return nullptr;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(const std::string& tag) const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (o && !o->destroyRequested_ && o->activeInHierarchy() && o->tag() == tag) out.push_back(o.get());
    return out;
}

// Unlike the lookups above, this includes inactive objects and those awaiting destruction, as
// teardown needs.
std::vector<GameObject*> World::RootObjects() const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (o && !o->transform().parent()) out.push_back(o.get());
    return out;
}

// ---- scenes ----------------------------------------------------------------------------

void World::DontDestroyOnLoad(GameObject& go) {
    // The whole hierarchy moves, even when a child is passed. UnloadScene picks roots by scene, so
    // the tree then survives scene changes.
    GameObject* root = &go.transform().root().gameObject();
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        g->scene_ = persistent_;
        for (Transform* t : g->transform().children()) stack.push_back(&t->gameObject());
    }
}

void World::NewEmptyScene(std::string name, int buildIndex) {
    // The old scene is gone before the new one exists, so its teardown callbacks never see the new
    // scene.
    if (active_) UnloadScene(*active_);
    auto scene = std::make_unique<Scene>();
    scene->name = std::move(name);
    scene->buildIndex = buildIndex;
    scene->isLoaded = true;
    scene->handle = nextSceneHandle_++;
    active_ = scene.get();
    scenes_.push_back(std::move(scene));
}

void World::UnloadScene(Scene& scene) {
    // Roots are collected first because destroying one can take others with it; their Refs then
    // read as empty.
    std::vector<Ref<GameObject>> roots;
    for (auto& o : objects_)
        if (o && &o->scene() == &scene && !o->transform().parent()) roots.emplace_back(o.get());
    ++unloadDepth_;
    for (auto& r : roots)
        if (GameObject* g = r.get()) DestroyNow(g);
    --unloadDepth_;
    scene.isLoaded = false;
    // This frees the scene, so afterwards only its address is compared. Systems hear of the unload
    // once unloading() no longer counts this scene and before a replacement is made.
    std::erase_if(scenes_, [&](auto& s) { return s.get() == &scene; });
    if (active_ == &scene) active_ = nullptr;
    ForEachSystem(&System::OnSceneUnloaded);
}

void World::LoadSceneNow(int buildIndex) {
    const SceneManager::Builder* builder = SceneManager::Find(buildIndex);
    if (!builder) {
        Debug::LogError("Scene with build index " + std::to_string(buildIndex) +
                        " couldn't be loaded because it has not been added to the build settings");
        // Returns before anything is unloaded, so an unknown index leaves the current scene in
        // place.
        return;
    }
    NewEmptyScene(SceneManager::NameOf(buildIndex), buildIndex);
    {
        // The block closes the scope before sceneLoaded is raised, so listeners find active
        // objects already through Awake and OnEnable. Their Start waits for the next RunStarts.
        BuildScope scope;
        (*builder)();
    }
    SceneManager::sceneLoaded().Raise(*active_);
}

void World::RequestSceneLoad(int buildIndex, std::shared_ptr<AsyncOperation> op) {
    // Without an operation the load happens at the next end of frame; with one it is spread over
    // loadFramesForAsync frames.
    int frames = op ? loadFramesForAsync : 0;
    pendingLoad_ = std::make_unique<PendingLoad>(PendingLoad{buildIndex, std::move(op), frames});
}

void World::ProcessPendingLoad() {
    if (!pendingLoad_) return;
    PendingLoad& p = *pendingLoad_;
    if (p.op) {
        // With the default of 3 frames, progress reads 0.3, 0.6 and 0.9, and the fourth call loads
        // if activation is allowed. Otherwise it holds at 0.9 and asks again every frame.
        if (p.framesLeft > 0) {
            --p.framesLeft;
            p.op->progress = 0.9f * static_cast<float>(loadFramesForAsync - p.framesLeft) /
                             static_cast<float>(std::max(1, loadFramesForAsync));
            return;
        }
        p.op->progress = 0.9f;
        if (!p.op->allowSceneActivation) return;
    }
    // Taken out of the member first, so a load requested by the new scene's callbacks is kept for
    // a later frame.
    auto load = std::move(pendingLoad_);
    LoadSceneNow(load->buildIndex);
    if (load->op) {
        load->op->progress = 1.f;
        load->op->isDone = true;
        load->op->completed.Raise(*load->op);
    }
}

}  // namespace engine
