// The Suburbs route scenes played headless through the route harness.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/geom/SplineContainer.h"
#include "engine/io/ScopedDataFolder.h"
#include "engine/nav/NavMesh.h"
#include "game/bus/BusDoor.h"
#include "game/bus/BusStop.h"
#include "game/bus/BusUnit.h"
#include "game/bus/GameEndManager.h"
#include "game/bus/Route.h"
#include "game/bus/RouteController.h"
#include "game/bus/Seat.h"
#include "game/frame/BuildIndices.h"
#include "game/frame/GameManager.h"
#include "game/frame/Layers.h"
#include "game/scenes/ContentCheck.h"
#include "game/scenes/GameContent.h"
#include "game/scenes/RouteScene.h"
#include "game/scenes/prefabs/BusPrefab.h"
#include "tests/support/FakePassengersManager.h"
#include "tests/support/HonestRiders.h"
#include "tests/support/RouteHarness.h"
#include "tests/support/ScriptedConductor.h"

namespace {

using Scenes::ShiftResult;
using testing_support::RouteHarness;

struct RouteSceneTest : testing::Test {
    engine::ScopedDataFolder data;
    engine::World world;
    RouteSceneTest() {
        Scenes::RegisterScenes();
        Scenes::RegisterPrefabs();
    }
    ~RouteSceneTest() override { GameEnd::GameEndManager::IsGameEnd = false; }

    // Checks one shift's record: every stop once in order, each with its doors and its wait, then
    // the halt at the end of the route, which counts once more (the indices wrap to the start).
    static void ExpectWholeRoute(const RouteHarness& h, const Routes::Route& route, float stopTime) {
        const auto& r = h.report();
        const std::size_t n = route.busStopsPercentages.size();
        ASSERT_EQ(r.stops.size(), n + 1);
        for (std::size_t i = 0; i < n; ++i) {
            SCOPED_TRACE("stop " + std::to_string(i));
            EXPECT_EQ(r.stops[i].current, static_cast<int>(i));
            EXPECT_EQ(r.stops[i].nextName, route.busStopsNames[(i + 1) % n]);
        }
        EXPECT_EQ(r.stops[n].current, 0);
        // Every stop opens all four doors (the last stop's inspector opens them again to leave).
        EXPECT_GE(r.doorsOpened, static_cast<int>(4 * n));
        EXPECT_GE(r.doorsClosed, static_cast<int>(4 * (n - 1)));
        // The first departure is the start; each stop is left, the ordinary ones after their wait.
        ASSERT_EQ(r.departures.size(), n + 1);
        // A seller's stop waits the seller service's stop time instead.
        const auto* sellers = engine::LiveInstance(h.driver()->shopkeeperManagerSocket);
        for (std::size_t i = 0; i + 1 < n; ++i) {
            SCOPED_TRACE("stop " + std::to_string(i));
            const float wait = r.stops[i].sellerStop && sellers ? sellers->BusStopTime() : stopTime;
            EXPECT_GE(r.departures[i + 1] - r.stops[i].time, wait + 1.f - 0.05f);
            EXPECT_LT(r.departures[i + 1] - r.stops[i].time, wait + 1.f + 0.5f);
        }
    }
};

TEST_F(RouteSceneTest, SuburbsDayDrivesEveryStopInOrderAndIsWon) {
    RouteHarness h(world, Scenes::kSuburbsDayScene);
    ASSERT_TRUE(h.loaded());
    testing_support::MakeRidersHonestWhenAnInspectorBoards(h);
    testing_support::ScriptedConductor conductor(h);
    h.SetConductor(&conductor);
    auto route = h.driver()->route;
    ASSERT_TRUE(route);

    // Nothing moves for 3 s of real time.
    h.StepFrames(170);
    EXPECT_TRUE(h.bus()->IsStopped());
    EXPECT_EQ(h.RunShift(300.0), ShiftResult::Won);
    EXPECT_NEAR(h.report().firstMoveRealtime, 3.0, 0.05);
    ExpectWholeRoute(h, *route, h.bus()->stopTime);
    EXPECT_EQ(h.report().wonEnds, 1);
    EXPECT_EQ(h.report().angryEnds, 0);

    // The bus stands where its stop is: its middle beside the stop at the route's percentage
    // (the end of the route is the last stop's).
    const auto* track = h.driver()->track.get();
    ASSERT_NE(track, nullptr);
    const std::size_t n = route->busStopsPercentages.size();
    for (std::size_t i = 0; i < h.report().stops.size(); ++i) {
        SCOPED_TRACE("stop " + std::to_string(i));
        engine::Vector3 at = track->EvaluatePosition(route->busStopsPercentages[std::min(i, n - 1)]);
        engine::Vector3 bus = h.report().stops[i].busPosition;
        at.y = bus.y = 0.f;
        EXPECT_LT(glm::length(bus - at), 1.f);
    }
    EXPECT_EQ(h.shiftLog()->StopsReached(), static_cast<int>(n + 1));
}

TEST_F(RouteSceneTest, NavigationHasStopGroundsPavementsAndTheShadowBusFloor) {
    RouteHarness h(world, Scenes::kSuburbsDayScene);
    ASSERT_TRUE(h.loaded());
    h.StepFrames(2);
    auto on = [](const engine::Vector3& at, int area) {
        engine::NavMeshHit hit;
        return engine::NavMesh::SamplePosition(at, hit, 0.5f, Layers::MaskOf(area)) && hit.mask == Layers::MaskOf(area);
    };
    EXPECT_TRUE(on({0.f, 0.f, 0.f}, Layers::busFloorAreaType)) << "the shadow bus stands at the origin";
    EXPECT_FALSE(on({0.f, 0.f, 0.f}, Layers::busStopAreaType));
    for (const auto& s : h.driver()->BusStops()) {
        engine::Transform& st = s->transform();
        SCOPED_TRACE(st.gameObject().name());
        EXPECT_TRUE(on(st.position(), Layers::busStopAreaType));
        // Further along the pavement it is plain walkable ground.
        EXPECT_TRUE(on(st.position() + st.right() * 12.f, Layers::kWalkableArea));
        // Two links from the kerb, one for each entrance of the bus.
        EXPECT_EQ(s->_links.size(), h.bus()->EntrancesLocations().size());
    }
    // Every seat is reached where a rider stops to sit: its spot lies on the shadow bus's floor.
    int seats = 0;
    for (auto* seat : engine::FindObjectsOfType<Bus::Seats::Seat>()) {
        const engine::Transform* parent = seat->transform().parent();
        if (!parent || parent->gameObject().name() != "ShadowBus") continue;  // the moving bus's own
        ++seats;
        engine::NavMeshHit hit;
        const engine::Vector3 at = seat->GoToLocation()->position();
        ASSERT_TRUE(engine::NavMesh::SamplePosition(at, hit, 1.f, Layers::MaskOf(Layers::busFloorAreaType))) << seat->gameObject().name() << " " << at.x << "," << at.y << "," << at.z;
        EXPECT_LT(hit.distance, 0.1f) << seat->gameObject().name() << " is out of reach";
    }
    EXPECT_EQ(seats, static_cast<int>(Scenes::BusShape::SeatPositions().size()));
}

TEST_F(RouteSceneTest, AngryCrowdLosesTheShiftOnce) {
    RouteHarness h(world, Scenes::kSuburbsDayScene);
    ASSERT_TRUE(h.loaded());
    auto* crowd = engine::GameObject::Create("Crowd")->AddComponent<testing_support::FakePassengersManager>();
    h.driver()->passengersManagerSocket->Instance = static_cast<Passengers::IPassengersManager*>(crowd);
    Bus::RouteController* d = h.driver();
    d->controllerInitialDiscontentThreshold = d->controllerLowerDiscontentThreshold =
        d->controllerUpperDiscontentThreshold = 0.1f;
    crowd->averageDiscontent = 0.9f;

    EXPECT_EQ(h.RunShift(300.0), ShiftResult::Lost);
    h.StepFrames(600);  // and nothing more comes of it
    EXPECT_EQ(h.report().angryEnds, 1);
    EXPECT_EQ(h.report().wonEnds, 0);
    // Lost after the first stop, not before it.
    ASSERT_GE(h.report().stops.size(), 1u);
    EXPECT_EQ(h.report().stops.size(), 1u);
    EXPECT_TRUE(h.bus()->IsStopped());
    EXPECT_EQ(h.shiftLog()->Result(), ShiftResult::Lost);
}

TEST_F(RouteSceneTest, NightShiftAfterCreateLevelRunsTheRouteAgainWithHandlersOnce) {
    RouteHarness h(world, Scenes::kSuburbsDayScene);
    ASSERT_TRUE(h.loaded());
    testing_support::MakeRidersHonestWhenAnInspectorBoards(h);
    // Nobody serves the riders here: their anger is not what is under test.
    testing_support::KeepTheCrowdFromEndingTheShift(h);
    auto route = h.driver()->route;
    ASSERT_EQ(h.RunShift(300.0), ShiftResult::Won);
    const int stopHandlers = h.bus()->OnStop.Count();
    const int moveHandlers = h.bus()->OnStartMoving.Count();

    h.ClearReport();
    h.driver()->CreateLevel(false);
    EXPECT_EQ(h.driver()->CurrentStopIndex(), -1);
    EXPECT_EQ(h.driver()->NextStopIndex(), 0);
    EXPECT_EQ(h.shiftLog()->Result(), ShiftResult::Going);
    // The night shift sets off as the shift change does.
    h.bus()->StartMoving();
    h.report();
    EXPECT_TRUE(h.RunUntil([&] { return GameEnd::GameEndManager::IsGameEnd; }, 300.0));
    EXPECT_EQ(h.shiftLog()->Result(), ShiftResult::Won);
    const auto& r = h.report();
    // The route's stops, the halt at its end, and the day report's ordinary stop of the bus.
    ASSERT_EQ(r.stops.size(), route->busStopsPercentages.size() + 2);
    for (std::size_t i = 0; i + 2 < r.stops.size(); ++i) EXPECT_EQ(r.stops[i].current, static_cast<int>(i));
    EXPECT_GE(r.doorsOpened, static_cast<int>(4 * (r.stops.size() - 2)));
    EXPECT_EQ(h.bus()->OnStop.Count(), stopHandlers);
    EXPECT_EQ(h.bus()->OnStartMoving.Count(), moveHandlers);
    EXPECT_EQ(r.wonEnds, 1);
}

TEST_F(RouteSceneTest, SuburbsNightIsTheNightShiftOfTheSameRoute) {
    RouteHarness h(world, Scenes::kSuburbsNightScene);
    ASSERT_TRUE(h.loaded());
    testing_support::MakeRidersHonestWhenAnInspectorBoards(h);
    EXPECT_EQ(h.shiftLog()->Result(), ShiftResult::Going) << "nothing is decided before the first frame";
    EXPECT_TRUE(h.bus()->isNight);
    EXPECT_EQ(h.driver()->route->NightSceneId(), Scenes::kSuburbsNightScene);
    EXPECT_EQ(h.RunShift(300.0), ShiftResult::Won);
    EXPECT_TRUE(GameEnd::GameEndManager::IsGameEnd) << "a won night ends the route";
    EXPECT_EQ(h.report().wonEnds, 1);
    ASSERT_NE(h.driver()->gameManager.get(), nullptr);
    EXPECT_EQ(h.driver()->gameManager->shift, Frame::shift::Night);
    // The route's stops, the halt at its end, and the day report's ordinary stop of the bus.
    EXPECT_EQ(h.report().stops.size(), h.driver()->route->busStopsPercentages.size() + 2);
}

// Points the asset root at a folder while it lives.
struct ScopedAssetRoot {
    explicit ScopedAssetRoot(const std::filesystem::path& root) { engine::Assets::SetRoot(root); }
    ~ScopedAssetRoot() { engine::Assets::SetRoot({}); }
};

TEST(RouteSceneRules, ContentCheckNamesTheSceneAndTheRule) {
    constexpr int kScene = 97;
    struct Case {
        const char* name;
        const char* names;
        int stops;
        int fixed;
        const char* expected;
        const char* crowd = "";
    };
    const Case cases[] = {
        {"fewer stops than percentages", R"(["A", "B", "C"])", 2, 0, "fewer stops (2) than stop percentages (3)"},
        {"a route without names", "[]", 3, 0, "the route names 0 of its 3 stops"},
        {"more fixed passengers than spawn locations", R"(["A", "B", "C"])", 3, 3,
         "stop 0 has more fixed passengers (3) than spawn locations (2)"},
        {"a month that is none", R"(["A", "B", "C"])", 3, 0, "the crowd's current month (13) is not 1 to 12",
         R"("crowd": {"ageGroupsWeights": {"PremadeEntries": [{"weight": 1, "item": 2}]},
             "maxImmediatePaymentPassengers": 1, "discontentUpdateInterval": 1, "someoneKickedOutDiscontentIncrease": 0,
             "stealInDarkChance": 0, "currentDay": 1, "currentMonth": 13, "currentYear": 2024}, )"},
        {"a crowd with nothing to draw by", R"(["A", "B", "C"])", 3, 0, "the crowd has no weights to draw its passengers by"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::ScopedDataFolder data;
        const auto root = data.path() / "assets";
        std::filesystem::create_directories(root / "data" / "routes");
        std::filesystem::create_directories(root / "data" / "layouts");
        engine::ScopedDataFolder::WriteFile(
            root / "data" / "routes" / "r.json",
            std::string(R"({"routeType": 1, "sceneId": 97, "nightSceneId": 97, "routeNameTag": "R",
                "passengerTypes": [], "routeMoneyGoal": 10, "suddenRulesFrequency": 0,
                "busStopsPercentages": [0.3, 0.6, 0.9], "busStopsNames": )") + c.names + "}");
        std::string stops;
        for (int i = 0; i < c.stops; ++i) {
            std::string fixed;
            for (int k = 0; k < (i == 0 ? c.fixed : 0); ++k) fixed += std::string(k ? "," : "") + R"({"type": "passengers/man"})";
            stops += std::string(i ? "," : "") +
                     R"({"minPassengers": 0, "maxPassengers": 1, "spawnLocations": [{"x": 0, "y": 0, "z": 0},
                         {"x": 1, "y": 0, "z": 0}], "kerbLinkEnds": [], "fixedPassengers": [)" + fixed + "]}";
        }
        engine::ScopedDataFolder::WriteFile(
            root / "data" / "layouts" / "l.json",
            std::string("{") + c.crowd + R"("route": "routes/r", "trackKnots": [{"x": 0, "y": 0, "z": 0}, {"x": 0, "y": 0, "z": 100}], "stops": [)" +
                stops + "]}");
        engine::SceneManager::Register(kScene, "BrokenRoute", [] { Scenes::BuildRouteScene("layouts/l"); });
        std::vector<std::string> report;
        {
            ScopedAssetRoot assets(root);
            Scenes::ContentCheckInput input;
            input.everyRegisteredScene = false;
            input.scenes = {kScene};
            input.checkPrefabs = false;
            report = Scenes::RunContentCheck(input, Scenes::DataAssetKinds());
        }
        engine::SceneManager::Unregister(kScene);
        std::string all;
        for (const auto& l : report) all += l + "\n";
        const std::string sceneLine = std::string("scene 97 BrokenRoute: data/layouts/l.json: ") + c.expected;
        const std::string assetLine = std::string("data/layouts/l.json: data/layouts/l.json: ") + c.expected;
        EXPECT_NE(all.find(sceneLine), std::string::npos) << all;
        EXPECT_NE(all.find(assetLine), std::string::npos) << all;
    }
}

}  // namespace
