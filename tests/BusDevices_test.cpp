// The small devices of the Suburbs bus: wheels that turn only while it moves, the radio the
// conductor switches, the display of the next stop, and the route bar over the view.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/io/ScopedDataFolder.h"
#include "engine/render/Light.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "game/bus/BusUnit.h"
#include "game/bus/BusWheel.h"
#include "game/bus/GameEndManager.h"
#include "game/bus/Generator.h"
#include "game/bus/LightLever.h"
#include "game/bus/Radio.h"
#include "game/bus/Route.h"
#include "game/bus/RouteController.h"
#include "game/bus/Routebar.h"
#include "game/bus/StopsDisplay.h"
#include "game/frame/BuildIndices.h"
#include "game/scenes/GameContent.h"
#include "tests/support/RouteHarness.h"

namespace {

using testing_support::RouteHarness;

struct BusDevicesTest : testing::Test {
    engine::ScopedDataFolder data;
    engine::World world;
    // Scenes and prefabs are registered here so that they are known before a test's RouteHarness
    // loads a scene by its index.
    BusDevicesTest() {
        Scenes::RegisterScenes();
        Scenes::RegisterPrefabs();
    }
    // The flag is static and would otherwise carry over into the next test.
    ~BusDevicesTest() override { GameEnd::GameEndManager::IsGameEnd = false; }
};

TEST_F(BusDevicesTest, WheelsTurnOnlyWhileTheBusMoves) {
    RouteHarness h(world, Scenes::kSuburbsDayScene);
    ASSERT_TRUE(h.loaded());
    const auto wheels = world.FindObjectsOfType<Bus::Wheels::BusWheel>();
    ASSERT_EQ(wheels.size(), 4u);
    engine::Transform& wheel = wheels[0]->transform();
    ASSERT_TRUE(h.RunUntil([&] { return !h.report().departures.empty(); }, 10.0));
    const engine::Quaternion before = wheel.localRotation();
    h.StepFrames(10);
    // A quaternion and its negative are the same rotation, hence the absolute value. A dot product
    // of 1 means no turn, and 0.9999 is a turn of about 1.6 degrees.
    EXPECT_LT(std::abs(glm::dot(before, wheel.localRotation())), 0.9999f) << "turns while moving";
    // A reported stop alone is not enough: the bus must also be standing when the reference
    // rotation is taken.
    ASSERT_TRUE(h.RunUntil([&] { return !h.report().stops.empty() && h.bus()->IsStopped(); }, 200.0));
    const engine::Quaternion standing = wheel.localRotation();
    h.StepFrames(30);
    EXPECT_FLOAT_EQ(std::abs(glm::dot(standing, wheel.localRotation())), 1.f) << "still while standing";
}

TEST_F(BusDevicesTest, DisplayShowsTheNextStopAndTheRadioToggles) {
    RouteHarness h(world, Scenes::kSuburbsDayScene);
    ASSERT_TRUE(h.loaded());
    auto* display = world.FindObjectOfType<Bus::Stops::StopsDisplay>();
    auto* radio = world.FindObjectOfType<Bus::Radio::Radio>();
    ASSERT_NE(display, nullptr);
    ASSERT_NE(radio, nullptr);
    ASSERT_TRUE(h.RunUntil([&] { return !h.report().stops.empty(); }, 200.0));
    // The last reported stop carries the name of the one after it, which both the display's own
    // state and its visible label must match.
    EXPECT_EQ(display->ShownName(), h.report().stops.back().nextName);
    EXPECT_EQ(display->nameLabel->text(), h.report().stops.back().nextName);
    // The starting state is read and not assumed, so the test holds whether the radio begins on or
    // off. Two presses must bring it back.
    const bool playing = radio->IsPlaying();
    radio->Interact(nullptr);
    EXPECT_NE(radio->IsPlaying(), playing);
    radio->Interact(nullptr);
    EXPECT_EQ(radio->IsPlaying(), playing);
}

TEST_F(BusDevicesTest, RouteBarFollowsTheBus) {
    RouteHarness h(world, Scenes::kSuburbsDayScene);
    ASSERT_TRUE(h.loaded());
    auto* bar = world.FindObjectOfType<Routes::Routebar>();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(h.driver()->routebar.get(), bar);
    h.StepFrames(1);
    const std::size_t stops = h.driver()->route->busStopsPercentages.size();
    EXPECT_EQ(bar->Icons().size(), stops) << "one entry per stop, the first empty";
    // After two stops the bus is well under way but not at its end, so the slider must lie
    // strictly between 0 and 1.
    ASSERT_TRUE(h.RunUntil([&] { return h.report().stops.size() >= 2; }, 300.0));
    const float shown = bar->routeSlider->value();
    EXPECT_GT(shown, 0.f);
    EXPECT_LT(shown, 1.f);
    // The bar shows the driver's smoothed progress less a fixed 0.015: a smoothed value of 0.4 is
    // shown as 0.385.
    EXPECT_NEAR(shown, h.driver()->SliderSmoothValue() - 0.015f, 1e-4f);
}

// The night bus lights its saloon from its levers; the day bus hides levers and generator.
TEST_F(BusDevicesTest, NightBusSwitchesItsLampsOnDayBusHidesThem) {
    {
        // This harness lives only in the inner block, so it is gone before the day scene is loaded
        // into the same world.
        RouteHarness h(world, Scenes::kSuburbsNightScene);
        ASSERT_TRUE(h.loaded());
        h.StepFrames(2);
        const auto levers = world.FindObjectsOfType<Bus::Night::LightLever>();
        ASSERT_EQ(levers.size(), 4u);
        for (auto* lever : levers) {
            EXPECT_TRUE(lever->IsTurnedOn());
            // An assertion that stops the test, because the next line indexes the first light.
            ASSERT_EQ(lever->lights.size(), 1u);
            EXPECT_TRUE(lever->lights[0]->enabled());
        }
        auto* generator = world.FindObjectOfType<Bus::Night::Generator>();
        ASSERT_NE(generator, nullptr);
        h.StepFrames(60 * 3);
        // Any drop below the maximum passes; the rate of the drain is not checked.
        EXPECT_LT(generator->CurrentEnergy(), generator->maxEnergy) << "the lamps draw on it";
    }
    RouteHarness h(world, Scenes::kSuburbsDayScene);
    ASSERT_TRUE(h.loaded());
    h.StepFrames(2);
    // Hidden means here that the lookups find no lever and no generator at all.
    EXPECT_TRUE(world.FindObjectsOfType<Bus::Night::LightLever>().empty());
    EXPECT_EQ(world.FindObjectOfType<Bus::Night::Generator>(), nullptr);
}

}  // namespace
