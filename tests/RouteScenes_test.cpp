// Every route's day and night scene, played to its end headless with the scripted conductor.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/io/ScopedDataFolder.h"
#include "engine/core/Random.h"
#include "engine/physics/Physics.h"
#include "engine/render/Light.h"
#include "game/bus/BusStop.h"
#include "game/bus/BusUnit.h"
#include "game/bus/GameEndManager.h"
#include "game/bus/Route.h"
#include "game/bus/RouteController.h"
#include "game/frame/BuildIndices.h"
#include "game/frame/GameManager.h"
#include "game/passengers/PassengerAI.h"
#include "game/passengers/PassengersManager.h"
#include "game/scenes/GameContent.h"
#include "game/scenes/prefabs/ItemPrefabs.h"
#include "tests/support/HonestRiders.h"
#include "tests/support/RouteHarness.h"
#include "tests/support/ScriptedConductor.h"

namespace {

using Scenes::ShiftResult;
using testing_support::RouteHarness;

struct SceneCase {
    int index;
    const char* name;
    Routes::RouteType kind;
    bool night;
};

const SceneCase kScenes[] = {
    {Scenes::kSuburbsDayScene, "SuburbsDay", Routes::RouteType::Suburbs, false},
    {Scenes::kSuburbsNightScene, "SuburbsNight", Routes::RouteType::Suburbs, true},
    {Scenes::kCountrysideDayScene, "CountrysideDay", Routes::RouteType::Countryside, false},
    {Scenes::kCountrysideNightScene, "CountrysideNight", Routes::RouteType::Countryside, true},
    {Scenes::kBeachDayScene, "BeachDay", Routes::RouteType::Beach, false},
    {Scenes::kBeachNightScene, "BeachNight", Routes::RouteType::Beach, true},
    {Scenes::kSpaceDayScene, "SpaceDay", Routes::RouteType::Space, false},
    {Scenes::kSpaceNightScene, "SpaceNight", Routes::RouteType::Space, true},
};

struct EveryRouteScene : testing::TestWithParam<SceneCase> {
    engine::ScopedDataFolder data;
    engine::World world;
    EveryRouteScene() {
        Scenes::RegisterScenes();
        Scenes::RegisterPrefabs();
    }
    ~EveryRouteScene() override { GameEnd::GameEndManager::IsGameEnd = false; }
};

TEST_P(EveryRouteScene, PlaysItsShiftToTheEndAndIsWon) {
    const SceneCase& c = GetParam();
    RouteHarness h(world, c.index);
    ASSERT_TRUE(h.loaded());
    testing_support::MakeRidersHonestWhenAnInspectorBoards(h);
    testing_support::ScriptedConductor conductor(h);
    h.SetConductor(&conductor);
    auto route = h.driver()->route;
    ASSERT_TRUE(route);
    EXPECT_EQ(route->RouteType(), c.kind);
    EXPECT_EQ(c.night ? route->NightSceneId() : route->SceneId(), c.index) << "the route names its own scenes";
    EXPECT_EQ(h.bus()->isNight, c.night);
    // At night the bus drives with its lamps lit.
    int beams = 0;
    for (auto* light : h.bus()->gameObject().GetComponentsInChildren<engine::Light>())
        if (light->type == engine::LightType::Spot) ++beams;
    EXPECT_EQ(beams, c.night ? 1 : 0);

    EXPECT_EQ(h.RunShift(900.0), ShiftResult::Won);
    const auto& r = h.report();
    // Every stop in order, then the halt at the end of the route (the index wraps to the start);
    // after a won night the day report stops the bus the ordinary way once more.
    const std::size_t n = route->busStopsPercentages.size();
    ASSERT_EQ(r.stops.size(), n + (c.night ? 2 : 1));
    for (std::size_t i = 0; i < n; ++i) EXPECT_EQ(r.stops[i].current, static_cast<int>(i));
    EXPECT_EQ(r.stops[n].current, 0);
    EXPECT_EQ(r.wonEnds, 1);
    EXPECT_EQ(r.angryEnds, 0);
    // The stops' crowds reach the bus and ride.
    EXPECT_GT(r.passengersBoarded, 0);
    EXPECT_GT(conductor.served(), 0);
    ASSERT_NE(h.driver()->gameManager.get(), nullptr);
    EXPECT_EQ(h.driver()->gameManager->shift, Frame::shift::Night) << "a won day turns to night, a night stays";
}

// A stop's name is read from the road and from the bus standing at it: the sign's face (the
// side a world canvas is drawn the right way round on, against its forward) looks at the road.
TEST_P(EveryRouteScene, EveryStopsNameSignFacesTheRoad) {
    RouteHarness h(world, GetParam().index);
    ASSERT_TRUE(h.loaded());
    const auto stops = world.FindObjectsOfType<Bus::Stops::BusStop>();
    ASSERT_GE(stops.size(), 2u);
    for (Bus::Stops::BusStop* stop : stops) {
        engine::GameObject* sign = stop->nameSign.get();
        ASSERT_NE(sign, nullptr) << stop->name();
        // The stop's own forward points from the kerb to the road.
        const float facing = glm::dot(-sign->transform().forward(), stop->transform().forward());
        EXPECT_GT(facing, 0.9f) << stop->name() << " shows its name away from the road";
    }
}

INSTANTIATE_TEST_SUITE_P(Routes, EveryRouteScene, testing::ValuesIn(kScenes),
                         [](const testing::TestParamInfo<SceneCase>& info) { return std::string(info.param.name); });

// Every route's passengers may carry a valuable, drawn from that route's own tables.
TEST(RouteValuables, EveryRoutesCrowdCarriesValuables) {
    engine::ScopedDataFolder data;
    engine::World world;
    Scenes::RegisterScenes();
    Scenes::RegisterPrefabs();
    const auto& known = Scenes::ValuablePrefabNames();
    for (int scene : {Scenes::kSuburbsDayScene, Scenes::kCountrysideDayScene, Scenes::kBeachDayScene,
                      Scenes::kSpaceDayScene}) {
        SCOPED_TRACE(scene);
        engine::Random::InitState(5);
        world.LoadSceneNow(scene);
        world.StepFrames(1);
        auto* crowd = world.FindObjectOfType<Passengers::PassengersManager>();
        ASSERT_NE(crowd, nullptr);
        int carriers = 0;
        for (int i = 0; i < 120; ++i) {
            engine::GameObject* p = crowd->SpawnPassenger(engine::Vector3(0.f, -50.f, 0.f), nullptr, nullptr);
            ASSERT_NE(p, nullptr);
            auto* ai = p->GetComponent<Passengers::PassengerAI>();
            ASSERT_NE(ai, nullptr);
            if (const engine::Prefab& v = ai->ValuablePickupableItemPrefab(); v) {
                ++carriers;
                EXPECT_NE(std::find(known.begin(), known.end(), v.name), known.end()) << v.name;
            }
            world.DestroyImmediate(p);
        }
        EXPECT_GT(carriers, 3);
    }
    GameEnd::GameEndManager::IsGameEnd = false;
}

TEST(SpaceRouteGravity, LowOnTheSpaceRouteAndBackToNormalAfterIt) {
    engine::ScopedDataFolder data;
    engine::World world;
    Scenes::RegisterScenes();
    Scenes::RegisterPrefabs();
    const engine::Vector3 normal = engine::Physics::gravity();
    ASSERT_NEAR(normal.y, -9.81f, 1e-4f);
    for (int space : {Scenes::kSpaceDayScene, Scenes::kSpaceNightScene}) {
        SCOPED_TRACE(space);
        world.LoadSceneNow(space);
        world.StepFrames(2);
        EXPECT_NEAR(engine::Physics::gravity().y, -3.7f, 1e-4f);
        EXPECT_NEAR(engine::Physics::gravity().x, 0.f, 1e-6f);
        for (int next : {Scenes::kSuburbsDayScene, Scenes::kBeachNightScene, Scenes::kEndlessScene}) {
            world.LoadSceneNow(space);
            world.StepFrames(2);
            world.LoadSceneNow(next);
            world.StepFrames(2);
            EXPECT_NEAR(engine::Physics::gravity().y, -9.81f, 1e-4f) << "after scene " << next;
        }
    }
    GameEnd::GameEndManager::IsGameEnd = false;
}

}  // namespace
