// The run-long services reached through their static instances (the ad facade and the sound
// service): a route scene plays without them, and calls them where they are.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/ScopedDataFolder.h"
#include "game/bus/BusUnit.h"
#include "game/bus/GameEndManager.h"
#include "game/frame/SoundController.h"
#include "game/frame/BuildIndices.h"
#include "game/scenes/GameContent.h"
#include "game/services/AdsManager.h"
#include "tests/support/RouteHarness.h"

namespace {

using testing_support::RouteHarness;

struct FacadesTest : testing::Test {
    engine::ScopedDataFolder data;
    engine::World world;
    FacadesTest() {
        Scenes::RegisterScenes();
        Scenes::RegisterPrefabs();
    }
    ~FacadesTest() override { GameEnd::GameEndManager::IsGameEnd = false; }

    // The scene's start and its first stop, up to the doors opening.
    void PlayToTheFirstStop(RouteHarness& h) {
        ASSERT_TRUE(h.loaded());
        ASSERT_TRUE(h.RunUntil([&] { return !h.report().stops.empty() && h.bus()->IsStopped(); }, 200.0));
        h.StepFrames(30);
    }
};

TEST_F(FacadesTest, AbsentInstancesAreSkipped) {
    ASSERT_FALSE(Services::AdsManager::instance);
    ASSERT_FALSE(Utils::soundController::Instance);
    engine::LogCapture log;
    RouteHarness h(world, Scenes::kSuburbsDayScene);
    PlayToTheFirstStop(h);
    std::string errors;
    for (const auto& e : log.entries())
        if (e.level == engine::LogLevel::Error) errors += e.message + "\n";
    EXPECT_TRUE(errors.empty()) << errors;
}

// The same start and stop with both services present: the banner is asked for and the doors
// sound, so the calls skipped above are real ones.
TEST_F(FacadesTest, PresentInstancesAreCalled) {
    Services::AdsManager* ads = nullptr;
    {
        engine::BuildScope scope;
        ads = engine::GameObject::Create("Ads")->AddComponent<Services::AdsManager>();
        auto* sound = engine::GameObject::Create("Sound")->AddComponent<Utils::soundController>();
        sound->sfx = engine::GameObject::Create("Sfx", &sound->transform())->AddComponent<engine::AudioSource>();
        for (const auto& slot : Utils::soundController::ClipSlots())
            (*sound).*(slot.clip) = engine::AudioClips::Get(slot.name);
    }
    ASSERT_EQ(Services::AdsManager::instance.get(), ads);
    engine::LogCapture log;
    RouteHarness h(world, Scenes::kSuburbsDayScene);
    PlayToTheFirstStop(h);
    EXPECT_TRUE(log.Contains("hide banner")) << "the shift's start asks for the banner";
    EXPECT_GE(engine::AudioSystem::Of().CountPlayed("openDoors"), 1) << "the stop's doors sound";
}

}  // namespace
