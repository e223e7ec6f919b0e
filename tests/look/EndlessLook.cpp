// A look at the endless scene's end in a window (not a test: run it under a display and view the
// shot): a run lost to the angry crowd a few seconds in, its results and the run's numbers.
#include <cstdio>
#include <string>

#include "app/Options.h"
#include "engine/core/Engine.h"
#include "engine/scene/ObjectBuilder.h"
#include "game/frame/IGameEndManager.h"
#include "game/scenes/EndlessScene.h"
#include "game/scenes/GameContent.h"

namespace {

using namespace engine;

// A few seconds in, the crowd has had enough.
struct Stage : Component {
    bool done = false;
    void Update() override {
        if (done || Time::time < 3.0) return;
        done = true;
        if (auto* end = Assets::Shared<GameEnd::GameEndManagerSocket>()->Instance.get()) end->EndGameAngry(false, false);
    }
};

}  // namespace

int main(int argc, char** argv) {
    busfare::Options opt;
    std::string error;
    if (!busfare::ParseOptions(argc, argv, opt, error)) {
        std::fprintf(stderr, "endless_look: %s\n", error.c_str());
        return 2;
    }
    SceneManager::Register(92, "EndlessRunEnd", [] {
        Scenes::BuildEndlessScene(Scenes::kEndlessLayout);
        BuildScope scope;
        Make("Stage").Add<Stage>();
    });
    return busfare::Run(opt);
}
