// A lost shift saved by a rewarded ad from the real ad layer: the launch's mediation over the two
// stand-in networks, the lost-shift panel's Save It clicked where it is drawn, the reward handed
// to the game on the main thread, and the day scene played again with the kept day money. With no
// rewarded ad to be had, the same click grants nothing and the panel stays.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/io/Prefs.h"
#include "engine/io/ScopedDataFolder.h"
#include "engine/platform/Application.h"
#include "engine/platform/Cursor.h"
#include "engine/platform/Screen.h"
#include "engine/sdk/AdNetworkService.h"
#include "engine/sdk/NotificationService.h"
#include "engine/sdk/RemoteConfigService.h"
#include "game/bus/AssessmentManager.h"
#include "game/bus/GameEndManager.h"
#include "game/bus/RouteController.h"
#include "game/frame/BuildIndices.h"
#include "game/frame/GameManager.h"
#include "game/frame/PauseMenu.h"
#include "game/hub/GameEndMenu.h"
#include "game/scenes/GameContent.h"
#include "game/scenes/LaunchObjects.h"
#include "game/services/AdsControl.h"
#include "tests/support/InputPlayer.h"
#include "tests/support/RouteHarness.h"

namespace {

using engine::sdk::AdNetworkBehaviour;
using engine::sdk::FirstAdNetwork;
using engine::sdk::SecondAdNetwork;
using testing_support::InputPlayer;
using testing_support::PlayDevice;
using testing_support::RouteHarness;

// Keeps the process-wide state these tests touch from leaking: the networks' settings are saved on
// construction and put back in the destructor, along with the screen, cursor, pause, game-end and
// time-scale state.
struct AdRevive : testing::Test {
    // Declared before the world, so the folder is still there while the world is torn down.
    engine::ScopedDataFolder data;
    engine::World world;
    AdNetworkBehaviour firstWas = FirstAdNetwork::Get().behaviour();
    AdNetworkBehaviour secondWas = SecondAdNetwork::Get().behaviour();
    // Build indices of the scenes loaded, in order; this is how a test sees whether the day was
    // played again.
    std::vector<int> loads;

    AdRevive() {
        Scenes::RegisterScenes();
        Scenes::RegisterPrefabs();
        engine::Screen::ReportSize(1280, 720);
        engine::Prefs::SetInt("hasRate", 1);
        auto& remote = engine::sdk::RemoteConfigService::Get();
        // Only the latency is changed; the other settings are copied from the present behaviour
        // and set again unchanged.
        auto r = remote.behaviour();
        r.latencySeconds = 0.0;
        remote.SetBehaviour(r);
        engine::SceneManager::sceneLoaded().Add(this, &AdRevive::Loaded);
    }
    ~AdRevive() override {
        // The event is static and outlives the fixture, so the handler has to go before this
        // object does.
        engine::SceneManager::sceneLoaded().Remove(this, &AdRevive::Loaded);
        // Pending work is finished first, so that it still runs under the test's settings and not
        // under the restored ones.
        FirstAdNetwork::Get().WaitIdle();
        SecondAdNetwork::Get().WaitIdle();
        FirstAdNetwork::Get().SetBehaviour(firstWas);
        SecondAdNetwork::Get().SetBehaviour(secondWas);
        engine::Screen::Reset();
        engine::Cursor::Reset();
        GameEnd::GameEndManager::IsGameEnd = false;
        Menus::PauseMenu::IsPaused = false;
        engine::Time::timeScale = 1.f;
        engine::Application::Reset();
    }
    void Loaded(const engine::Scene& s) { loads.push_back(s.buildIndex); }

    // Both networks answer at once; `fill` 0 leaves every load unfilled.
    static void Networks(double fill) {
        for (engine::sdk::AdNetworkService* net :
             {static_cast<engine::sdk::AdNetworkService*>(&FirstAdNetwork::Get()),
              static_cast<engine::sdk::AdNetworkService*>(&SecondAdNetwork::Get())}) {
            AdNetworkBehaviour b = net->behaviour();
            b.latencySeconds = 0.0;
            b.fill = fill;
            net->SetBehaviour(b);
        }
    }
    // Waits for the background services. The tests call it inside their RunUntil conditions, so
    // answers are collected on each poll while the harness keeps the frames going.
    static void Drain() {
        engine::sdk::RemoteConfigService::Get().WaitIdle();
        engine::sdk::NotificationService::Get().WaitIdle();
        FirstAdNetwork::Get().WaitIdle();
        SecondAdNetwork::Get().WaitIdle();
    }
    static const engine::GameObject* SaveButton(const Menus::GameEndMenu* menu) {
        // The path is relative to the lost-shift panel; a panel without such a child gives null,
        // which the caller asserts on.
        engine::Transform* t = menu->CatchGameEndPanel->transform().Find("Card/SaveButton");
        return t ? &t->gameObject() : nullptr;
    }

    // Caught by an inspector in the day shift with 33 earned; Save It is clicked where it is drawn.
    void LoseAndClickSaveIt(RouteHarness& h, InputPlayer& input) {
        // A failed ASSERT in this helper returns from the helper alone; the calling test goes on
        // to its own checks.
        Frame::GameManager* gm = Frame::GameManager::instance.get();
        ASSERT_NE(gm, nullptr);
        // Set before the shift ends, so that this amount is what a saved day has to keep; the
        // first test finds it again as 33 in the stored DayMoney.
        gm->dayMoney = 33.f;
        h.driver()->gameEndManagerSocket->Instance->EndGame(false, true);
        if (auto* grading = world.FindObjectOfType<Routes::Assessment::AssessmentManager>())
            grading->resultsPanel->SetActive(false);
        auto* menu = world.FindObjectOfType<Menus::GameEndMenu>();
        ASSERT_NE(menu, nullptr);
        const engine::GameObject* save = SaveButton(menu);
        ASSERT_NE(save, nullptr);
        // The button must have a place on the screen, since the click goes to where it is drawn
        // and not to its handler.
        ASSERT_TRUE(InputPlayer::DrawnCentre(*save));
        // Forgets the scenes loaded so far, including the day itself, so that the tests judge only
        // loads that follow the click.
        loads.clear();
        input.Click(*save);
        ASSERT_TRUE(h.RunUntil([&] { Drain(); return !input.busy(); }, 5.0));
    }
};

TEST_F(AdRevive, ARewardedAdFromTheNetworksSavesALostDayShift) {
    // Set before the launch objects exist, so that the loads they request already meet this fill
    // and zero latency.
    Networks(1.0);
    const Scenes::LaunchObjects made = Scenes::BuildLaunchObjects();
    RouteHarness h(world, Scenes::kSuburbsDayScene);
    ASSERT_TRUE(h.loaded());
    InputPlayer input(PlayDevice::KeyboardMouse);
    h.SetInput(&input);
    // The click must not come before an ad is ready, or this test would turn into the one without
    // an ad; loading gets up to 20 s.
    ASSERT_TRUE(h.RunUntil([&] { Drain(); return made.ads->CheckRW(); }, 20.0)) << "a rewarded ad is loaded";

    LoseAndClickSaveIt(h, input);
    ASSERT_TRUE(h.RunUntil([&] { Drain(); return !loads.empty(); }, 5.0)) << "the reward reloads the day";
    // The first load after the click has to be the same day scene, not a menu or the next day.
    EXPECT_EQ(loads.front(), Scenes::kSuburbsDayScene);
    EXPECT_EQ(engine::Prefs::GetInt("SaveIt", 0), 1);
    EXPECT_EQ(engine::Prefs::GetInt("DayMoney", 0), 33);
}

TEST_F(AdRevive, WithNoRewardedAdSaveItGrantsNothing) {
    Networks(0.0);
    const Scenes::LaunchObjects made = Scenes::BuildLaunchObjects();
    RouteHarness h(world, Scenes::kSuburbsDayScene);
    ASSERT_TRUE(h.loaded());
    InputPlayer input(PlayDevice::KeyboardMouse);
    h.SetInput(&input);
    // The condition is never true, so the full 3 s pass and the launch objects have time to try,
    // and fail, to load an ad.
    h.RunUntil([&] { Drain(); return false; }, 3.0);
    ASSERT_FALSE(made.ads->CheckRW());

    LoseAndClickSaveIt(h, input);
    // Nothing is expected to happen, which only waiting can show: a scene load within these 2 s
    // would appear in loads.
    h.RunUntil([&] { Drain(); return false; }, 2.0);
    EXPECT_TRUE(loads.empty());
    // The default of 0 makes a key that was never written pass as well as a stored 0.
    EXPECT_EQ(engine::Prefs::GetInt("SaveIt", 0), 0);
    auto* menu = world.FindObjectOfType<Menus::GameEndMenu>();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->CatchGameEndPanel->activeInHierarchy()) << "the lost-shift panel stays";
}

}  // namespace
