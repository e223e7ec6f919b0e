// A whole Suburbs day shift played headless with the scripted conductor serving its crowd: the
// cost of one frame (median and 99th percentile over the frames with the bus at its fullest
// and over the whole shift) and how many times faster than real time the shift runs.
// The engine keeps no per-system timings, so the shares of physics, navigation, animation and
// game code are not split here.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/io/ScopedDataFolder.h"
#include "game/bus/GameEndManager.h"
#include "game/frame/BuildIndices.h"
#include "game/scenes/GameContent.h"
#include "tests/support/RouteHarness.h"
#include "tests/support/ScriptedConductor.h"

namespace {

double Percentile(std::vector<double> v, double q) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const auto i = static_cast<std::size_t>(q * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

void BM_SuburbsDayShift(benchmark::State& state) {
    Scenes::RegisterScenes();
    Scenes::RegisterPrefabs();
    using Clock = std::chrono::steady_clock;
    std::vector<double> all, full;
    double wall = 0.0, game = 0.0;
    int maxAboard = 0, spawned = 0;
    for (auto _ : state) {
        engine::ScopedDataFolder data;
        engine::World world;
        testing_support::RouteHarness h(world, Scenes::kSuburbsDayScene);
        testing_support::ScriptedConductor conductor(h);
        h.SetConductor(&conductor);
        std::vector<double> frames;
        std::vector<int> aboard;
        const double start = engine::Time::time;
        const auto t0 = Clock::now();
        while (h.report().result == Scenes::ShiftResult::Going && engine::Time::time - start < 300.0) {
            const auto a = Clock::now();
            h.Step();
            frames.push_back(std::chrono::duration<double, std::micro>(Clock::now() - a).count());
            aboard.push_back(h.crowd() ? static_cast<int>(h.crowd()->PassengersInBus().size()) : 0);
        }
        wall += std::chrono::duration<double>(Clock::now() - t0).count();
        game += engine::Time::time - start;
        const int most = aboard.empty() ? 0 : *std::max_element(aboard.begin(), aboard.end());
        maxAboard = std::max(maxAboard, most);
        spawned = h.report().passengersSpawned;
        for (std::size_t i = 0; i < frames.size(); ++i) {
            all.push_back(frames[i]);
            if (aboard[i] == most) full.push_back(frames[i]);
        }
        GameEnd::GameEndManager::IsGameEnd = false;
    }
    state.counters["frame_median_us"] = Percentile(all, 0.5);
    state.counters["frame_p99_us"] = Percentile(all, 0.99);
    state.counters["full_bus_median_us"] = Percentile(full, 0.5);
    state.counters["full_bus_p99_us"] = Percentile(full, 0.99);
    state.counters["aboard_at_most"] = maxAboard;
    state.counters["spawned"] = spawned;
    state.counters["times_real_time"] = wall > 0.0 ? game / wall : 0.0;
}
BENCHMARK(BM_SuburbsDayShift)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
