// The sound a player hears, measured: SDL's disk driver writes the mixed stream to a file, which
// is read back. A button's click and the bus's engine loop in a route scene, at the options'
// levels, and the effects muted. No sound card is needed.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/io/ScopedDataFolder.h"
#include "engine/platform/Application.h"
#include "game/bus/BusSounds.h"
#include "game/bus/GameEndManager.h"
#include "game/frame/BuildIndices.h"
#include "game/frame/PauseMenu.h"
#include "game/frame/SoundController.h"
#include "game/scenes/GameContent.h"
#include "game/scenes/LaunchObjects.h"

namespace {

// What one stretch of output held.
struct Heard {
    double energy = 0;  // sum of squares over the stretch
    double rms = 0;     // over the samples that are not silent
    float peak = 0;
};

struct SoundOutput : testing::Test {
    engine::ScopedDataFolder data;
    std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
    std::filesystem::path file = data.path() / "mixed.raw";
    Utils::soundController* sound = nullptr;
    engine::AudioSource* engineLoop = nullptr;

    SoundOutput() {
        ::setenv("SDL_AUDIODRIVER", "disk", 1);
        ::setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
        Scenes::RegisterScenes();
        Scenes::RegisterPrefabs();
    }
    ~SoundOutput() override {
        world.reset();
        ::unsetenv("SDL_AUDIODRIVER");
        ::unsetenv("SDL_DISKAUDIOFILE");
        GameEnd::GameEndManager::IsGameEnd = false;
        Menus::PauseMenu::IsPaused = false;
        engine::Time::timeScale = 1.f;
        engine::Application::Reset();
    }

    // The run's sounds and a route scene, the music off so only what a test plays is heard.
    void SetUpRoute() {
        Scenes::BuildLaunchObjects();
        world->LoadSceneNow(Scenes::kSuburbsDayScene);
        world->StepFrames(3);
        sound = Utils::soundController::Instance.get();
        ASSERT_NE(sound, nullptr);
        sound->backGround->Stop();
        auto* bus = engine::FindObjectOfType<Bus::BusSounds>();
        ASSERT_NE(bus, nullptr);
        engineLoop = bus->rideSound.get();
        ASSERT_NE(engineLoop, nullptr);
        // The day stands still and every other source of the scene is muted: only the test's
        // sounds are heard.
        engine::Time::timeScale = 0.f;
        for (auto* s : engine::FindObjectsOfType<engine::AudioSource>()) {
            s->Stop();
            if (s != engineLoop && s != sound->sfx.get()) s->mute = true;
        }
    }

    // Plays `what` through the disk device while the game runs `seconds` in real time, and
    // reads what came out.
    template <class F>
    Heard Play(F&& what, double seconds) {
        std::filesystem::remove(file);
        Heard h;
        {
            std::string error;
            auto device = engine::AudioDevice::Open(error);
            EXPECT_TRUE(device) << error;
            if (!device) return h;
            EXPECT_EQ(device->driver(), "disk");
            auto& audio = engine::AudioSystem::Of();
            audio.SetPlayback(device->playback());
            // The device's thread is running before anything plays.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            what();
            const auto start = std::chrono::steady_clock::now();
            for (int frame = 1; std::chrono::steady_clock::now() - start < std::chrono::duration<double>(seconds);
                 ++frame) {
                world->Step(1.f / 60.f);
                std::this_thread::sleep_until(start + std::chrono::duration<double>(frame / 60.0));
            }
            for (auto* s : engine::FindObjectsOfType<engine::AudioSource>()) s->Stop();
            world->Step(1.f / 60.f);
            std::this_thread::sleep_for(std::chrono::milliseconds(60));
            audio.SetPlayback(nullptr);
        }
        std::ifstream in(file, std::ios::binary);
        std::vector<float> s;
        float v = 0;
        while (in.read(reinterpret_cast<char*>(&v), sizeof v)) s.push_back(v);
        EXPECT_GT(s.size(), 48000u * seconds) << "the driver wrote the stream";
        std::size_t loud = 0;
        double loudSum = 0;
        for (float x : s) {
            h.energy += static_cast<double>(x) * x;
            h.peak = std::max(h.peak, std::abs(x));
            if (std::abs(x) > 1e-4f) {
                ++loud;
                loudSum += static_cast<double>(x) * x;
            }
        }
        h.rms = loud ? std::sqrt(loudSum / static_cast<double>(loud)) : 0.0;
        return h;
    }
    static double Db(double ratio) { return 20.0 * std::log10(ratio); }
};

TEST_F(SoundOutput, AClickAndTheEngineLoopAreHeardAtTheOptionsLevelsAndMutedEffectsAreSilent) {
    SetUpRoute();
    if (HasFatalFailure()) return;
    auto mixer = Utils::soundController::Mixer();
    ASSERT_TRUE(mixer->SetFloat("masterVolume", engine::AudioMixer::LinearToDb(1.f)));

    const Heard click = Play([&] { sound->PlayClickButton(); }, 0.4);
    EXPECT_GT(click.peak, 0.01f) << "the click is heard";
    const Heard loop = Play([&] { engineLoop->Play(); }, 0.8);
    EXPECT_GT(loop.rms, 0.005) << "the engine is heard";

    // The options' master volume 0.5 is -6.02 dB.
    ASSERT_TRUE(mixer->SetFloat("masterVolume", engine::AudioMixer::LinearToDb(0.5f)));
    const Heard quietClick = Play([&] { sound->PlayClickButton(); }, 0.4);
    const Heard quietLoop = Play([&] { engineLoop->Play(); }, 0.8);
    EXPECT_NEAR(Db(std::sqrt(click.energy / quietClick.energy)), 6.02, 0.5) << "the click's whole energy";
    EXPECT_NEAR(Db(loop.rms / quietLoop.rms), 6.02, 0.5) << "the engine's level";

    // The sound toggle mutes the effects source: the click is not played at all.
    mixer->SetFloat("masterVolume", 0.f);
    sound->MuteSFX();
    const Heard muted = Play([&] { sound->PlayClickButton(); }, 0.3);
    EXPECT_EQ(muted.peak, 0.f);
    sound->ResumeSFX();
    // The effects slider at its lowest (-80 dB) silences the engine as it plays.
    mixer->SetFloat("sfxVolume", -80.f);
    const Heard lowest = Play([&] { engineLoop->Play(); }, 0.4);
    EXPECT_EQ(lowest.peak, 0.f);
    mixer->SetFloat("sfxVolume", 0.f);
    // A source muted while it plays goes quiet on the real output, and comes back unmuted.
    const Heard mutedLoop = Play(
        [&] {
            engineLoop->Play();
            engineLoop->mute = true;
        },
        0.4);
    EXPECT_EQ(mutedLoop.peak, 0.f);
    engineLoop->mute = false;
}

TEST_F(SoundOutput, WithoutASoundDeviceOpeningSaysWhy) {
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    std::string error;
    EXPECT_FALSE(engine::AudioDevice::Open(error));
    EXPECT_FALSE(error.empty());
}

TEST_F(SoundOutput, TheBackgroundMusicPlaysThroughTheMusicLevelAndItsToggle) {
    Scenes::BuildLaunchObjects();
    world->LoadSceneNow(Scenes::kMainMenuScene);
    sound = Utils::soundController::Instance.get();
    ASSERT_NE(sound, nullptr);
    auto mixer = Utils::soundController::Mixer();
    const Heard music = Play([] {}, 0.6);
    EXPECT_GT(music.rms, 0.005) << "the music plays from the start";
    mixer->SetFloat("musicVolume", engine::AudioMixer::LinearToDb(0.5f));
    const Heard half = Play([&] { sound->backGround->Play(); }, 0.6);
    EXPECT_NEAR(Db(music.rms / half.rms), 6.02, 1.0);
    sound->MuteMusic();
    const Heard off = Play([&] { sound->backGround->Play(); }, 0.3);
    EXPECT_EQ(off.peak, 0.f);
}

}  // namespace
