// The game's sound service over a run: made by the boot step, kept across scene loads, reached
// by the game's calls, and the bus radio switching the run's music.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/io/ScopedDataFolder.h"
#include "engine/platform/Application.h"
#include "game/bus/GameEndManager.h"
#include "game/bus/Radio.h"
#include "game/frame/BuildIndices.h"
#include "game/frame/PauseMenu.h"
#include "game/frame/SoundController.h"
#include "game/scenes/GameContent.h"
#include "game/scenes/LaunchObjects.h"

namespace {

struct SoundService : testing::Test {
    engine::ScopedDataFolder data;
    // Held by pointer so that the destructor can end the world at a chosen moment, while the data
    // folder still exists.
    std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
    SoundService() {
        Scenes::RegisterScenes();
        Scenes::RegisterPrefabs();
    }
    ~SoundService() override {
        // The world goes before the globals are reset, so whatever its teardown does to them
        // cannot carry over into the next test.
        world.reset();
        GameEnd::GameEndManager::IsGameEnd = false;
        Menus::PauseMenu::IsPaused = false;
        engine::Time::timeScale = 1.f;
        engine::Application::Reset();
    }
    // Counts the recorded plays of a clip on a named source, leaving out those at zero volume.
    // Each match adds one, as the whole condition is a bool.
    static int PlayedOn(const char* clip, const char* source) {
        int n = 0;
        for (const auto& r : engine::AudioSystem::Of().record()) n += r.clip == clip && r.source == source && r.volume > 0.f;
        return n;
    }
};

TEST_F(SoundService, IsMadeAtBootKeptAcrossScenesAndReachedByTheGamesCalls) {
    const Scenes::LaunchObjects made = Scenes::BuildLaunchObjects();
    ASSERT_TRUE(made.sound);
    EXPECT_EQ(Utils::soundController::Instance, made.sound);
    // Each slot holds a pointer to a member, so the loop checks every listed clip field without
    // naming it here.
    for (const auto& slot : Utils::soundController::ClipSlots())
        EXPECT_TRUE((*made.sound).*(slot.clip)) << slot.name << " is filled from the clip list";
    ASSERT_TRUE(made.sound->sfx && made.sound->backGround);
    EXPECT_EQ(made.sound->sfx->outputAudioMixerGroup, Utils::soundController::EffectsGroup());
    EXPECT_EQ(made.sound->backGround->outputAudioMixerGroup, Utils::soundController::MusicGroup());

    world->LoadSceneNow(Scenes::kMainMenuScene);
    // This second in the menu gives the music a position to keep: after the next load a restarted
    // track would be only three frames in, far below the 0.9 checked.
    world->StepSeconds(1.f);
    EXPECT_TRUE(made.sound->backGround->IsPlayingClip("bgMusic")) << "the music plays from the start";
    world->LoadSceneNow(Scenes::kSuburbsDayScene);
    world->StepFrames(3);
    ASSERT_EQ(Utils::soundController::Instance, made.sound);
    EXPECT_GT(made.sound->backGround->time(), 0.9f) << "a scene load does not restart the music";

    // A call of the game's reaches the service: the pause menu's click sounds on the effects source.
    auto* pause = engine::FindObjectOfType<Menus::PauseMenu>();
    ASSERT_NE(pause, nullptr);
    pause->PauseGame(true);
    pause->ResumeGame();
    // Pausing and resuming together must leave exactly one audible click.
    EXPECT_EQ(PlayedOn("clickButton", "SFX"), 1);

    world->LoadSceneNow(Scenes::kMainMenuScene);
    // Runs the boot step again while the first service is alive. It must not leave a second
    // service or take over the instance.
    Scenes::BuildLaunchObjects();
    world->StepFrames(2);
    EXPECT_EQ(engine::FindObjectsOfType<Utils::soundController>(true).size(), 1u);
    EXPECT_EQ(Utils::soundController::Instance, made.sound);
}

TEST_F(SoundService, TheBusRadioSwitchesTheMusicAndLeavingTheBusLetsItPlayOn) {
    const Scenes::LaunchObjects made = Scenes::BuildLaunchObjects();
    world->LoadSceneNow(Scenes::kSuburbsDayScene);
    world->StepFrames(3);
    auto* radio = engine::FindObjectOfType<Bus::Radio::Radio>();
    ASSERT_NE(radio, nullptr);
    // The reference stays usable after the scene change below, because the sound service outlives
    // scene loads.
    engine::AudioSource& music = *made.sound->backGround;
    ASSERT_TRUE(radio->IsPlaying());
    EXPECT_TRUE(music.isPlaying());

    // Interact works as a toggle: this call turns the radio off and the next one turns it on
    // again.
    radio->Interact(nullptr);
    EXPECT_FALSE(radio->IsPlaying());
    EXPECT_TRUE(music.isPaused());
    // The position is taken after the pause, so any drift over the next second shows.
    const float heldAt = music.time();
    world->StepSeconds(1.f);
    EXPECT_FLOAT_EQ(music.time(), heldAt) << "the music holds while the radio is off";
    radio->Interact(nullptr);
    EXPECT_TRUE(music.isPlaying());

    // The radio is switched off before leaving, so the music is paused at that moment and can only
    // be playing afterwards if leaving the bus resumed it.
    radio->Interact(nullptr);
    world->LoadSceneNow(Scenes::kMainMenuScene);
    world->StepFrames(2);
    EXPECT_TRUE(music.isPlaying()) << "off the bus the music goes on";
}

}  // namespace
