// Jolts of the road on the Suburbs day bus, as its route data switch them on: while the bus
// drives, a jolt knocks the riders standing aboard over and shakes the conductor's view.
#include <gtest/gtest.h>

#include <vector>

#include "engine/camera/VirtualCameraNoise.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/io/Prefs.h"
#include "engine/io/ScopedDataFolder.h"
#include "game/bus/BusUnit.h"
#include "game/bus/GameEndManager.h"
#include "game/frame/BalanceManager.h"
#include "game/passengers/Passenger.h"
#include "game/passengers/PassengerAI.h"
#include "game/passengers/PassengersManager.h"
#include "game/player/CameraController.h"
#include "game/frame/BuildIndices.h"
#include "game/scenes/GameContent.h"
#include "tests/support/HonestRiders.h"
#include "tests/support/RouteHarness.h"
#include "tests/support/TestSeed.h"

namespace {

using Passengers::Passenger;
using testing_support::RouteHarness;

struct RandomShake : testing::Test {
    engine::ScopedDataFolder data;
    engine::World world;
    RandomShake() {
        engine::Random::InitState(testing_support::SeedFromEnvironment().value_or(4u));
        Scenes::RegisterScenes();
        Scenes::RegisterPrefabs();
        // The player's setting that lets the view shake.
        engine::Prefs::SetInt("screenshake", 1);
    }
    ~RandomShake() override { GameEnd::GameEndManager::IsGameEnd = false; }
};

TEST_F(RandomShake, AJoltKnocksTheStandingRidersOverAndShakesTheView) {
    RouteHarness h(world, Scenes::kSuburbsDayScene);
    ASSERT_TRUE(h.loaded());
    ASSERT_TRUE(h.bus()->enableRandomShakes) << "the route's data switch the jolts on";
    // Only the jolt knocks riders over here.
    h.bus()->enableBreakableWindows = false;
    testing_support::KeepTheCrowdFromEndingTheShift(h);
    auto* crowd = world.FindObjectOfType<Passengers::PassengersManager>();
    auto* balance = world.FindObjectOfType<Balance::BalanceManager>();
    auto* view = world.FindObjectOfType<Player::CameraController>();
    h.StepFrames(2);
    ASSERT_TRUE(crowd && balance && view && view->Noise());
    // Every rider aboard goes down, so any standing one shows it.
    balance->busRandomShakePassengersPercentageHit = 1.f;

    std::vector<engine::Ref<Passenger>> standing;
    int jolts = 0;
    bool movingAtJolt = false;
    h.bus()->OnRandomShake.Add([&](const Player::CameraShakeEventArgs&) {
        ++jolts;
        movingAtJolt = !h.bus()->IsStopped();
        standing.clear();
        for (Passenger* p : crowd->PassengersInBusList())
            if (auto* ai = p->aiController.get(); ai && !ai->IsSitting() && !ai->IsFlying() && !p->CantBeHit())
                standing.emplace_back(p);
    });
    ASSERT_TRUE(h.RunUntil([&] { return jolts > 0 && !standing.empty(); }, 300.0)) << "no jolt with riders standing";
    EXPECT_TRUE(movingAtJolt) << "jolts come only while the bus drives";
    for (const auto& p : standing) {
        ASSERT_TRUE(p);
        EXPECT_TRUE(p->aiController->IsFlying()) << p->FullName() << " stayed on its feet";
    }
    const Player::CameraShakeEventArgs& jolt = h.bus()->busShakeCameraEventArgs;
    EXPECT_FLOAT_EQ(view->Noise()->amplitudeGain, jolt.Amplitude) << "the view shakes";
    h.RunUntil([] { return false; }, jolt.Duration + 0.1);
    EXPECT_FLOAT_EQ(view->Noise()->amplitudeGain, 0.f) << "and settles after the jolt";
}

}  // namespace
