/*
 * Exercises a bus stop together with a real bus, while fake crowd, inspector and seller services
 * record what the stop asks of them. The fixture wires the objects together, and each test sets
 * the stop up, then hands the bus collider to it directly instead of driving the bus. The first
 * entry is taken by the spawn trigger and creates the NPCs; the next is taken by the stop trigger
 * and sends them to their targets. Tests that reuse a stop must reset it before entering again.
 */
#include "game/bus/BusStop.h"

#include <gtest/gtest.h>

#include <memory>
#include <algorithm>
#include <set>

#include "engine/core/Engine.h"
#include "engine/nav/NavMeshLink.h"
#include "engine/physics/BoxCollider.h"
#include "game/bus/BusDoor.h"
#include "game/bus/BusUnit.h"
#include "game/bus/GameEndManager.h"
#include "tests/support/BusTestFakes.h"

namespace {

using Bus::Stops::BusStop;
using engine::Vector3;

// A bus with entrances at x 0 and x 10 and four doors (door 2k belongs to entrance k), and a
// stop whose triggers the tests enter by hand.
struct BusStopTest : testing::Test {
    // The world is declared first, so it exists before the constructor body creates objects and is
    // destroyed after the sockets below.
    engine::World world;
    std::shared_ptr<Passengers::PassengersManagerSocket> crowdSocket =
        std::make_shared<Passengers::PassengersManagerSocket>();
    std::shared_ptr<Controllers::ControllerManagerSocket> inspectorSocket =
        std::make_shared<Controllers::ControllerManagerSocket>();
    std::shared_ptr<Shopkeepers::ShopkeeperManagerSocket> sellerSocket =
        std::make_shared<Shopkeepers::ShopkeeperManagerSocket>();
    // These raw pointers are only for access; the fixture never deletes what they point to.
    BusTest::FakeCrowd* crowd = nullptr;
    BusTest::FakeInspectors* inspectors = nullptr;
    BusTest::FakeSellers* sellers = nullptr;
    Bus::BusUnit* bus = nullptr;
    engine::BoxCollider* busCollider = nullptr;
    BusStop* stop = nullptr;

    BusStopTest() {
        // The flag is static and so shared by all tests in the process. Left true, it would keep
        // the bus from moving off at the end of its wait, so it is cleared both here and in the
        // destructor.
        GameEnd::GameEndManager::IsGameEnd = false;
        crowd = engine::GameObject::Create("Crowd")->AddComponent<BusTest::FakeCrowd>();
        crowdSocket->Instance = static_cast<Passengers::IPassengersManager*>(crowd);
        inspectors = engine::GameObject::Create("Inspectors")->AddComponent<BusTest::FakeInspectors>();
        inspectorSocket->Instance = static_cast<Controllers::IControllerManager*>(inspectors);
        sellers = engine::GameObject::Create("Sellers")->AddComponent<BusTest::FakeSellers>();
        sellerSocket->Instance = static_cast<Shopkeepers::IShopkeeperManager*>(sellers);

        // Only the stop is given the service sockets further down; the bus's own sockets stay
        // empty.
        auto* busObject = engine::GameObject::Create("Bus");
        // Layer 3 has to agree with the stop's mask below, 1 << 3, which has just that one bit
        // set.
        busObject->SetLayer(3);
        bus = busObject->AddComponent<Bus::BusUnit>();
        busCollider = busObject->AddComponent<engine::BoxCollider>();
        for (int i = 0; i < 4; ++i) bus->doors.push_back(engine::GameObject::Create("Door")->AddComponent<Bus::Doors::BusDoor>());
        for (float x : {0.f, 10.f}) {
            auto* e = engine::GameObject::Create("Entrance");
            e->transform().SetPosition({x, 0, 0});
            bus->entrancesLocations.push_back(&e->transform());
        }

        stop = engine::GameObject::Create("Stop")->AddComponent<BusStop>();
        stop->busMask = engine::LayerMask(1 << 3);
        stop->passengersManagerSocket = crowdSocket;
        stop->controllerManagerSocket = inspectorSocket;
        stop->shopkeeperManagerSocket = sellerSocket;
        // Only these two triggers are created. The reset trigger stays empty, so tests re-arm the
        // stop by calling ResetBusStop.
        for (auto* trigger : {&stop->spawnTrigger, &stop->stopTrigger}) {
            auto* c = engine::GameObject::Create("Trigger")->AddComponent<engine::BoxCollider>();
            c->SetIsTrigger(true);
            *trigger = c;
        }
        for (int i = 0; i < 2; ++i) stop->_links.push_back(engine::GameObject::Create("Link")->AddComponent<engine::NavMeshLink>());
        world.Step(0.01f);
    }
    ~BusStopTest() override { GameEnd::GameEndManager::IsGameEnd = false; }

    // Replaces the whole list, so a test's pool of locations is exactly what it passes here.
    // Location objects from an earlier call are merely dropped from the list.
    void SpawnLocations(std::initializer_list<Vector3> at) {
        stop->spawnLocations.clear();
        for (const Vector3& p : at) {
            auto* o = engine::GameObject::Create("SpawnLocation");
            o->transform().SetPosition(p);
            stop->spawnLocations.push_back(&o->transform());
        }
    }
    // The same call serves both triggers: which one reacts depends on what the stop has already
    // gone through, so the order of calls in a test matters.
    void Enter() { stop->OnTriggerEnter(*busCollider); }
    // The stop trigger; one frame lets boarding and alighting pass their inspector wait.
    void EnterStop() {
        Enter();
        world.Step(0.01f);
    }
};

// The inspector waits at x 1, which is 1 from entrance 0 and 9 from entrance 1 along x. Entrance 0
// therefore wins unless door 0 is broken while door 2 is whole.
TEST_F(BusStopTest, InspectorTakesTheNearestEntranceWhoseDoorIsNotBroken) {
    struct Case {
        const char* name;
        std::vector<int> broken;
        float expectedX;
    };
    const Case cases[] = {
        {"nothing broken: the nearest", {}, 0.f},
        {"door 0 broken: entrance 1", {0}, 10.f},
        {"an odd door does not count", {1}, 0.f},
        {"every entrance broken: the nearest still", {0, 2}, 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one stop, so each has to undo the last: the reset re-arms the triggers,
        // new doors replace the broken ones, and the links are switched on again.
        stop->ResetBusStop();
        for (auto& d : bus->doors) d = engine::GameObject::Create("Door")->AddComponent<Bus::Doors::BusDoor>();
        for (int i : c.broken) bus->doors[static_cast<std::size_t>(i)]->Break();
        for (auto& l : stop->_links) l->activated = true;
        SpawnLocations({{1, 0, 3}});
        stop->AddController(true);
        Enter();  // spawn trigger: the inspector instead of passengers
        ASSERT_NE(inspectors->spawned, nullptr);
        EXPECT_TRUE(crowd->spawned.empty());
        EXPECT_TRUE(inspectors->spawned->rbFrozen);
        Enter();  // stop trigger
        ASSERT_TRUE(inspectors->spawned->target);
        EXPECT_FLOAT_EQ(inspectors->spawned->target->x, c.expectedX);
        EXPECT_FALSE(inspectors->spawned->rbFrozen);
        // Link 0 follows door 0 alone. In the last case it is expected to be off even though the
        // inspector is still sent to entrance 0.
        EXPECT_EQ(stop->_links[0]->activated, std::find(c.broken.begin(), c.broken.end(), 0) == c.broken.end());
        // Takes the bus out of its stopped state before the next case enters the stop again.
        bus->StartMoving();
    }
}

// Three locations for two passengers and one seller leave no spare, so any location used twice
// would shrink the set of x values below 3.
TEST_F(BusStopTest, SellerStopCreatesTheSellerAfterThePassengersOnAFreeLocation) {
    SpawnLocations({{0, 0, 5}, {1, 0, 5}, {2, 0, 5}});
    stop->SetPassengersAmounts(2, 2);
    stop->AddShopkeeper();
    Enter();
    ASSERT_EQ(crowd->spawned.size(), 2u);
    ASSERT_NE(sellers->spawned, nullptr);
    EXPECT_TRUE(sellers->spawned->rbFrozen);
    std::set<float> xs;
    for (auto* p : crowd->spawned) xs.insert(p->transform().position().x);
    ASSERT_TRUE(sellers->lastPos);
    xs.insert(sellers->lastPos->x);
    EXPECT_EQ(xs.size(), 3u) << "each location serves one NPC";
    EXPECT_EQ(stop->Shopkeeper(), &sellers->spawned->gameObject());

    EnterStop();  // the seller boards after the passengers
    EXPECT_TRUE(sellers->spawned->target);
    EXPECT_FALSE(sellers->spawned->rbFrozen);
    for (auto* p : crowd->spawned) EXPECT_TRUE(p->target);
    // The bus waits the seller service's stop time.
    world.StepSeconds(sellers->stopTime + 0.5f, 0.05f);
    // The wait loop counts down in whole seconds and runs once more at zero, so a wait of 3 lasts
    // about 4 seconds. Half a second past the stop time the bus still stands; a further second
    // later it has left.
    EXPECT_TRUE(bus->IsStopped());
    world.StepSeconds(1.f, 0.05f);
    EXPECT_FALSE(bus->IsStopped());
}

// Two passengers use up both locations. The seller service is still called once, but with an empty
// position.
TEST_F(BusStopTest, SellerGetsNoPositionWhenThePoolIsUsedUp) {
    SpawnLocations({{0, 0, 5}, {1, 0, 5}});
    stop->SetPassengersAmounts(2, 2);
    stop->AddShopkeeper();
    Enter();
    EXPECT_EQ(sellers->calls, 1);
    EXPECT_FALSE(sellers->lastPos);
}

TEST_F(BusStopTest, RefusedSellerLeavesTheStopWithoutOne) {
    SpawnLocations({{0, 0, 5}, {1, 0, 5}});
    stop->SetPassengersAmounts(1, 1);
    stop->AddShopkeeper();
    Enter();
    BusTest::FakeRider* first = sellers->spawned;
    ASSERT_NE(first, nullptr);
    EnterStop();
    bus->StartMoving();
    // Clears the target from the first visit, so that a target found at the end could only come
    // from the second one.
    first->target.reset();

    // The next shift: another seller is still about, so the service makes none.
    stop->ResetBusStop();
    stop->AddShopkeeper();
    sellers->refuse = true;
    Enter();
    // The count covers both visits: the service was asked again and refused, and the stop must not
    // keep pointing at the first seller.
    EXPECT_EQ(sellers->calls, 2);
    EXPECT_EQ(stop->Shopkeeper(), nullptr);
    EnterStop();
    EXPECT_FALSE(first->target) << "the other seller is not sent in from this stop";
}

// The list has two entries while the amount is set to 3; two passengers are expected, so the list
// decides and the amount is ignored.
TEST_F(BusStopTest, FixedListCreatesThoseInOrderAndMarksSpawned) {
    SpawnLocations({{0, 0, 5}, {1, 0, 5}, {2, 0, 5}});
    stop->passengersToSpawn = {{"passengers/man", {}, {}, {}, {}, {}}, {"passengers/woman", {}, {}, {}, {}, {}}};
    stop->SetPassengersAmounts(3, 3);
    Enter();
    EXPECT_EQ(crowd->spawned.size(), 2u);
    EXPECT_EQ(stop->CurrentPassengers().size(), 2u);
    EXPECT_TRUE(stop->SpawnedNPCs());
    EXPECT_FALSE(stop->spawnTrigger->enabled());
}

// The stop has index 2, so the rider bound for 2 is sent to the only spawn location, at z 5, while
// the rider bound for 3 gets no target. The amount of zero keeps new passengers out of the
// picture.
TEST_F(BusStopTest, AlightingSendsOnlyThisStopsRidersToTheKerbAndTheRestRideOn) {
    SpawnLocations({{0, 0, 5}});
    stop->SetIndex(2);
    stop->SetPassengersAmounts(0, 0);
    auto* getsOff = BusTest::FakeRider::Create("Rider", Vector3(0, 0, 0));
    getsOff->destination = 2;
    auto* ridesOn = BusTest::FakeRider::Create("Rider", Vector3(0, 0, 0));
    ridesOn->destination = 3;
    crowd->inBus = {&getsOff->gameObject(), &ridesOn->gameObject()};
    Enter();
    EnterStop();
    ASSERT_TRUE(getsOff->target);
    EXPECT_FLOAT_EQ(getsOff->target->z, 5.f);
    EXPECT_FALSE(ridesOn->target);
}

// Entering disarms the spawn trigger even when no passengers are due, so both marks made
// afterwards are dropped. After the reset a mark is accepted again, and the level passed with the
// dropped one must not linger.
TEST_F(BusStopTest, MarksTakeEffectOnlyWhileTheSpawnTriggerIsArmed) {
    SpawnLocations({{0, 0, 5}});
    stop->SetPassengersAmounts(0, 0);
    Enter();
    stop->AddController(true);
    stop->AddShopkeeper();
    EXPECT_FALSE(stop->addController);
    EXPECT_FALSE(stop->addShopkeeper);
    stop->ResetBusStop();
    EXPECT_FALSE(stop->SpawnedNPCs());
    EXPECT_TRUE(stop->spawnTrigger->enabled());
    stop->AddController(false);
    EXPECT_TRUE(stop->addController);
    EXPECT_FALSE(stop->ControllerMaxLevel());
}

}  // namespace
