// The windowed game: a 1280 x 720 window, SDL events fed to input and to the application's
// focus, pause and quit notices, and frames paced to the target frame rate or the display.

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include "app/ControlLog.h"
#include "app/Options.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/input/SdlInput.h"
#include "engine/io/BackgroundWriter.h"
#include "engine/io/DataPath.h"
#include "engine/io/Prefs.h"
#include "engine/platform/Application.h"
#include "engine/platform/Cursor.h"
#include "engine/platform/Screen.h"
#include "engine/core/DebugDraw.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/Window.h"
#include "engine/sdk/AdNetworkService.h"
#include "game/scenes/LaunchObjects.h"
#include "game/scenes/ShiftLog.h"

namespace busfare {

namespace {
using Clock = std::chrono::steady_clock;

// Everything that lays out or casts rays over the screen hears of the window's real size.
void ReportDrawableSize(const engine::Window& window) {
    const engine::Vector2Int s = window.drawableSize();
    engine::Screen::ReportSize(s.x, s.y);
}

// Applies a size or mode the game asked for through Screen.
void ApplyScreenRequest(engine::Window& window) {
    const bool full = engine::Screen::fullScreen();
    window.SetFullScreen(full);
    if (!full) SDL_SetWindowSize(window.handle(), engine::Screen::width(), engine::Screen::height());
    ReportDrawableSize(window);
}

// Frames per second to aim at, and whether to wait for the display's refresh. Under vsync the
// loop still caps itself a little above the refresh rate, for drivers whose swap does not wait.
struct Pace {
    bool vsync;
    int fps;
    double cap() const { return vsync ? fps * 1.1 : fps; }
};
Pace ChoosePace(const engine::Window& window) {
    const int vsyncCount = engine::QualitySettings::vSyncCount();
    const int target = engine::Application::targetFrameRate();
    const int refresh = window.refreshRate();
    if (vsyncCount > 0) return {true, std::max(1, refresh / vsyncCount)};
    if (target > 0) return {false, target};
    // No target: as fast as the display shows frames.
    return {true, refresh};
}

void HandleWindowEvent(const SDL_WindowEvent& e, engine::Window& window) {
    switch (e.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED: engine::Application::SetFocus(true); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: engine::Application::SetFocus(false); break;
        case SDL_WINDOWEVENT_MINIMIZED: engine::Application::SetPaused(true); break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED: engine::Application::SetPaused(false); break;
        case SDL_WINDOWEVENT_SIZE_CHANGED: ReportDrawableSize(window); break;
        default: break;
    }
}
}  // namespace

int RunWindowed(const Options& opt) {
    engine::WindowOptions wo;
    wo.title = "busfare";
    wo.width = 1280;
    wo.height = 720;
    wo.resizable = true;
    std::string error;
    auto window = engine::Window::Open(wo, error);
    if (!window) {
        std::fprintf(stderr, "busfare: %s; run with --headless to play without a window\n", error.c_str());
        return 1;
    }

    if (!opt.dataDir.empty()) engine::DataPath::Set(opt.dataDir);
    int exitCode = 0;
    long frames = 0;
    {
        // The world goes before the window: its renderer frees GL resources in the window's context.
        engine::World world;
        if (opt.seed) engine::Random::InitState(*opt.seed);
        auto& renderer = world.GetSystem<engine::GLRenderer>();
        if (!renderer.Attach(*window)) {
            std::fprintf(stderr, "busfare: the renderer could not start on %s\n", window->glDescription().c_str());
            return 1;
        }
        if (opt.debugDraw) world.GetSystem<engine::DebugDraw>().SetEnabled(true);
        // Made after the world, the sound card stops before the world and its clips go.
        std::string soundError;
        std::unique_ptr<engine::AudioDevice> sound = engine::AudioDevice::Open(soundError);
        if (sound) world.GetSystem<engine::AudioSystem>().SetPlayback(sound->playback());
        else std::fprintf(stderr, "busfare: no sound device (%s); playing on without sound\n", soundError.c_str());
        engine::Screen::SetFullScreenMode(engine::FullScreenMode::Windowed);
        ReportDrawableSize(*window);
        auto screenToken = engine::Screen::changed.Add([&window] { ApplyScreenRequest(*window); });

        RegisterScenes();
        // In a window the stand-in networks' ads wait for the player.
        engine::sdk::AdNetworkService::playerWatches = true;
        Scenes::BuildLaunchObjects();
        world.LoadSceneNow(opt.scene);
        if (!SceneBuilt(opt.scene)) {
            engine::Screen::changed.Remove(screenToken);
            return 2;
        }

        engine::Ref<Scenes::ShiftLog> shift = world.FindObjectOfType<Scenes::ShiftLog>();
        ControlLog controlLog;
        Pace pace = ChoosePace(*window);
        window->SetVsync(pace.vsync);
        Clock::time_point last = Clock::now();
        Clock::time_point deadline = last;
        bool quit = false;
        bool shotAsked = false;
        while (!quit) {
            if (opt.frames && frames >= *opt.frames) break;
            if (opt.seconds && engine::Time::unscaledTime >= *opt.seconds - 1e-9) break;

            SDL_Event e;
            while (SDL_PollEvent(&e)) {
                engine::FeedSdlEvent(e);
                if (e.type == SDL_QUIT) quit = true;
                else if (e.type == SDL_WINDOWEVENT) HandleWindowEvent(e.window, *window);
            }
            if (quit || engine::Application::quitRequested()) break;

            // The game asks for the cursor mode; the window keeps it while it has the focus.
            const bool wantLocked = engine::Cursor::locked() && engine::Application::isFocused();
            if ((SDL_GetRelativeMouseMode() == SDL_TRUE) != wantLocked) {
                SDL_SetRelativeMouseMode(wantLocked ? SDL_TRUE : SDL_FALSE);
                // Let go, the pointer shows where the captured one pointed: the middle of the
                // view, where the hand cursor of a serving view starts too.
                if (!wantLocked) {
                    int w = 0, h = 0;
                    SDL_GetWindowSize(window->handle(), &w, &h);
                    SDL_WarpMouseInWindow(window->handle(), w / 2, h / 2);
                }
            }
            // A move of the pointer the game asked for, from screen pixels to window units.
            if (const auto warp = engine::Cursor::TakeWarp(); warp && !wantLocked) {
                int w = 0, h = 0;
                SDL_GetWindowSize(window->handle(), &w, &h);
                const engine::Vector2Int drawable = window->drawableSize();
                const float sx = drawable.x > 0 ? static_cast<float>(w) / static_cast<float>(drawable.x) : 1.f;
                const float sy = drawable.y > 0 ? static_cast<float>(h) / static_cast<float>(drawable.y) : 1.f;
                SDL_WarpMouseInWindow(window->handle(), static_cast<int>(warp->x * sx),
                                      static_cast<int>((static_cast<float>(drawable.y) - 1.f - warp->y) * sy));
            }
            const int wantShown = engine::Cursor::visible() ? SDL_ENABLE : SDL_DISABLE;
            if (SDL_ShowCursor(SDL_QUERY) != wantShown) SDL_ShowCursor(wantShown);

            // The screenshot is of the last frame asked for.
            if (!opt.screenshot.empty() && opt.frames && frames == *opt.frames - 1) {
                renderer.RequestScreenshot(opt.screenshot);
                shotAsked = true;
            }

            const Clock::time_point now = Clock::now();
            float dt = std::chrono::duration<float>(now - last).count();
            last = now;
            if (frames == 0 || dt <= 0.f) dt = 1.f / static_cast<float>(pace.fps);
            world.Step(std::min(dt, 0.25f));
            ++frames;
            if (opt.logControls) {
                int w = 0, h = 0;
                SDL_GetWindowSize(window->handle(), &w, &h);
                controlLog.Frame({w, h}, window->drawableSize(), shift.get());
            }

            // Wait out the rest of the frame.
            Pace wanted = ChoosePace(*window);
            if (wanted.vsync != pace.vsync) window->SetVsync(wanted.vsync);
            pace = wanted;
            const auto period =
                std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / pace.cap()));
            deadline += period;
            const Clock::time_point after = Clock::now();
            if (deadline < after - period) deadline = after;  // fell behind: do not race to catch up
            if (deadline > after) std::this_thread::sleep_until(deadline);
        }

        // Without a frame count, or when the window closed first, the picture is of the world as it is now.
        if (!opt.screenshot.empty() && (!shotAsked || renderer.screenshotPending()))
            renderer.CaptureNow(opt.screenshot);

        engine::Application::NotifyQuit();
        engine::Prefs::Save();
        engine::BackgroundWriter::Drain();
        engine::Screen::changed.Remove(screenToken);
        exitCode = engine::Application::exitCode();
        std::printf("busfare: %ld frames, %.2f s run time, %.2f s game time, scene %d", frames,
                    engine::Time::unscaledTime, engine::Time::time, engine::SceneManager::GetActiveScene().buildIndex);
        if (shift)
            std::printf(", shift %s, %d stops reached, %d passengers carried", Scenes::ToString(shift->Result()),
                        shift->StopsReached(), shift->PassengersCarried());
        std::printf("\n");
    }
    return exitCode;
}

}  // namespace busfare
