#include <cstdio>

#include "app/Options.h"
#include "engine/core/Engine.h"

namespace busfare {

// Until the game's scenes exist, scene 0 is empty.
static void RegisterScenes() {
    if (!engine::SceneManager::IsRegistered(0)) engine::SceneManager::Register(0, "Empty", [] {});
}

int Run(const Options& opt) {
    engine::World world;
    if (opt.seed) engine::Random::InitState(*opt.seed);
    RegisterScenes();
    world.LoadSceneNow(opt.scene);
    const float dt = 1.f / 60.f;
    long frames = 0;
    while (true) {
        if (opt.frames && frames >= *opt.frames) break;
        if (opt.seconds && engine::Time::unscaledTime >= *opt.seconds - 1e-9) break;
        if (!opt.frames && !opt.seconds && opt.headless) break;
        world.Step(dt);
        ++frames;
    }
    world.SendApplicationQuit();
    std::printf("busfare: %ld frames, %.2f s game time, scene %d\n", frames, engine::Time::time,
                engine::SceneManager::GetActiveScene().buildIndex);
    return 0;
}

}  // namespace busfare
