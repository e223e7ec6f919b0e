#include <cstdio>

#include "app/Options.h"
#include "engine/core/Engine.h"
#include "engine/io/BackgroundWriter.h"
#include "engine/io/DataPath.h"
#include "engine/io/Prefs.h"
#include "engine/platform/Application.h"
#include "engine/render/NullRenderer.h"
#include "game/scenes/GameContent.h"
#include "game/scenes/LaunchObjects.h"
#include "game/scenes/ShiftLog.h"

namespace busfare {

void RegisterScenes() {
    Scenes::RegisterScenes();
    Scenes::RegisterPrefabs();
}

bool SceneBuilt(int scene) {
    const std::string& error = engine::SceneManager::GetActiveScene().buildError;
    if (error.empty()) return true;
    std::fprintf(stderr, "busfare: scene %d could not be built: %s\n", scene, error.c_str());
    return false;
}

int Run(const Options& opt) {
    RegisterScenes();
    if (std::string error = SceneError(opt.scene); !error.empty()) {
        std::fprintf(stderr, "busfare: %s\n", error.c_str());
        return 2;
    }
    if (!opt.headless) return RunWindowed(opt);
    if (!opt.dataDir.empty()) engine::DataPath::Set(opt.dataDir);
    engine::World world;
    // Headless: nothing is drawn, so a screenshot is only reported.
    auto& renderer = world.GetSystem<engine::NullRenderer>();
    if (!opt.screenshot.empty()) renderer.RequestScreenshot(opt.screenshot);
    if (opt.seed) engine::Random::InitState(*opt.seed);
    Scenes::BuildLaunchObjects();
    world.LoadSceneNow(opt.scene);
    if (!SceneBuilt(opt.scene)) return 2;
    const float dt = 1.f / 60.f;
    long frames = 0;
    // A route scene's shift, when the scene has one; its run ends with the shift.
    engine::Ref<Scenes::ShiftLog> shift = world.FindObjectOfType<Scenes::ShiftLog>();
    // Without a limit the run lasts until the game asks to quit.
    while (!engine::Application::quitRequested()) {
        if (opt.frames && frames >= *opt.frames) break;
        // Run time, not game time: a sudden rule's announcement pauses the game until someone
        // closes it, and a headless run has no one to.
        if (opt.seconds && engine::Time::unscaledTime >= *opt.seconds - 1e-9) break;
        if (shift && shift->Result() != Scenes::ShiftResult::Going) break;
        world.Step(dt);
        ++frames;
    }
    engine::Application::NotifyQuit();
    // What the quit handlers saved, and the preferences, reach the disk before the process ends.
    engine::Prefs::Save();
    engine::BackgroundWriter::Drain();
    std::printf("busfare: %ld frames, %.2f s run time, %.2f s game time, scene %d", frames, engine::Time::unscaledTime,
                engine::Time::time, engine::SceneManager::GetActiveScene().buildIndex);
    if (shift)
        std::printf(", shift %s, %d stops reached, %d passengers carried", Scenes::ToString(shift->Result()),
                    shift->StopsReached(), shift->PassengersCarried());
    std::printf("\n");
    return engine::Application::exitCode();
}

}  // namespace busfare
