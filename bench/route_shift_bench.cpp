// A whole Suburbs day shift played headless with the scripted conductor serving its crowd.
// The frame timed is the world's step alone: the conductor's turn and the harness's report
// are left out. Beside the whole frame it prints the part spent inside Bullet and inside
// Detour (engine::LibraryTime), median and 99th percentile, for each number of passengers
// aboard, and how many times faster than real time the shift runs (the game's frames alone,
// and the whole loop with the conductor and the harness). A second benchmark loads every
// scene with its first frame (the navigation included) and prints each load's time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/LibraryTime.h"
#include "engine/io/ScopedDataFolder.h"
#include "game/bus/GameEndManager.h"
#include "game/frame/BuildIndices.h"
#include "game/scenes/GameContent.h"
#include "tests/support/RouteHarness.h"
#include "tests/support/ScriptedConductor.h"

namespace {

using Clock = std::chrono::steady_clock;

double Percentile(std::vector<double> v, double q) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const auto i = static_cast<std::size_t>(q * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

double Sum(const std::vector<double>& v) {
    double s = 0.0;
    for (double x : v) s += x;
    return s;
}

// Microseconds of the frames with one number of passengers aboard.
struct Frames {
    std::vector<double> frame, bullet, detour, libs;
    void Add(const testing_support::RouteHarness::FrameTime& t) {
        frame.push_back(t.seconds * 1e6);
        bullet.push_back(t.bullet * 1e6);
        detour.push_back(t.detour * 1e6);
        libs.push_back((t.bullet + t.detour) * 1e6);
    }
    void Append(const Frames& o) {
        frame.insert(frame.end(), o.frame.begin(), o.frame.end());
        bullet.insert(bullet.end(), o.bullet.begin(), o.bullet.end());
        detour.insert(detour.end(), o.detour.begin(), o.detour.end());
        libs.insert(libs.end(), o.libs.begin(), o.libs.end());
    }
    double share() const {
        const double f = Sum(frame);
        return f > 0.0 ? Sum(libs) / f : 0.0;
    }
};

void PrintRow(const char* label, const Frames& f) {
    std::printf("%-8s %7zu %9.0f %9.0f %9.0f %9.0f %9.0f %9.0f %7.0f%%\n", label, f.frame.size(),
                Percentile(f.frame, 0.5), Percentile(f.frame, 0.99), Percentile(f.bullet, 0.5),
                Percentile(f.detour, 0.5), Percentile(f.libs, 0.5), Percentile(f.libs, 0.99), 100.0 * f.share());
}

void BM_SuburbsDayShift(benchmark::State& state) {
    Scenes::RegisterScenes();
    Scenes::RegisterPrefabs();
    engine::LibraryTime::SetEnabled(true);
    std::map<int, Frames> byAboard;
    double wall = 0.0, game = 0.0, frames = 0.0;
    int spawned = 0;
    for (auto _ : state) {
        engine::ScopedDataFolder data;
        engine::World world;
        testing_support::RouteHarness h(world, Scenes::kSuburbsDayScene);
        testing_support::ScriptedConductor conductor(h);
        h.SetConductor(&conductor);
        const double start = engine::Time::time;
        const auto t0 = Clock::now();
        while (h.report().result == Scenes::ShiftResult::Going && engine::Time::time - start < 300.0) {
            h.Step();
            const int aboard = h.crowd() ? static_cast<int>(h.crowd()->PassengersInBus().size()) : 0;
            byAboard[aboard].Add(h.lastFrame());
            frames += h.lastFrame().seconds;
        }
        wall += std::chrono::duration<double>(Clock::now() - t0).count();
        game += engine::Time::time - start;
        spawned = h.report().passengersSpawned;
        GameEnd::GameEndManager::IsGameEnd = false;
    }
    engine::LibraryTime::SetEnabled(false);

    Frames all;
    for (const auto& [n, f] : byAboard) all.Append(f);
    const int most = byAboard.empty() ? 0 : byAboard.rbegin()->first;
    const Frames& full = byAboard[most];
    const Frames& empty = byAboard[0];
    std::printf("\nThe world's frame by passengers aboard, microseconds (libraries: Bullet and Detour)\n");
    std::printf("%-8s %7s %9s %9s %9s %9s %9s %9s %8s\n", "aboard", "frames", "median", "p99", "bullet", "detour",
                "libs", "libs p99", "share");
    for (const auto& [n, f] : byAboard) PrintRow(std::to_string(n).c_str(), f);
    PrintRow("all", all);
    const double emptyMedian = Percentile(empty.frame, 0.5);
    std::printf("full bus (%d aboard) over empty, median: %.2fx; frame over its library work (full bus): %.2fx\n", most,
                emptyMedian > 0.0 ? Percentile(full.frame, 0.5) / emptyMedian : 0.0,
                full.share() > 0.0 ? 1.0 / full.share() : 0.0);
    std::printf("times real time: %.1f (the game's frames), %.1f (with the conductor and the harness)\n\n",
                frames > 0.0 ? game / frames : 0.0, wall > 0.0 ? game / wall : 0.0);

    state.counters["frame_median_us"] = Percentile(all.frame, 0.5);
    state.counters["frame_p99_us"] = Percentile(all.frame, 0.99);
    state.counters["full_bus_median_us"] = Percentile(full.frame, 0.5);
    state.counters["full_bus_p99_us"] = Percentile(full.frame, 0.99);
    state.counters["full_bus_libs_share"] = full.share();
    state.counters["aboard_at_most"] = most;
    state.counters["spawned"] = spawned;
    state.counters["times_real_time"] = frames > 0.0 ? game / frames : 0.0;
}
BENCHMARK(BM_SuburbsDayShift)->Iterations(3)->Unit(benchmark::kMillisecond);

// Each scene's load and its first frame, where the navigation is made ready.
void BM_SceneLoads(benchmark::State& state) {
    Scenes::RegisterScenes();
    Scenes::RegisterPrefabs();
    const int scenes[] = {Scenes::kMainMenuScene,        Scenes::kHubScene,          Scenes::kTutorialScene,
                          Scenes::kSuburbsDayScene,      Scenes::kSuburbsNightScene, Scenes::kCountrysideDayScene,
                          Scenes::kCountrysideNightScene, Scenes::kBeachDayScene,     Scenes::kBeachNightScene,
                          Scenes::kSpaceDayScene,        Scenes::kSpaceNightScene,   Scenes::kEndlessScene};
    std::map<int, std::vector<double>> ms;
    for (auto _ : state) {
        for (int index : scenes) {
            if (!engine::SceneManager::IsRegistered(index)) continue;
            engine::ScopedDataFolder data;
            engine::World world;
            const auto t0 = Clock::now();
            world.LoadSceneNow(index);
            world.Step(1.f / 60.f);
            ms[index].push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
            GameEnd::GameEndManager::IsGameEnd = false;
        }
    }
    // The first load of a scene in a process bakes its navigation; later ones find it kept.
    double worst = 0.0;
    std::printf("\nScene load with its first frame, milliseconds: the first in the process, then the median of %zu\n",
                ms.begin()->second.size());
    for (const auto& [index, v] : ms) {
        std::printf("scene %2d %8.1f %8.1f\n", index, v.front(), Percentile(v, 0.5));
        worst = std::max(worst, v.front());
    }
    std::printf("\n");
    state.counters["slowest_first_load_ms"] = worst;
}
BENCHMARK(BM_SceneLoads)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
