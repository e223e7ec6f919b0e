// Cost of one frame of the engine core alone: components with per-frame work, routines that
// wait, and events raised to many handlers. The game's per-frame budget sits on top of this.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"

using namespace engine;

namespace {

struct Ticker : Component {
    int ticks = 0;
    Event<int>* ev = nullptr;
    void Update() override { ++ticks; }
    void OnTick(int v) { ticks += v; }
    Routine Loop() {
        for (;;) {
            co_await WaitForSeconds(0.1f);
            ++ticks;
        }
    }
};

void BM_WorldStep(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    World world;
    Event<int> ev;
    {
        BuildScope scope;
        for (int i = 0; i < objects; ++i) {
            auto* go = GameObject::Create("ticker");
            auto* t = go->AddComponent<Ticker>();
            ev.Add(t, &Ticker::OnTick);
            // A few empty components, as real objects carry more than one.
            go->AddComponent<Component>();
            go->AddComponent<Component>();
        }
    }
    for (Ticker* t : world.FindObjectsOfType<Ticker>()) t->StartCoroutine(t->Loop());
    world.Step(1 / 60.f);
    for (auto _ : state) {
        world.Step(1 / 60.f);
        ev.Raise(1);
    }
    state.SetItemsProcessed(state.iterations() * objects);
}
BENCHMARK(BM_WorldStep)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_InstantiateAndDestroy(benchmark::State& state) {
    World world;
    Prefabs::Register("bench.ticker", [] {
        auto* go = GameObject::Create("ticker");
        go->AddComponent<Ticker>();
        GameObject::Create("child", &go->transform())->AddComponent<Ticker>();
        return go;
    });
    Prefab prefab = Prefab::Named("bench.ticker");
    for (auto _ : state) {
        for (int i = 0; i < 50; ++i) Destroy(Instantiate(prefab, Vec3::zero, Quat::identity));
        world.Step(1 / 60.f);
    }
    state.SetItemsProcessed(state.iterations() * 50);
}
BENCHMARK(BM_InstantiateAndDestroy)->Unit(benchmark::kMicrosecond);

// A scene unload: every object of a scene of `n` objects, with their components, goes at once;
// with `routines` each object also has a waiting routine, as scene objects usually have.
void UnloadScene(benchmark::State& state, bool routines) {
    const int objects = static_cast<int>(state.range(0));
    World world;
    for (auto _ : state) {
        state.PauseTiming();
        world.NewEmptyScene("bench");
        {
            BuildScope scope;
            for (int i = 0; i < objects; ++i) {
                auto* go = GameObject::Create("ticker");
                go->AddComponent<Ticker>();
                go->AddComponent<Component>();
            }
        }
        if (routines)
            for (Ticker* t : world.FindObjectsOfType<Ticker>()) t->StartCoroutine(t->Loop());
        world.Step(1 / 60.f);
        state.ResumeTiming();
        world.NewEmptyScene("empty");
    }
    state.SetItemsProcessed(state.iterations() * objects);
}

void BM_UnloadScene(benchmark::State& state) { UnloadScene(state, false); }
BENCHMARK(BM_UnloadScene)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_UnloadSceneWithRoutines(benchmark::State& state) { UnloadScene(state, true); }
BENCHMARK(BM_UnloadSceneWithRoutines)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Destroying `n` components in one frame.
void BM_DestroyComponents(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    World world;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<Ticker*> made;
        for (int i = 0; i < count; ++i) made.push_back(GameObject::Create("ticker")->AddComponent<Ticker>());
        world.Step(1 / 60.f);
        for (Ticker* t : made) Destroy(t);
        state.ResumeTiming();
        world.Step(1 / 60.f);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_DestroyComponents)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
