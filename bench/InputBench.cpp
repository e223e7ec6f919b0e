// Cost of the input step with the game's action asset enabled: every event re-reads the
// enabled actions, so a fast mouse (many motion events a frame) is the case to watch.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputFeed.h"

using namespace engine;

static void BM_FrameWithMouseMotion(benchmark::State& state) {
    World world;
    auto asset = InputActionAsset::Load("controls");
    asset->Enable();
    const int events = static_cast<int>(state.range(0));
    for (auto _ : state) {
        for (int i = 0; i < events; ++i) InputFeed::MoveMouse({1.f, (i & 1) ? 1.f : -1.f});
        world.Step(1.f / 60.f);
    }
    state.SetItemsProcessed(state.iterations() * events);
}
BENCHMARK(BM_FrameWithMouseMotion)->Arg(1)->Arg(16)->Arg(64);

static void BM_FrameWithKeyTaps(benchmark::State& state) {
    World world;
    auto asset = InputActionAsset::Load("controls");
    asset->Enable();
    for (auto _ : state) {
        InputFeed::TapKey(KeyCode::W);
        InputFeed::TapKey(KeyCode::Escape);
        world.Step(1.f / 60.f);
    }
}
BENCHMARK(BM_FrameWithKeyTaps);

BENCHMARK_MAIN();
