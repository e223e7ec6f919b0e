// The start-shift banner of a route scene: opened by the route driver, closed by a tap.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/io/ScopedDataFolder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/bus/GameEndManager.h"
#include "game/frame/BuildIndices.h"
#include "game/player/StartShiftPanel.h"
#include "game/player/UIManager.h"
#include "game/scenes/GameContent.h"
#include "tests/support/RouteHarness.h"

namespace {

struct StartShiftBanner : testing::Test {
    engine::ScopedDataFolder data;
    engine::World world;
    StartShiftBanner() {
        Scenes::RegisterScenes();
        Scenes::RegisterPrefabs();
    }
    ~StartShiftBanner() override { GameEnd::GameEndManager::IsGameEnd = false; }
};

TEST_F(StartShiftBanner, OpensAtTheStartOfTheShiftAndClosesOnATap) {
    testing_support::RouteHarness h(world, Scenes::kSuburbsDayScene);
    h.StepFrames(2);
    auto* ui = Player::UIManager::instance.get();
    ASSERT_TRUE(ui);
    Player::StartShiftPanel* banner = ui->startShiftPanel.get();
    ASSERT_TRUE(banner);
    ASSERT_TRUE(banner->gameObject().activeSelf());
    EXPECT_EQ(banner->startShiftText->text(), "Day 1 - Morning");

    engine::Time::timeScale = 0.f;
    banner->GetComponent<engine::Button>()->onClick.Raise();
    EXPECT_FALSE(banner->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.f);
}

}  // namespace

namespace {

// Left alone, the banner goes after a few seconds of real time, also with the game's time
// standing still: it does not stay over the HUD for the rest of the shift.
TEST_F(StartShiftBanner, ClosesByItselfAfterAFewSeconds) {
    testing_support::RouteHarness h(world, Scenes::kSuburbsDayScene);
    h.StepFrames(2);
    Player::StartShiftPanel* banner = Player::UIManager::instance->startShiftPanel.get();
    ASSERT_TRUE(banner && banner->gameObject().activeSelf());
    h.StepFrames(60);
    EXPECT_TRUE(banner->gameObject().activeSelf()) << "shown long enough to be read";
    engine::Time::timeScale = 0.f;
    for (int i = 0; i < 6 * 60 && banner->gameObject().activeSelf(); ++i) h.Step();
    EXPECT_FALSE(banner->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 0.f) << "the clock stopped elsewhere stays stopped";
    engine::Time::timeScale = 1.f;
    // The next shift's banner shows and goes again.
    banner->Open();
    h.StepFrames(2);
    EXPECT_TRUE(banner->gameObject().activeSelf());
    for (int i = 0; i < 6 * 60 && banner->gameObject().activeSelf(); ++i) h.Step();
    EXPECT_FALSE(banner->gameObject().activeSelf());
}

}  // namespace
