/*
 * Tests the scene loader by registering small scene builders, starting a load and stepping the
 * world by hand. The cases follow the screens and the bar during a load, the reload of the active
 * scene, and the save made on leaving. Build counts and weak references tell whether a scene was
 * really built or destroyed. The fixture keeps the list of registered indices, so scenes must be
 * added through its Register.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/io/ScopedDataFolder.h"
#include "engine/ui/Slider.h"
#include "game/frame/AsyncLoader.h"
#include "game/frame/DataPersistanceManager.h"
#include "game/frame/IDataPersistance.h"

using namespace engine;
using Utils::AsyncLoader;

namespace {

constexpr int kMenuScene = 40;
constexpr int kTargetScene = 41;

// A save-aware counter of one statistic, as the lifetime statistics keep them.
struct SpillCounter : Component, DataPersistance::IDataPersistance {
    int spills = 0;
    void LoadData(const DataPersistance::GameData& data) override { data.TrackedStats.TryGetValue("SpillsCleaned", spills); }
    void SaveData(DataPersistance::GameData& data) override { data.TrackedStats["SpillsCleaned"] = spills; }
};

struct AsyncLoaderTest : testing::Test {
    // Declared before the world and so destroyed after it: the data folder is still in place while
    // the world is torn down.
    ScopedDataFolder folder;
    World world;
    int targetBuilds = 0;
    std::vector<int> registered;

    ~AsyncLoaderTest() override {
        // The builders capture the fixture or locals of a test, so they must not stay registered
        // once it is gone.
        for (int i : registered) SceneManager::Unregister(i);
    }
    void Register(int index, std::function<void()> builder) {
        SceneManager::Register(index, "Scene" + std::to_string(index), std::move(builder));
        registered.push_back(index);
    }

    struct Menu {
        AsyncLoader* loader;
        GameObject* loadingScreen;
        GameObject* menuScreen;
        Slider* slider;
    };
    // The loader of a menu, as the main menu or the pause menu holds one.
    Menu MakeMenu() {
        BuildScope scope;
        Menu m;
        m.loadingScreen = GameObject::Create("LoadingScreen");
        m.loadingScreen->SetActive(false);
        m.menuScreen = GameObject::Create("MenuScreen");
        m.slider = GameObject::Create("Bar", &m.loadingScreen->transform())->AddComponent<Slider>();
        m.loader = GameObject::Create("Loader")->AddComponent<AsyncLoader>();
        m.loader->loadingScreen = m.loadingScreen;
        m.loader->menuScreen = m.menuScreen;
        m.loader->loadingSlider = m.slider;
        return m;
    }
    void Step() { world.Step(1.f / 60.f); }
};

TEST_F(AsyncLoaderTest, ShowsTheLoadingScreenAndSetsTheBarInTheFrameOfTheCall) {
    Register(kTargetScene, [this] { ++targetBuilds; });
    Menu m = MakeMenu();
    // A value other than 0 beforehand, so the 0 expected below can only come from the loader
    // writing to the bar.
    m.slider->SetValue(0.7f);
    m.loader->LoadScene(kTargetScene);
    EXPECT_TRUE(m.loadingScreen->activeSelf());
    EXPECT_FALSE(m.menuScreen->activeSelf());
    // The coroutine runs up to its first wait inside LoadScene, which is why the bar is already
    // set here.
    EXPECT_EQ(m.slider->value(), 0.f);  // progress 0, set before any frame ran
    EXPECT_EQ(targetBuilds, 0);         // the load goes on in the background
}

TEST_F(AsyncLoaderTest, TheBarShowsProgressOverTheReadyPointClampedToFull) {
    Register(kTargetScene, [this] { ++targetBuilds; });
    world.loadFramesForAsync = 2;  // progress 0.45, then 0.9, then the scene takes over
    Menu m = MakeMenu();
    m.slider->SetMaxValue(2.f);  // a bar with room above 1 shows that the loader itself clamps
    std::vector<float> shown;
    m.slider->onValueChanged.Add([&shown](float v) { shown.push_back(v); });
    // The scene change destroys the loader, so a weak reference is held; the last check reads it
    // after the object is gone.
    Ref<AsyncLoader> loader = m.loader;
    loader->LoadScene(kTargetScene);
    Step();
    ASSERT_FLOAT_EQ(loader->operation()->progress, 0.45f);
    Step();
    ASSERT_FALSE(shown.empty());
    // The bar trails the load by a step: it was set from 0.45, giving 0.45 / 0.9 = 0.5, before the
    // progress moved on to 0.9.
    EXPECT_NEAR(shown.back(), 0.5f, 1e-6f);
    ASSERT_FLOAT_EQ(loader->operation()->progress, 0.9f);
    // Above the ready point (a longer activation): still a full bar, never more.
    loader->operation()->progress = 0.97f;
    // 0.97 / 0.9 is about 1.08, which this slider would accept with its maximum of 2, so a shown 1
    // proves the loader's own clamp.
    Step();
    EXPECT_EQ(shown.back(), 1.f);
    EXPECT_EQ(targetBuilds, 1);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, kTargetScene);
    EXPECT_FALSE(loader);  // gone with the scene it belonged to
}

TEST_F(AsyncLoaderTest, LoadingTheActiveScenesOwnIndexReloadsIt) {
    // Runs once for the first load and again for the reload, hence the two builds expected. Each
    // run makes a new menu, so the reloaded scene has a loader too.
    Register(kMenuScene, [this] {
        ++targetBuilds;
        GameObject::Create("Level");
        MakeMenu();
    });
    world.LoadSceneNow(kMenuScene);
    // Tied to this one object: it turns empty when the first level is destroyed, although the
    // reload creates another of the same name.
    Ref<GameObject> firstLevel = world.Find("Level");
    ASSERT_TRUE(firstLevel);
    FindObjectOfType<AsyncLoader>()->LoadScene(SceneManager::GetActiveScene().buildIndex);
    world.StepFrames(6);
    EXPECT_EQ(targetBuilds, 2);
    EXPECT_FALSE(firstLevel);
    EXPECT_NE(world.Find("Level"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, kMenuScene);
}

TEST_F(AsyncLoaderTest, WhatTheSceneCountedSinceItsLastSaveReachesTheNextScene) {
    // One socket is shared by the save services of both scenes and by the loader; through it the
    // loader finds the service to save with.
    auto saveSocket = Assets::Shared<DataPersistance::DataPersistanceManagerSocket>();
    auto buildScene = [saveSocket] {
        BuildScope scope;
        auto* save = GameObject::Create("Save")->AddComponent<DataPersistance::DataPersistanceManager>();
        save->dataPersistanceManagerSocket = saveSocket;
        save->fileName = "progress.save";
        GameObject::Create("Stats")->AddComponent<SpillCounter>();
    };
    // Captures locals by reference, so this scene may only be built while the test body is
    // running.
    Register(kMenuScene, [&] {
        buildScene();
        MakeMenu().loader->dataPersistanceManagerSocket = saveSocket;
    });
    Register(kTargetScene, buildScene);
    world.LoadSceneNow(kMenuScene);
    Step();  // the save service hands out the (new) record
    // Changed in memory only, and the test asks for no save itself. The 3 has to travel through
    // the save in LoadScene, then through LoadData of the counter in the next scene.
    FindObjectOfType<SpillCounter>()->spills = 3;  // cleaned after the last save
    FindObjectOfType<AsyncLoader>()->LoadScene(kTargetScene);
    world.StepFrames(6);
    ASSERT_EQ(SceneManager::GetActiveScene().buildIndex, kTargetScene);
    EXPECT_EQ(FindObjectOfType<SpillCounter>()->spills, 3);
}

TEST_F(AsyncLoaderTest, WithoutASaveServiceTheLoadGoesOn) {
    Register(kTargetScene, [this] { ++targetBuilds; });
    Menu m = MakeMenu();
    // The loader gets a socket, but this test creates no save service to register in it, so the
    // save step is skipped.
    m.loader->dataPersistanceManagerSocket = Assets::Shared<DataPersistance::DataPersistanceManagerSocket>();
    LogCapture log;
    m.loader->LoadScene(kTargetScene);
    world.StepFrames(6);
    EXPECT_EQ(targetBuilds, 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

}  // namespace
