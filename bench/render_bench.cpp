// The drawn frame in a 1280 x 720 window: each scene is loaded, played for a while with the
// fixed frame time, and its frames timed as the window shows them (the world's step, the
// drawing and the swap), median and 99th percentile, with the draw calls of a frame. A
// second, shorter run waits for the GPU after each pass to show where a frame goes (each wait
// costs the software rasteriser a pass over its tiles, so those shares run high), and counts the
// fragments shaded. cpu_median_ms is the CPU time of the whole process per frame, the rasteriser's
// threads included: the work, which a busy machine inflates less than the frame time.
// Needs a display; under Xvfb the drawing is Mesa's software rasteriser:
//
//     xvfb-run -a -s "-screen 0 1280x720x24" build/ci/render_bench
//
// Scene 0 is the main menu, the lightest scene of the game. With --shots=DIR each scene's
// first timed frame is also written to DIR/scene_N.png; the frames played before it are the
// same in every run, so two builds' pictures can be compared pixel by pixel.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/io/ScopedDataFolder.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/Window.h"
#include "game/bus/GameEndManager.h"
#include "game/frame/PauseMenu.h"
#include "game/scenes/GameContent.h"
#include "game/scenes/LaunchObjects.h"

namespace {

constexpr int kWarmUpFrames = 90;
constexpr int kTimedFrames = 300;
constexpr int kProfiledFrames = 60;

double Percentile(std::vector<double> v, double q) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const auto i = static_cast<std::size_t>(q * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

std::string shotsDir;

engine::Window* TheWindow(std::string& error) {
    static std::unique_ptr<engine::Window> window = [&error] {
        engine::WindowOptions wo;
        wo.title = "busfare render bench";
        wo.width = 1280;
        wo.height = 720;
        wo.resizable = false;
        wo.vsync = false;
        return engine::Window::Open(wo, error);
    }();
    return window.get();
}

// CPU time of the whole process (the rasteriser's threads included): the work a frame takes,
// which a busy machine does not inflate as it does the wall-clock time.
double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

void Pump() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
}

void BM_DrawnFrame(benchmark::State& state) {
    std::string error;
    engine::Window* window = TheWindow(error);
    if (!window) {
        state.SkipWithError(("no window: " + error).c_str());
        return;
    }
    window->SetVsync(false);
    Scenes::RegisterScenes();
    Scenes::RegisterPrefabs();
    const int scene = static_cast<int>(state.range(0));
    using Clock = std::chrono::steady_clock;
    std::vector<double> frames, cpu;
    engine::GLRenderer::Stats last;
    engine::GLRenderer::Stats::Passes passes;
    double simulationMs = 0.0;
    double opaqueFragments = 0.0, transparentFragments = 0.0;
    for (auto _ : state) {
        engine::ScopedDataFolder data;
        {
            engine::World world;
            engine::Random::InitState(1);
            auto& renderer = world.GetSystem<engine::GLRenderer>();
            if (!renderer.Attach(*window)) {
                state.SkipWithError("the renderer could not start");
                return;
            }
            Scenes::BuildLaunchObjects();
            world.LoadSceneNow(scene);
            const float dt = 1.f / 60.f;
            for (int i = 0; i < kWarmUpFrames; ++i) {
                Pump();
                world.Step(dt);
            }
            if (!shotsDir.empty())
                renderer.RequestScreenshot(shotsDir + "/scene_" + std::to_string(scene) + ".png");
            for (int i = 0; i < kTimedFrames; ++i) {
                Pump();
                const auto a = Clock::now();
                const double c = ProcessCpuMs();
                world.Step(dt);
                frames.push_back(std::chrono::duration<double, std::milli>(Clock::now() - a).count());
                cpu.push_back(ProcessCpuMs() - c);
            }
            last = renderer.stats();
            // Where a frame goes: each pass waited for; what is left of the frame is the step's own work.
            renderer.SetProfiling(true);
            double profiled = 0.0;
            for (int i = 0; i < kProfiledFrames; ++i) {
                Pump();
                const auto a = Clock::now();
                world.Step(dt);
                profiled += std::chrono::duration<double, std::milli>(Clock::now() - a).count();
                opaqueFragments += static_cast<double>(renderer.stats().opaqueFragments);
                transparentFragments += static_cast<double>(renderer.stats().transparentFragments);
                const auto& p = renderer.stats().ms;
                passes.clear += p.clear;
                passes.opaque += p.opaque;
                passes.transparent += p.transparent;
                passes.particles += p.particles;
                passes.outlines += p.outlines;
                passes.worldUi += p.worldUi;
                passes.overlayUi += p.overlayUi;
                const double drawn =
                    p.clear + p.opaque + p.transparent + p.particles + p.outlines + p.worldUi + p.overlayUi;
                simulationMs += std::chrono::duration<double, std::milli>(Clock::now() - a).count() - drawn;
            }
            (void)profiled;
            renderer.SetProfiling(false);
        }
        GameEnd::GameEndManager::IsGameEnd = false;
        Menus::PauseMenu::IsPaused = false;
        engine::Time::timeScale = 1.f;
    }
    const double n = static_cast<double>(kProfiledFrames) * static_cast<double>(state.iterations());
    const double median = Percentile(frames, 0.5);
    state.counters["frame_median_ms"] = median;
    state.counters["frame_p99_ms"] = Percentile(frames, 0.99);
    state.counters["fps"] = median > 0.0 ? 1000.0 / median : 0.0;
    state.counters["cpu_median_ms"] = Percentile(cpu, 0.5);
    state.counters["draw_calls"] = last.drawCalls;
    state.counters["ui_draw_calls"] = last.uiDrawCalls;
    state.counters["mesh_draws"] = last.meshDraws + last.transparentDraws;
    state.counters["transparent"] = last.transparentDraws;
    state.counters["culled"] = last.culled;
    state.counters["triangles"] = static_cast<double>(last.triangles);
    state.counters["ui_elements"] = last.uiElements;
    const double pixels = 1280.0 * 720.0 * n;
    state.counters["overdraw_opaque"] = opaqueFragments / pixels;
    state.counters["overdraw_transparent"] = transparentFragments / pixels;
    state.counters["ms_clear"] = passes.clear / n;
    state.counters["ms_opaque"] = passes.opaque / n;
    state.counters["ms_transparent"] = passes.transparent / n;
    state.counters["ms_particles"] = passes.particles / n;
    state.counters["ms_outlines"] = passes.outlines / n;
    state.counters["ms_world_ui"] = passes.worldUi / n;
    state.counters["ms_overlay_ui"] = passes.overlayUi / n;
    state.counters["ms_rest"] = simulationMs / n;
}
// 0 the main menu, 4/5 Suburbs day/night, 6 Countryside day, 8 Beach day, 10 Space day, 12 the endless ring.
BENCHMARK(BM_DrawnFrame)
    ->ArgName("scene")
    ->Arg(0)
    ->Arg(4)
    ->Arg(5)
    ->Arg(6)
    ->Arg(8)
    ->Arg(10)
    ->Arg(12)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.rfind("--shots=", 0) == 0) shotsDir = a.substr(8);
        else args.push_back(argv[i]);
    }
    int n = static_cast<int>(args.size());
    benchmark::Initialize(&n, args.data());
    if (benchmark::ReportUnrecognizedArguments(n, args.data())) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
