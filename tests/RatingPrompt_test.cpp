// The rating prompt after a won day shift of a route scene, played through the platform's input:
// it opens a second after the win while the player has not rated the game, the player picks
// stars and submits at their drawn places, and a later won day shift never brings it again.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/io/Prefs.h"
#include "engine/io/ScopedDataFolder.h"
#include "engine/platform/Application.h"
#include "engine/platform/Cursor.h"
#include "engine/platform/Screen.h"
#include "engine/sdk/ReviewService.h"
#include "engine/sdk/SdkNotice.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/bus/GameEndManager.h"
#include "game/frame/BuildIndices.h"
#include "game/frame/PauseMenu.h"
#include "game/player/UIManager.h"
#include "game/scenes/GameContent.h"
#include "game/scenes/LaunchObjects.h"
#include "game/services/RatePanel.h"
#include "tests/support/HonestRiders.h"
#include "tests/support/InputPlayer.h"
#include "tests/support/RouteHarness.h"
#include "tests/support/ScriptedConductor.h"

namespace {

using testing_support::InputPlayer;
using testing_support::PlayDevice;
using testing_support::RouteHarness;
using testing_support::ScriptedConductor;

struct RatingPrompt : testing::Test {
    engine::ScopedDataFolder data;
    engine::World world;
    RatingPrompt() {
        Scenes::RegisterScenes();
        Scenes::RegisterPrefabs();
        engine::Screen::ReportSize(1280, 720);
        engine::Prefs::SetInt("TotalMoney", 300);  // change to count out
        Scenes::BuildLaunchObjects();
    }
    ~RatingPrompt() override {
        engine::Screen::Reset();
        engine::Cursor::Reset();
        GameEnd::GameEndManager::IsGameEnd = false;
        Menus::PauseMenu::IsPaused = false;
        engine::Time::timeScale = 1.f;
        engine::Application::Reset();
    }
    static Services::ratePanel* Prompt() {
        auto* hud = Player::UIManager::instance.get();
        return hud && hud->ratePanel ? hud->ratePanel->GetComponent<Services::ratePanel>() : nullptr;
    }
    static bool Shown(const Services::ratePanel* p) { return p && p->gameObject().activeInHierarchy(); }
    static void Prepare(RouteHarness& h) {
        // The inspectors find everyone paid, so the shift is the conductor's to win.
        testing_support::MakeRidersHonestWhenAnInspectorBoards(h);
        testing_support::KeepTheCrowdFromEndingTheShift(h);
    }
};

TEST_F(RatingPrompt, AWonDayShiftBringsItUntilThePlayerRatesAndNeverAfter) {
    ASSERT_EQ(engine::Prefs::GetInt("hasRate", 0), 0);
    {
        RouteHarness h(world, Scenes::kSuburbsDayScene);
        ASSERT_TRUE(h.loaded());
        Prepare(h);
        InputPlayer input(PlayDevice::KeyboardMouse);
        ScriptedConductor conductor(h, input);
        h.SetConductor(&conductor);
        Services::ratePanel* prompt = Prompt();
        ASSERT_NE(prompt, nullptr) << "the HUD holds the prompt";

        bool shownDuringTheShift = false;
        ASSERT_TRUE(h.RunUntil(
            [&] {
                shownDuringTheShift |= Shown(prompt);
                return h.report().result != Scenes::ShiftResult::Going;
            },
            500.0));
        ASSERT_EQ(h.report().result, Scenes::ShiftResult::Won);
        EXPECT_FALSE(shownDuringTheShift);
        h.SetConductor(nullptr);

        // A second of real time after the win.
        const double wonAt = engine::Time::unscaledTime;
        ASSERT_TRUE(h.RunUntil([&] { return Shown(prompt); }, 3.0));
        EXPECT_NEAR(engine::Time::unscaledTime - wonAt, 1.0, 0.05);
        ASSERT_EQ(prompt->buttons.size(), 5u);

        // The player taps the fourth star: the first four light up, the fifth does not, and the
        // submit button shows at once.
        input.Click(prompt->buttons[3]->gameObject());
        ASSERT_TRUE(h.RunUntil([&] { return !input.busy(); }, 3.0));
        for (std::size_t i = 0; i < 5; ++i)
            EXPECT_EQ(prompt->buttons[i]->GetComponent<engine::Image>()->sprite,
                      i <= 3 ? prompt->selectedSprite : prompt->disabledSprite)
                << "star " << i + 1;
        engine::GameObject* submit = prompt->submitButton.get();
        ASSERT_TRUE(submit && submit->activeInHierarchy());
        EXPECT_LT(engine::Time::unscaledTime - wonAt, 1.0 + 3.0) << "before the 3 s that would show it anyway";

        input.Click(*submit);
        ASSERT_TRUE(h.RunUntil([&] { return !input.busy(); }, 3.0));
        EXPECT_EQ(engine::Prefs::GetInt("hasRate", 0), 1);
        EXPECT_FALSE(Shown(prompt));

        // The store's review sheet (the stand-in's notice) answers; no store page is opened.
        auto& review = engine::sdk::ReviewService::Get();
        for (int i = 0; i < 4; ++i) {
            review.WaitIdle();
            h.StepFrames(1);
        }
        EXPECT_EQ(review.launches(), 1);
        EXPECT_TRUE(review.storeLinks().empty());
        auto* notice = engine::FindObjectOfType<engine::sdk::SdkNotice>();
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(notice->titleLabel->text(), "Thanks for your review!");
    }

    // The next day on the same route: won again, and the prompt stays away.
    RouteHarness h(world, Scenes::kSuburbsDayScene);
    ASSERT_TRUE(h.loaded());
    Prepare(h);
    ScriptedConductor conductor(h);
    h.SetConductor(&conductor);
    Services::ratePanel* prompt = Prompt();
    ASSERT_NE(prompt, nullptr);
    bool shown = false;
    ASSERT_TRUE(h.RunUntil(
        [&] {
            shown |= Shown(prompt);
            return h.report().result != Scenes::ShiftResult::Going;
        },
        500.0));
    ASSERT_EQ(h.report().result, Scenes::ShiftResult::Won);
    h.SetConductor(nullptr);
    const double wonAt = engine::Time::unscaledTime;
    h.RunUntil(
        [&] {
            shown |= Shown(prompt);
            return false;
        },
        3.0);
    EXPECT_GE(engine::Time::unscaledTime - wonAt, 3.0 - 0.05);
    EXPECT_FALSE(shown);
    EXPECT_EQ(engine::sdk::ReviewService::Get().launches(), 1);
}

}  // namespace
