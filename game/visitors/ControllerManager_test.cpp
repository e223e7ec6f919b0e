/*
 * Tests the inspector manager against a small hand-built world: a fake stats manager, a bus with
 * its route controller, and a prefab that carries only the inspector's AI and body. The fixture
 * wires the manager through two sockets, runs one frame, and then each test drives it from outside
 * by spawning and removing inspectors. Results are read back from the spawned body, the fake's
 * counters, the bus and the manager's own index. The index lives in the manager, so what one spawn
 * does depends on the spawns before it in the same test.
 */
#include "game/visitors/ControllerManager.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/scene/ObjectBuilder.h"
#include "game/bus/BusUnit.h"
#include "game/bus/RouteController.h"
#include "game/visitors/Controller.h"
#include "game/visitors/ControllerAI.h"
#include "tests/support/FakeStatsManager.h"

using namespace engine;
using Controllers::Controller;
using Controllers::ControllerManager;
using Controllers::ControllerStrategy;

namespace {

std::shared_ptr<const ControllerStrategy> Level(float health) {
    auto l = std::make_shared<ControllerStrategy>();
    l->maxHealth = health;
    return l;
}

struct ServiceFixture : testing::Test {
    // Declared first, so it exists before the constructor body creates objects in it and is
    // destroyed after the members below.
    World world;
    std::shared_ptr<Controllers::ControllerManagerSocket> socket = std::make_shared<Controllers::ControllerManagerSocket>();
    std::shared_ptr<Stats::StatsManagerSocket> statsSocket = std::make_shared<Stats::StatsManagerSocket>();
    testing_support::FakeStatsManager* stats = nullptr;
    ControllerManager* service = nullptr;
    Bus::BusUnit* bus = nullptr;

    ServiceFixture() {
        BuildScope scope;
        stats = GameObject::Create("Stats")->AddComponent<testing_support::FakeStatsManager>();
        // The socket is filled before the manager is made and handed it, so the manager finds the
        // fake from its first frame.
        statsSocket->Instance = static_cast<Stats::IStatsManager*>(stats);
        auto* busObject = GameObject::Create("Bus");
        bus = busObject->AddComponent<Bus::BusUnit>();
        auto* driver = busObject->AddComponent<Bus::RouteController>();
        driver->busController = bus;
        service = Make("ControllerManager").Add<ControllerManager>([&](ControllerManager& m) {
            m.controllerManagerSocket = socket;
            m.statsManagerSocket = statsSocket;
            m.routeController = driver;
            m.controllerPrefab = Prefab{"TestInspector", [] {
                                            auto* o = GameObject::Create("TestInspector");
                                            o->AddComponent<Controllers::ControllerAI>();
                                            o->AddComponent<Controller>();
                                            return o;
                                        }};
            // Two levels with different health, 3 and 7, so the health of a spawned body tells
            // which level it was given.
            m.controllerStrategies = {Level(3.f), Level(7.f)};
        });
    }

    void SetUp() override { world.StepFrames(1); }

    // Null means that the manager spawned nothing or that the object has no Controller, so tests
    // assert the result before using it.
    Controller* Spawn(bool maxLevel, bool increment) {
        GameObject* o = service->SpawnController(nullptr, nullptr, maxLevel, increment);
        return o ? o->GetComponent<Controller>() : nullptr;
    }
};

TEST_F(ServiceFixture, RegistersInItsSocket) { EXPECT_EQ(socket->Instance.get(), service); }

TEST_F(ServiceFixture, LevelsAdvanceFromTheLowestAndTheHighestRepeats) {
    struct Case {
        bool maxLevel, increment;
        float health;
        int indexAfter;
    };
    // Three ordinary spawns on two levels: 0, 1, 1; a spawn that does not advance leaves the
    // next one on its level; the highest level still advances the index.
    const Case cases[] = {{false, true, 3.f, 0}, {false, false, 7.f, 0}, {false, true, 7.f, 1},
                          {false, true, 7.f, 1}, {true, true, 7.f, 1}};
    // The cases share one manager and must run in this order. After the first spawn the index is
    // 0; the second takes level 1 (health 7) without advancing, so the third gets level 1 again
    // and only then moves the index to 1, where it stays.
    for (const Case& c : cases) {
        Controller* body = Spawn(c.maxLevel, c.increment);
        ASSERT_TRUE(body);
        EXPECT_FLOAT_EQ(body->Health(), c.health);
        EXPECT_EQ(service->CurrentStrategyIndex(), c.indexAfter);
        EXPECT_EQ(service->ControllerInBus().get(), body);
        service->RemoveController();
        // The frame lets the removal finish before the next case spawns its own inspector.
        world.StepFrames(1);
    }
}

TEST_F(ServiceFixture, TheHighestLevelAtTheFirstSpawnStillAdvancesTheIndex) {
    Controller* body = Spawn(true, true);
    ASSERT_TRUE(body);
    EXPECT_FLOAT_EQ(body->Health(), 7.f);
    // The body has the health of level 1 while the index is 0: the index follows the number of
    // advancing spawns, not the level handed out.
    EXPECT_EQ(service->CurrentStrategyIndex(), 0);
}

TEST_F(ServiceFixture, AnInspectorCallsOnlyTheSubscribersItWasCreatedWith) {
    int before = 0, after = 0, chaseBefore = 0;
    service->OnControllerEnteredBus().Add([&] { ++before; });
    service->OnActivateFollowPlayer().Add([&] { ++chaseBefore; });
    Controller* body = Spawn(false, true);
    ASSERT_TRUE(body);
    // Added after the spawn, so the raise below must not reach it: the inspector keeps the
    // subscribers of its spawn time.
    service->OnControllerEnteredBus().Add([&] { ++after; });
    body->OnEnteredBus.Raise();
    body->GetComponent<Controllers::ControllerAI>()->OnActivateFollowPlayer.Raise();
    EXPECT_EQ(before, 1);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(chaseBefore, 1);
}

TEST_F(ServiceFixture, RemovalCountsOneSentAwayAndASecondCallChangesNothing) {
    ASSERT_TRUE(Spawn(false, true));
    EXPECT_EQ(stats->TicketInspectorsMet(), 1);
    int removed = 0;
    service->OnControllerRemoved().Add([&] { ++removed; });
    service->RemoveController();
    world.StepFrames(1);
    EXPECT_FALSE(service->ControllerInBus());
    EXPECT_EQ(stats->TicketInspectorsSentAway(), 1);
    EXPECT_EQ(removed, 1);
    // With no inspector left the call must leave both the statistic and the event count at 1.
    service->RemoveController();
    EXPECT_EQ(stats->TicketInspectorsSentAway(), 1);
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(world.FindObjectsOfType<Controller>(true).size(), 0u);
}

TEST_F(ServiceFixture, ARemovalSpeedsTheBusUpOnlyWhileItMoves) {
    for (bool stopped : {true, false}) {
        SCOPED_TRACE(stopped ? "stopped" : "moving");
        // Clears the speed state between passes, so that the second pass does not inherit anything
        // from the first.
        bus->ResetSpeed(true);
        if (stopped) bus->InitialStop();
        else bus->StartMoving();
        ASSERT_TRUE(Spawn(false, true));
        service->RemoveController();
        EXPECT_EQ(bus->IsSpeedIncreased(), !stopped);
        world.StepFrames(1);
    }
}

}  // namespace
