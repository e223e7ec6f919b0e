/*
 * Drives a real bus, balance manager and route driver over small hand-built tracks, with fakes
 * recording what the crowd and game-end sides are told. Build wires the objects and takes the
 * first world step; StartDriving then runs out the start delay, and tests either step the world to
 * move the bus or call Stop and StartMoving to play arrivals by hand. Settings the driver reads at
 * its start have to go in through beforeStart, which Build calls just before that first step. The
 * expected values are mostly worked from a speed of 10, a track length of 100 and the percentage
 * of the last stop.
 */
#include "game/bus/RouteController.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/geom/SplineContainer.h"
#include "engine/nav/NavMeshLink.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "game/bus/BusDoor.h"
#include "game/bus/BusStop.h"
#include "game/bus/BusUnit.h"
#include "game/bus/GameEndManager.h"
#include "game/bus/Route.h"
#include "game/frame/BalanceManager.h"
#include "tests/support/BusTestFakes.h"

using namespace engine;

namespace {

using BusTest::FakeCrowd;
using BusTest::FakeEnd;

// A straight track of length 100 along x, a bus with a balance speed of 10, and stops at the
// route's percentages (their triggers are not hit: the tests stop the bus themselves).
struct RouteFixture : testing::Test {
    // Declared first, so it is constructed before the sockets and destroyed after them.
    World world;
    std::shared_ptr<Passengers::PassengersManagerSocket> crowdSocket = std::make_shared<Passengers::PassengersManagerSocket>();
    std::shared_ptr<Balance::BalanceManagerSocket> balanceSocket = std::make_shared<Balance::BalanceManagerSocket>();
    std::shared_ptr<GameEnd::GameEndManagerSocket> endSocket = std::make_shared<GameEnd::GameEndManagerSocket>();
    // These pointers own nothing and stay null until Build has run.
    FakeCrowd* crowd = nullptr;
    FakeEnd* end = nullptr;
    Balance::BalanceManager* balance = nullptr;
    Bus::BusUnit* bus = nullptr;
    Bus::RouteController* driver = nullptr;
    // Shared by the template and the live route, so a test sees one set of percentages and names
    // in both.
    std::shared_ptr<Routes::Route> route = std::make_shared<Routes::Route>();
    // Optional hook for settings that must be in place before the driver starts. Build runs it
    // once everything is wired, so it may use the bus, the driver and the filled list of stops.
    std::function<void()> beforeStart;

    // Meant to run once per test: it appends stop names to the fixture's route and a second call
    // would add them again. Percentages go in ascending order, since the last one is the end of
    // the route. The route bar, money and assessment references are left unset.
    void Build(std::vector<float> percentages, bool tutorial = false,
               Spline spline = Spline::Linear({{0, 0, 0}, {100, 0, 0}})) {
        // The flag is static and outlives a test's world, so a game ended in one test would
        // otherwise carry over into the next.
        GameEnd::GameEndManager::IsGameEnd = false;
        crowd = GameObject::Create("Crowd")->AddComponent<FakeCrowd>();
        // The bus and the driver reach the managers only through the sockets, so this assignment
        // is what connects the fake to them.
        crowdSocket->Instance = static_cast<Passengers::IPassengersManager*>(crowd);
        end = GameObject::Create("End")->AddComponent<FakeEnd>();
        endSocket->Instance = static_cast<GameEnd::IGameEndManager*>(end);
        auto* balanceObject = GameObject::Create("Balance");
        balance = balanceObject->AddComponent<Balance::BalanceManager>();
        balanceSocket->Instance = static_cast<Balance::IBalanceManager*>(balance);
        auto* trackObject = GameObject::Create("Track");
        auto* track = trackObject->AddComponent<SplineContainer>();
        track->AddSpline(std::move(spline));

        route->busStopsPercentages = percentages;
        for (std::size_t i = 0; i < percentages.size(); ++i) route->busStopsNames.push_back("Stop " + std::to_string(i));

        auto* busObject = GameObject::Create("Bus");
        bus = busObject->AddComponent<Bus::BusUnit>();
        bus->balanceManagerSocket = balanceSocket;
        bus->passengersManagerSocket = crowdSocket;
        bus->speedMultiplier = 2.f;
        driver = busObject->AddComponent<Bus::RouteController>();
        driver->busController = bus;
        driver->passengersManagerSocket = crowdSocket;
        driver->balanceManagerSocket = balanceSocket;
        driver->gameEndManagerSocket = endSocket;
        driver->track = track;
        driver->isTutorial = tutorial;
        // The tutorial takes its stops from the template and the ordinary route uses the route
        // itself, so both are set to let one Build serve either mode.
        driver->routeTemplate = route;
        driver->route = route;
        // The loss tests turn on this 0.5: a crowd average of 0.5 is still tolerated and 0.51 is
        // not. The decrement stays 0 unless a test sets it.
        driver->controllerInitialDiscontentThreshold = 0.5f;
        driver->controllerLowerDiscontentThreshold = 0.f;
        driver->controllerUpperDiscontentThreshold = 1.f;
        driver->stopsWithoutNPCs = 100;  // keeps the thresholds where they start
        for (std::size_t i = 0; i < percentages.size(); ++i) {
            auto* stop = GameObject::Create("Stop")->AddComponent<Bus::Stops::BusStop>();
            // The stop's own index has to match its place in the driver's list, because the driver
            // counts stops by that place.
            stop->SetIndex(static_cast<int>(i));
            driver->busStops.push_back(stop);
        }
        // Last point at which settings can still reach the driver's start; the step below runs it.
        if (beforeStart) beforeStart();
        world.Step(0.01f);
        // The balance gets its speed first, so that the bus's reset after it has the 10 to work
        // with.
        balance->SetBusSpeed(10.f);
        bus->ResetSpeed(true);
    }
    // Takes 62 steps of 0.05 s. A failed ASSERT returns only from this helper, so the calling test
    // still carries on after it.
    void StartDriving() {
        world.StepSeconds(3.1f, 0.05f);  // the real-time start
        ASSERT_FALSE(bus->IsStopped());
    }
};

TEST_F(RouteFixture, AdvanceDividesByDrivenLengthOutsideTheTutorial) {
    Build({0.1f, 0.5f});
    StartDriving();
    const float before = driver->DistancePercentage();
    world.Step(0.1f);
    // 10 × 0.1 ÷ (100 × 0.5)
    EXPECT_NEAR(driver->DistancePercentage() - before, 0.02f, 1e-4f);
    // The percentage is of the whole track, not of the part up to the last stop: at 0.02 the bus
    // stands at x = 2.
    EXPECT_NEAR(bus->transform().position().x, 100.f * driver->DistancePercentage(), 1e-2f);
}

TEST_F(RouteFixture, AdvanceDividesByWholeLengthInTheTutorial) {
    // The tutorial builds 11 stops from the template's first 11.
    Build({0.1f, 0.15f, 0.2f, 0.25f, 0.3f, 0.35f, 0.4f, 0.45f, 0.5f, 0.55f, 0.6f}, true);
    StartDriving();
    const float before = driver->DistancePercentage();
    // With the whole length as divisor, 10 × 0.1 ÷ 100 gives 0.01, although the last stop is at
    // 0.6.
    world.Step(0.1f);
    EXPECT_NEAR(driver->DistancePercentage() - before, 0.01f, 1e-4f);
}

// Reaching the end takes two frames: the first clamps the position and sets MadeLoop with the bus
// still moving, the next one stops it. That stop counts as the route's only advance, since no
// trigger is hit on the way.
TEST_F(RouteFixture, ClampsAtTheLastStopThenStopsAndWinsOnce) {
    Build({0.1f, 0.5f});
    int advances = 0;
    driver->OnIncrementStop.Add([&](int, std::string, int) { ++advances; });
    StartDriving();
    const Quaternion facing = bus->transform().rotation();
    // At 0.2 of the track per second the end comes after about 2.5 s; the limit of 200 steps only
    // keeps a stuck bus from hanging the test.
    for (int i = 0; i < 200 && !driver->MadeLoop(); ++i) world.Step(0.1f);
    ASSERT_TRUE(driver->MadeLoop());
    EXPECT_FLOAT_EQ(driver->DistancePercentage(), 0.5f);
    EXPECT_FALSE(bus->IsStopped());
    const Quaternion atEnd = bus->transform().rotation();
    // With no usable direction ahead, normalising a zero vector would give NaN, which would then
    // spread through the bus's transform.
    EXPECT_TRUE(std::isfinite(atEnd.x) && std::isfinite(atEnd.w));
    EXPECT_NEAR(glm::dot(facing, atEnd), 1.f, 1e-4f);
    world.Step(0.1f);
    EXPECT_TRUE(bus->IsStopped());
    EXPECT_EQ(advances, 1);
    EXPECT_FLOAT_EQ(driver->DistancePercentage(), 0.5f);
    world.StepFrames(5, 0.1f);
    // Five more frames at the end must not report the win again.
    EXPECT_EQ(end->won, 1);
}

// Walks the crowd's average through three cases: far too high before any stop, exactly at the
// threshold, and just over it. Only the last one loses the shift.
TEST_F(RouteFixture, DiscontentLosesOnlyAboveTheThresholdAndAfterTheFirstStop) {
    Build({0.2f, 0.6f, 0.9f});
    StartDriving();
    crowd->averageDiscontent = 0.9f;
    world.StepFrames(3, 0.01f);
    EXPECT_EQ(end->angry, 0) << "no stop reached yet";
    bus->Stop(false);  // the first stop
    bus->StartMoving();
    crowd->averageDiscontent = 0.5f;  // equal to the threshold
    world.StepFrames(3, 0.01f);
    EXPECT_EQ(end->angry, 0);
    crowd->averageDiscontent = 0.51f;
    // A single step on purpose: the fake end lets the game go on, so each further frame would add
    // another report.
    world.Step(0.01f);
    EXPECT_EQ(end->angry, 1);
    EXPECT_TRUE(bus->IsStopped());
    // The first stop gave index 0, and the halt caused by the loss advances it to 1.
    EXPECT_EQ(driver->CurrentStopIndex(), 1) << "a moving bus stops the ordinary way";
}

// Counterpart of the loss while moving: here the bus already stands at its third stop, so the loss
// must leave both indices alone.
TEST_F(RouteFixture, AngryLossAtAStopDoesNotAdvanceAgain) {
    Build({0.2f, 0.4f, 0.6f, 0.9f});
    StartDriving();
    for (int i = 0; i < 3; ++i) {
        bus->Stop(false);
        // The third stop is not followed by a start, which leaves the bus standing for the loss.
        if (i < 2) bus->StartMoving();
    }
    ASSERT_EQ(driver->CurrentStopIndex(), 2);
    int advances = 0;
    // Added after the three arrivals, so it counts only what the loss itself would raise.
    driver->OnIncrementStop.Add([&](int, std::string, int) { ++advances; });
    crowd->averageDiscontent = 0.9f;
    world.StepFrames(3, 0.01f);
    EXPECT_EQ(advances, 0);
    EXPECT_EQ(driver->NextStopIndex(), 3);
    EXPECT_EQ(driver->CurrentStopIndex(), 2);
    EXPECT_EQ(end->angry, 3) << "the fake end does not set the flag, so every frame reports";
}

// Restarts the level twice on top of the first start. If each start left its stop handler on the
// bus, the single Stop below would advance three times and end at index 2 instead of 0.
TEST_F(RouteFixture, NightShiftRegistersEveryHandlerOnce) {
    Build({0.2f, 0.6f, 0.9f});
    world.Step(0.01f);
    driver->CreateLevel(false);
    driver->CreateLevel(false);
    EXPECT_EQ(driver->CurrentStopIndex(), -1);
    EXPECT_EQ(driver->NextStopIndex(), 0);
    int advances = 0;
    driver->OnIncrementStop.Add([&](int, std::string, int) { ++advances; });
    bus->Stop(false);
    EXPECT_EQ(advances, 1) << "one stop advance, not one per restart";
    EXPECT_EQ(driver->CurrentStopIndex(), 0);
}

// Checks the length of the wait, then that held time is added to it in full: 6 s of waiting plus
// 10 s held gives 16 s.
TEST_F(RouteFixture, StopTimeFiveWaitsSixSecondsAndAHeldShopAddsItsTime) {
    Build({0.2f, 0.9f});
    bus->stopTime = 5.f;
    StartDriving();
    const double t0 = Time::time;
    bus->StartCoroutine(bus->StopAndWaitAtBusStop(-1.f, false, {}));
    while (bus->IsStopped() && Time::time - t0 < 30.0) world.Step(0.05f);
    // The bus is polled every 0.05 s, so the measured time can run over by a step or so; the
    // tolerance covers that.
    EXPECT_NEAR(Time::time - t0, 6.0, 0.15);

    const double t1 = Time::time;
    bus->StartCoroutine(bus->StopAndWaitAtBusStop(-1.f, false, {}));
    world.StepSeconds(0.5f, 0.05f);
    // Held 0.5 s into the wait. If the hold did not stop the countdown, the bus would leave during
    // the 10 s that follow.
    bus->PauseStopWait();
    world.StepSeconds(10.f, 0.05f);
    bus->ResumeStopWait();
    while (bus->IsStopped() && Time::time - t1 < 40.0) world.Step(0.05f);
    // Allows for one step of 0.05 s of rounding at the pause and resume.
    EXPECT_GE(Time::time - t1, 16.0 - 0.06);
    EXPECT_LT(Time::time - t1, 17.0);
}

// Four doors share two links: an even door i belongs to link i ÷ 2 and an odd door to none.
// Breaking door 1 therefore changes no link, while breaking door 2 switches off link 1.
TEST_F(RouteFixture, BrokenEvenDoorSwitchesOffItsLinkAtTheStop) {
    Build({0.2f, 0.9f});
    for (int i = 0; i < 4; ++i) bus->doors.push_back(GameObject::Create("Door")->AddComponent<Bus::Doors::BusDoor>());
    for (int i = 0; i < 2; ++i) {
        auto* e = GameObject::Create("Entrance");
        e->transform().SetPosition({static_cast<float>(i), 0, 0});
        bus->entrancesLocations.push_back(&e->transform());
    }
    Bus::Stops::BusStop* stop = driver->busStops[0].get();
    for (int i = 0; i < 2; ++i) stop->_links.push_back(GameObject::Create("Link")->AddComponent<NavMeshLink>());
    bus->doors[1]->Break();  // odd: no link goes
    bus->doors[2]->Break();  // door 2 belongs to link 1
    auto* stopTrigger = stop->gameObject().AddComponent<BoxCollider>();
    stopTrigger->SetIsTrigger(true);
    stop->stopTrigger = stopTrigger;
    // A mask has one bit per layer, so 1 << 3 accepts layer 3 and nothing else.
    stop->busMask = LayerMask(1 << 3);
    auto* busBody = GameObject::Create("BusBody");
    busBody->SetLayer(3);
    // The collider sits on a child object, so the stop has to find the bus through the parent.
    busBody->transform().SetParent(&bus->transform());
    auto* busCollider = busBody->AddComponent<BoxCollider>();
    stop->OnTriggerEnter(*busCollider);
    EXPECT_TRUE(stop->_links[0]->activated);
    EXPECT_FALSE(stop->_links[1]->activated);
    // The trigger goes off with the arrival, so the same visit cannot stop the bus twice.
    EXPECT_FALSE(stopTrigger->enabled());
    EXPECT_TRUE(bus->IsStopped());
}

// The collider is a child of the bus from the start, so only its layer can explain the difference
// between the two calls. With a spawn trigger set and no stop trigger, entering brings passengers.
TEST_F(RouteFixture, StopOfAnotherLayerDoesNothing) {
    Build({0.2f, 0.9f});
    Bus::Stops::BusStop* stop = driver->busStops[0].get();
    auto* spawnTrigger = stop->gameObject().AddComponent<BoxCollider>();
    stop->spawnTrigger = spawnTrigger;
    stop->busMask = LayerMask(1 << 3);
    stop->passengersManagerSocket = crowdSocket;
    // Both amounts are 2, which leaves exactly one expected count.
    stop->SetPassengersAmounts(2, 2);
    auto* loc1 = GameObject::Create("L1");
    auto* loc2 = GameObject::Create("L2");
    stop->spawnLocations = {&loc1->transform(), &loc2->transform()};
    auto* other = GameObject::Create("Other")->AddComponent<BoxCollider>();
    other->gameObject().transform().SetParent(&bus->transform());
    stop->OnTriggerEnter(*other);
    EXPECT_EQ(crowd->spawned.size(), 0u);
    other->gameObject().SetLayer(3);
    stop->OnTriggerEnter(*other);
    EXPECT_EQ(crowd->spawned.size(), 2u);
    EXPECT_TRUE(stop->SpawnedNPCs());
    // Switched off after use, so one visit spawns its passengers once.
    EXPECT_FALSE(spawnTrigger->enabled());
}


TEST_F(RouteFixture, EndlessBusGoesRoundItsRing) {
    // A closed ring of length 100; the endless route ends at 1.
    beforeStart = [this] { driver->isEndless = true; };
    // Four sides of 25, the last one closing the ring, make the length 100.
    Build({1.f}, false, Spline::Linear({{0, 0, 0}, {25, 0, 0}, {25, 0, 25}, {0, 0, 25}}, true));
    StartDriving();
    int wraps = 0;
    float previous = driver->DistancePercentage();
    for (int i = 0; i < 500; ++i) {  // 25 s at speed 10
        world.Step(0.05f);
        const float t = driver->DistancePercentage();
        // Progress only falls when it passes the end of the ring, so each fall is one lap: 25 s ×
        // 10 = 250 units, or two and a half laps, gives 2.
        if (t < previous) ++wraps;
        previous = t;
        ASSERT_LT(t, 1.f);
    }
    EXPECT_EQ(wraps, 2);
    // Laps must not count as reaching the end, which would stop the bus and win the shift.
    EXPECT_FALSE(driver->MadeLoop());
    EXPECT_FALSE(bus->IsStopped());
    const Vector3 expected = driver->track->EvaluatePosition(driver->DistancePercentage());
    // The bus covers 0.5 in a step of 0.05 s, so 0.6 allows it to be about one step away from the
    // evaluated point.
    EXPECT_NEAR(glm::length(bus->transform().position() - expected), 0.f, 0.6f);
    bus->Stop(false);
    bus->StartMoving();
    bus->Stop(false);
    // The route has a single stop, yet two arrivals take the index from -1 to 0 and then 1, with
    // no wrap to the list's size.
    EXPECT_EQ(driver->CurrentStopIndex(), 1) << "endless stop indices keep counting";
}

// Here the last stop is the very end of the track, so no track is left ahead to face along, unlike
// a route ending at 0.5.
TEST_F(RouteFixture, FacingHoldsAtTheEndOfAnOpenTrack) {
    Build({0.2f, 1.f});
    StartDriving();
    Quaternion before = bus->transform().rotation();
    while (!driver->MadeLoop() && Time::time < 60.0) {
        // Refreshed before each step, so after the loop it holds the facing of the frame just
        // before the end.
        before = bus->transform().rotation();
        world.Step(0.1f);
    }
    ASSERT_TRUE(driver->MadeLoop());
    const Quaternion atEnd = bus->transform().rotation();
    ASSERT_TRUE(std::isfinite(atEnd.x) && std::isfinite(atEnd.y) && std::isfinite(atEnd.z) && std::isfinite(atEnd.w));
    // A quaternion and its negative are the same rotation, hence the absolute value.
    EXPECT_NEAR(std::abs(glm::dot(before, atEnd)), 1.f, 1e-5f);
}

// The driver places the bus so that its bottom point, not its origin, lies on the track, shifted
// sideways by sideOffset. An offset kept in world axes would fit only the heading at which it was
// measured; the turn in the track and the restart from a turned bus would expose it.
TEST_F(RouteFixture, FloorOffsetStaysInTheBusAxesAcrossTheNightShift) {
    Transform* bottom = nullptr;
    beforeStart = [&] {
        auto* b = GameObject::Create("Bottom");
        b->transform().SetParent(&bus->transform());
        b->transform().SetLocalPosition({0, -1, -2});
        bottom = &b->transform();
        driver->bottomPoint = bottom;
        driver->sideOffset = 0.5f;
    };
    // The track turns 90° before its end.
    Build({0.2f, 1.f}, false, Spline::Linear({{0, 0, 0}, {0, 0, 50}, {50, 0, 50}}));
    // Distance between the bottom point and where it belongs: the track point plus 0.5 along the
    // bus's own x axis, turned with the bus.
    auto onTrack = [&] {
        const Vector3 p = driver->track->EvaluatePosition(driver->DistancePercentage());
        const Vector3 side = bus->transform().TransformVector({0.5f, 0, 0});
        return glm::length(bottom->position() - (p + side));
    };
    EXPECT_LT(onTrack(), 1e-4f);
    StartDriving();
    for (int i = 0; i < 400 && !bus->IsStopped(); ++i) world.Step(0.1f);
    ASSERT_TRUE(bus->IsStopped());
    // Precondition of the restart check: with the bus still facing its first heading, a wrong
    // offset would go unnoticed.
    ASSERT_GT(bus->transform().forward().x, 0.9f) << "the bus stands turned at the end";
    driver->CreateLevel(false);
    EXPECT_LT(onTrack(), 1e-4f);
    // The restart puts the bus back on the first leg, which runs along z.
    EXPECT_GT(bus->transform().forward().z, 0.9f);
}

TEST_F(RouteFixture, NightShiftKeepsAChangedGravity) {
    Build({0.2f, 0.9f});
    Physics::SetGravity({0, -6.867f, 0});
    driver->CreateLevel(false);
    EXPECT_FLOAT_EQ(Physics::gravity().y, -6.867f);
    // Gravity is global to the process, so it is put back for later tests. The check above is an
    // EXPECT, which lets this line run even when it fails.
    Physics::SetGravity({0, -9.81f, 0});
}

// Stops with armed spawn triggers, so that the driver's marks take effect.
struct SellerFixture : RouteFixture {
    std::shared_ptr<Shopkeepers::ShopkeeperManagerSocket> sellerSocket =
        std::make_shared<Shopkeepers::ShopkeeperManagerSocket>();
    // Builds four stops with a seller threshold of 0.3 and starts driving. The parameter is how
    // many stops must pass before the driver brings anyone; the crowd keeps its starting
    // discontent.
    void BuildCalm(int withoutNPCs) {
        auto* sellers = GameObject::Create("Sellers")->AddComponent<BusTest::FakeSellers>();
        sellerSocket->Instance = static_cast<Shopkeepers::IShopkeeperManager*>(sellers);
        // The count is captured by value because the hook stays stored in the fixture after this
        // function returns.
        beforeStart = [this, withoutNPCs] {
            driver->shopkeeperManagerSocket = sellerSocket;
            driver->stopsWithoutNPCs = withoutNPCs;
            driver->shopkeeperInitialDiscontentThreshold = 0.3f;
            driver->shopkeeperUpperDiscontentThreshold = 1.f;
            for (auto& stop : driver->busStops) {
                auto* c = stop->gameObject().AddComponent<BoxCollider>();
                c->SetIsTrigger(true);
                stop->spawnTrigger = c;
            }
        };
        Build({0.2f, 0.4f, 0.6f, 0.9f});
        StartDriving();
    }
    // Plays the given number of arrivals and leaves the bus standing at the last one. From a fresh
    // start, n arrivals make n - 1 the current stop and n the next.
    void ArriveAt(int stops) {
        for (int i = 0; i < stops; ++i) {
            if (bus->IsStopped()) bus->StartMoving();
            bus->Stop(false);
        }
        // The marks on the next stop are made in the driver's frame work, so one step is needed
        // before a test reads them.
        world.Step(0.01f);
    }
    bool SellerAt(int i) const { return driver->busStops[static_cast<std::size_t>(i)]->addShopkeeper; }
};

// After one arrival the next stop is number 1, and a crowd below 0.3 gets a seller there.
TEST_F(SellerFixture, CalmCrowdBringsTheSellerToTheNextStop) {
    BuildCalm(0);
    ArriveAt(1);
    EXPECT_TRUE(SellerAt(1));
}

TEST_F(SellerFixture, AngryCrowdBringsNoSeller) {
    BuildCalm(0);
    crowd->averageDiscontent = 0.4f;  // above the seller threshold, below the inspector's
    ArriveAt(1);
    EXPECT_FALSE(SellerAt(1));
    EXPECT_EQ(end->angry, 0);
}

// Differs from the calm case only in the 1: the arrival at stop 0 is still within the stops kept
// free of sellers.
TEST_F(SellerFixture, NoSellerBeforeTheStopsWithoutNPCs) {
    BuildCalm(1);
    ArriveAt(1);
    EXPECT_FALSE(SellerAt(1));
}

TEST_F(SellerFixture, TheLastStopBringsOnlyTheInspector) {
    BuildCalm(0);
    // Three arrivals make stop 3 the next one, the last of four. The crowd is calm enough for a
    // seller, but the last stop is kept for an inspector at the highest level.
    ArriveAt(3);  // next is the last stop
    EXPECT_TRUE(driver->busStops[3]->addController);
    EXPECT_TRUE(driver->busStops[3]->ControllerMaxLevel());
    EXPECT_FALSE(SellerAt(3));
}

TEST_F(SellerFixture, NoSellerInTheTutorial) {
    auto* sellers = GameObject::Create("Sellers")->AddComponent<BusTest::FakeSellers>();
    sellerSocket->Instance = static_cast<Shopkeepers::IShopkeeperManager*>(sellers);
    beforeStart = [this] { driver->shopkeeperManagerSocket = sellerSocket; driver->stopsWithoutNPCs = 0; driver->shopkeeperInitialDiscontentThreshold = 0.3f; };
    // The tutorial needs its 11 stops, so this builds its own route rather than the four stops of
    // BuildCalm.
    Build({0.1f, 0.15f, 0.2f, 0.25f, 0.3f, 0.35f, 0.4f, 0.45f, 0.5f, 0.55f, 0.6f}, true);
    StartDriving();
    ArriveAt(1);
    for (auto& stop : driver->busStops) EXPECT_FALSE(stop->addShopkeeper);
}

// Inspector and seller thresholds move in opposite directions: each ordinary arrival lowers the
// first by 0.1 and raises the second by 0.1, within their bounds. A marked stop sends its own
// threshold to one bound and moves the other by a double step.
TEST_F(RouteFixture, ThresholdsStepPerStopAndJumpAtTheMarkedStops) {
    beforeStart = [this] {
        driver->stopsWithoutNPCs = 0;
        driver->controllerInitialDiscontentThreshold = 0.8f;
        driver->controllerLowerDiscontentThreshold = 0.55f;
        driver->controllerUpperDiscontentThreshold = 0.9f;
        driver->controllerDiscontentThresholdDecrement = 0.1f;
        driver->shopkeeperInitialDiscontentThreshold = 0.1f;
        driver->shopkeeperLowerDiscontentThreshold = 0.05f;
        driver->shopkeeperUpperDiscontentThreshold = 0.35f;
        driver->shopkeeperDiscontentThresholdIncrement = 0.1f;
    };
    Build({0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.9f});
    struct Step {
        const char* arrival;
        int mark;  // 0 none, 1 inspector, 2 seller: the mark of the next stop before arriving
        float inspector, seller;
    };
    // Clamping comes after the step. At the inspector's stop the seller's goes 0.2 + 2 × 0.1 = 0.4
    // and is cut to 0.35; at the end the inspector's goes 0.6 - 0.1 = 0.5 and is raised to 0.55.
    const Step steps[] = {
        {"stop 0 shows the thresholds and keeps them", 0, 0.8f, 0.1f},
        {"stop 1: one decrement, one increment", 0, 0.7f, 0.2f},
        {"inspector's stop: upper bound, two increments clamped", 1, 0.9f, 0.35f},
        {"seller's stop: two decrements, seller at its lower bound", 2, 0.7f, 0.05f},
        {"after the seller's stop both step on again", 0, 0.6f, 0.15f},
        {"clamped at the inspector's lower bound", 0, 0.55f, 0.25f},
    };
    for (const Step& st : steps) {
        // Adds the row's description to any failure message, since all rows share the same two
        // checks.
        SCOPED_TRACE(st.arrival);
        // The mark has to be made before the arrival, because the thresholds react to the mark of
        // the stop being reached.
        if (st.mark == 1) driver->MakeNextStopForController(true);
        if (st.mark == 2) driver->AddShopkeeperAtNextStop();
        bus->Stop(false);
        bus->StartMoving();
        EXPECT_NEAR(driver->ControllerDiscontentThreshold(), st.inspector, 1e-5f);
        EXPECT_NEAR(driver->ShopkeeperDiscontentThreshold(), st.seller, 1e-5f);
    }
}

TEST_F(RouteFixture, ThresholdsStartAgainWithTheNightShift) {
    beforeStart = [this] {
        driver->stopsWithoutNPCs = 0;
        driver->controllerDiscontentThresholdDecrement = 0.1f;
    };
    Build({0.2f, 0.4f, 0.6f, 0.9f});
    for (int i = 0; i < 2; ++i) {
        bus->Stop(false);
        bus->StartMoving();
    }
    // The first arrival keeps 0.5 and the second takes off 0.1. This has to hold first, or the
    // return to 0.5 below would prove nothing.
    ASSERT_NEAR(driver->ControllerDiscontentThreshold(), 0.4f, 1e-5f);
    driver->CreateLevel(false);
    EXPECT_FLOAT_EQ(driver->ControllerDiscontentThreshold(), 0.5f);
}

}  // namespace
