#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "game/frame/PauseMenu.h"

using Menus::PauseMenu;

namespace {

struct SaveCounter : engine::Component, DataPersistance::IDataPersistanceManager {
    int saves = 0;
    void NewGame() override {}
    void LoadGame() override {}
    void SaveGame() override { ++saves; }
};

struct PauseMenuTest : testing::Test {
    engine::World world;
    PauseMenu* menu = nullptr;
    SaveCounter* saver = nullptr;

    PauseMenuTest() {
        auto socket = engine::Assets::Shared<DataPersistance::DataPersistanceManagerSocket>();
        saver = engine::GameObject::Create("Save")->AddComponent<SaveCounter>();
        // The cast selects the interface base, since SaveCounter is also a Component.
        socket->Instance = static_cast<DataPersistance::IDataPersistanceManager*>(saver);
        menu = engine::GameObject::Create("Pause")->AddComponent<PauseMenu>();
        menu->dataPersistanceManagerSocket = socket;
        menu->pausePanel = engine::GameObject::Create("Panel");
        // Hidden at the start, so that a visible panel later shows the work of PauseGame.
        menu->pausePanel->SetActive(false);
    }
};

TEST_F(PauseMenuTest, PausingWithThePanelSavesTheSilentPauseDoesNot) {
    menu->PauseGame(false);
    EXPECT_TRUE(PauseMenu::IsPaused);
    EXPECT_EQ(engine::Time::timeScale, 0.f);
    EXPECT_FALSE(menu->pausePanel->activeSelf());
    EXPECT_EQ(saver->saves, 0);
    menu->PauseGame(true);
    EXPECT_TRUE(menu->pausePanel->activeSelf());
    EXPECT_EQ(saver->saves, 1);
    menu->ResumeGame();
    EXPECT_FALSE(PauseMenu::IsPaused);
    EXPECT_EQ(engine::Time::timeScale, 1.f);
    EXPECT_FALSE(menu->pausePanel->activeSelf());
}

TEST_F(PauseMenuTest, LeavingTheSceneClearsTheFlag) {
    menu->PauseGame(false);
    engine::World::Current().DestroyImmediate(&menu->gameObject());
    EXPECT_FALSE(PauseMenu::IsPaused);
    // The time scale is global, so it is put back to 1 for whatever runs next.
    engine::Time::timeScale = 1.f;
}

}  // namespace
