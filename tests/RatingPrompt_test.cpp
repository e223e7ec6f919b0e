// The rating prompt over the change-shift panel after a won day shift of a route scene: it opens
// while the player has not rated the game, and never again once the player has.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/io/Prefs.h"
#include "engine/io/ScopedDataFolder.h"
#include "engine/platform/Application.h"
#include "engine/scene/UiBuilder.h"
#include "engine/sdk/ReviewService.h"
#include "engine/ui/Button.h"
#include "game/bus/GameEndManager.h"
#include "game/frame/GameManager.h"
#include "game/frame/PauseMenu.h"
#include "game/player/UIManager.h"
#include "game/frame/BuildIndices.h"
#include "game/scenes/GameContent.h"
#include "game/scenes/LaunchObjects.h"
#include "game/services/RatePanel.h"

namespace {

struct RatingPrompt : testing::Test {
    engine::ScopedDataFolder data;
    engine::World world;
    GameEnd::GameEndManager* end = nullptr;
    Frame::GameManager* gm = nullptr;
    Services::ratePanel* panel = nullptr;
    engine::Button* changeShift = nullptr;
    engine::Button* closeShift = nullptr;

    RatingPrompt() {
        Scenes::RegisterScenes();
        Scenes::RegisterPrefabs();
        Scenes::BuildLaunchObjects();
        world.LoadSceneNow(Scenes::kSuburbsDayScene);
        world.StepFrames(2);
        end = engine::FindObjectOfType<GameEnd::GameEndManager>();
        gm = Frame::GameManager::instance.get();
        auto* hud = Player::UIManager::instance.get();
        if (hud && hud->ratePanel) panel = hud->ratePanel->GetComponent<Services::ratePanel>();
        // The change-shift panel's two buttons, handed to the prompt as the scene would.
        changeShift = engine::MakeUi("ChangeShiftButton", hud ? &hud->transform() : nullptr).AddButton();
        closeShift = engine::MakeUi("CloseShiftButton", hud ? &hud->transform() : nullptr).AddButton();
        if (panel) {
            panel->changeShiftButton = changeShift;
            panel->closeShiftButton = closeShift;
        }
    }
    ~RatingPrompt() override {
        GameEnd::GameEndManager::IsGameEnd = false;
        Menus::PauseMenu::IsPaused = false;
        engine::Application::Reset();
    }
    bool PromptShown() const { return panel->gameObject().activeInHierarchy(); }
    void WinTheDayShift() {
        gm->shift = Frame::shift::Day;
        end->EndGame(true, false);
    }
};

TEST_F(RatingPrompt, OpensASecondAfterAWonDayShiftUntilThePlayerRatesAndNeverAfter) {
    ASSERT_NE(end, nullptr);
    ASSERT_NE(gm, nullptr);
    ASSERT_NE(panel, nullptr) << "the HUD holds the prompt";
    ASSERT_EQ(engine::Prefs::GetInt("hasRate", 0), 0);
    EXPECT_FALSE(PromptShown());

    WinTheDayShift();
    EXPECT_FALSE(changeShift->interactable()) << "the change-shift panel is held at once";
    EXPECT_FALSE(closeShift->interactable());
    world.StepSeconds(0.9f);
    EXPECT_FALSE(PromptShown());
    world.StepSeconds(0.2f);
    ASSERT_TRUE(PromptShown());

    // The submit button shows within 3 s; the player submits with it.
    world.StepSeconds(3.1f);
    engine::GameObject* submit = panel->submitButton.get();
    ASSERT_TRUE(submit && submit->activeInHierarchy());
    submit->GetComponent<engine::Button>()->onClick.Raise();
    EXPECT_EQ(engine::Prefs::GetInt("hasRate", 0), 1);
    EXPECT_FALSE(PromptShown());
    EXPECT_TRUE(changeShift->interactable());
    EXPECT_TRUE(closeShift->interactable());
    for (int i = 0; i < 3; ++i) {
        engine::sdk::ReviewService::Get().WaitIdle();
        world.StepFrames(1);
    }
    world.StepSeconds(1.f);
    EXPECT_EQ(engine::sdk::ReviewService::Get().launches(), 1) << "the review flow was launched";

    // The next won day shift keeps the change-shift panel usable and opens no prompt.
    WinTheDayShift();
    EXPECT_TRUE(changeShift->interactable());
    world.StepSeconds(2.f);
    EXPECT_FALSE(PromptShown());
}

}  // namespace
