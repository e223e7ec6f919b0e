/*
 * Drives a bus through a stepped world and checks how it stops, moves off, works its doors,
 * changes speed, shakes and loses windows. The fixture wires the bus to a balance component, fake
 * stats and two doors, and counts its stop and move-off events; each test then calls the bus
 * directly or starts its stop coroutine and steps simulated time. The game-end flag is static and
 * outlives a test, so the fixture clears it before and after. Random intervals are pinned by
 * making minimum and maximum equal, which fixes the expected times.
 */
#include "game/bus/BusUnit.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "game/bus/BreakableWindow.h"
#include "game/bus/BusDoor.h"
#include "game/bus/BusSounds.h"
#include "game/bus/GameEndManager.h"
#include "game/frame/BalanceManager.h"
#include "tests/support/BusTestFakes.h"

namespace {

using Bus::BusUnit;

struct BusUnitTest : testing::Test {
    engine::World world;
    std::shared_ptr<Balance::BalanceManagerSocket> balanceSocket = std::make_shared<Balance::BalanceManagerSocket>();
    std::shared_ptr<Stats::StatsManagerSocket> statsSocket = std::make_shared<Stats::StatsManagerSocket>();
    BusTest::FakeStats* stats = nullptr;
    BusUnit* bus = nullptr;
    int movedOff = 0, stopped = 0;

    // The sockets, doors and event counters are in place before the closing step, so the first
    // frame of the bus already runs with all of them. The stop time of 5 s set here is what the
    // wait tests measure their steps against.
    BusUnitTest() {
        GameEnd::GameEndManager::IsGameEnd = false;
        auto* b = engine::GameObject::Create("Balance")->AddComponent<Balance::BalanceManager>();
        balanceSocket->Instance = static_cast<Balance::IBalanceManager*>(b);
        stats = engine::GameObject::Create("Stats")->AddComponent<BusTest::FakeStats>();
        statsSocket->Instance = static_cast<Stats::IStatsManager*>(stats);
        bus = engine::GameObject::Create("Bus")->AddComponent<BusUnit>();
        bus->balanceManagerSocket = balanceSocket;
        bus->statsManagerSocket = statsSocket;
        bus->stopTime = 5.f;
        for (int i = 0; i < 2; ++i) bus->doors.push_back(engine::GameObject::Create("Door")->AddComponent<Bus::Doors::BusDoor>());
        bus->OnStartMoving.Add([this] { ++movedOff; });
        bus->OnStop.Add([this] { ++stopped; });
        world.Step(0.01f);
    }
    ~BusUnitTest() override { GameEnd::GameEndManager::IsGameEnd = false; }
};

// The game ends 2 s into the stop and the revive comes at 3 s, both short of the 5 s stop time, so
// the wait is still pending when the bus is set moving by hand. The last 10 s run well past the
// end of that wait, where a second move-off would show in the counter.
TEST_F(BusUnitTest, ReviveDuringTheStopWaitMovesOffOnce) {
    bus->StartCoroutine(bus->StopAndWaitAtBusStop(-1.f, false, {}));
    world.StepSeconds(2.f, 0.05f);
    GameEnd::GameEndManager::IsGameEnd = true;  // lost to the angry crowd
    world.StepSeconds(1.f, 0.05f);
    // The revive clears the flag and sets the bus moving itself.
    GameEnd::GameEndManager::IsGameEnd = false;
    bus->StartMoving();
    EXPECT_EQ(movedOff, 1);
    world.StepSeconds(10.f, 0.05f);
    EXPECT_EQ(movedOff, 1) << "the end of the stop wait must not move off a second time";
    EXPECT_EQ(stats->StopsVisited(), 1);
}

// The flag goes up before any time is stepped, so the whole wait runs with the game over. Ten
// seconds is twice the stop time, so a bus that was going to leave would have left.
TEST_F(BusUnitTest, AfterTheShiftEndedTheBusStaysWithItsDoorsOpen) {
    bus->StartCoroutine(bus->StopAndWaitAtBusStop(-1.f, false, {}));
    GameEnd::GameEndManager::IsGameEnd = true;
    world.StepSeconds(10.f, 0.05f);
    EXPECT_TRUE(bus->IsStopped());
    EXPECT_TRUE(bus->AnyDoorOpen());
    EXPECT_EQ(movedOff, 0);
}

// The 3 s under the ban show that it is the ban, not the wait, that keeps the bus standing. Once
// it is lifted, two frames are enough for the bus to leave and shut its doors.
TEST_F(BusUnitTest, StopTimeBelowZeroLeavesAtOnceAndMovingForbiddenHolds) {
    bus->SetMovingForbidden(true);
    bus->StartCoroutine(bus->StopAndWaitAtBusStop(-2.f, false, {}));
    world.StepSeconds(3.f, 0.05f);
    EXPECT_TRUE(bus->IsStopped());
    bus->SetMovingForbidden(false);
    world.StepFrames(2, 0.05f);
    EXPECT_FALSE(bus->IsStopped());
    EXPECT_FALSE(bus->AnyDoorOpen());
}

// The handler pairs the two subscriptions that belong to one stop, and the wait takes them over.
// Each must fire once during the wait, so the move-off handler may go only after that event is
// raised. The stop and start by hand afterwards raise both events again, and counts still at 1
// prove the handlers were removed.
TEST_F(BusUnitTest, TheWaitRemovesTheStopsHandlersAtItsEnd) {
    int boarding = 0, leaving = 0;
    BusUnit::StopHandler h{bus->OnStop.Add([&] { ++boarding; }), bus->OnStartMoving.Add([&] { ++leaving; })};
    bus->StartCoroutine(bus->StopAndWaitAtBusStop(0.f, false, {h}));
    world.StepSeconds(2.f, 0.05f);
    EXPECT_EQ(boarding, 1);
    EXPECT_EQ(leaving, 1);
    bus->Stop(false);
    bus->StartMoving();
    EXPECT_EQ(boarding, 1);
    EXPECT_EQ(leaving, 1);
}

// One door is opened by hand before moving off, so that there is something the bus could wrongly
// close.
TEST_F(BusUnitTest, ManualDoorsStopWithoutOpeningAndLeaveWithoutClosing) {
    bus->manuallyControlDoors = true;
    bus->Stop(false);
    EXPECT_EQ(stopped, 1);
    EXPECT_FALSE(bus->AnyDoorOpen());
    bus->doors[0]->Open();
    bus->StartMoving();
    EXPECT_TRUE(bus->doors[0]->IsOpen());
}

TEST_F(BusUnitTest, StopByInspectorRaisesNothing) {
    bus->Stop(true);
    EXPECT_TRUE(bus->IsStopped());
    EXPECT_EQ(stopped, 0);
    EXPECT_FALSE(bus->AnyDoorOpen());
}

// A door marked as being at a stop refuses a plain close. Moving off therefore has to clear the
// mark as well as shut the doors.
TEST_F(BusUnitTest, AtAStopTheDoorsAreMarkedAndTheMarkGoesWhenMovingOff) {
    bus->Stop(false);
    EXPECT_TRUE(bus->doors[0]->IsOpen());
    EXPECT_TRUE(bus->doors[0]->AtBusStop());
    bus->doors[0]->Close(false);
    EXPECT_TRUE(bus->doors[0]->IsOpen()) << "a door at a stop stays open";
    bus->StartMoving();
    EXPECT_FALSE(bus->doors[0]->AtBusStop());
    EXPECT_FALSE(bus->AnyDoorOpen());
}

// Both changed speeds come from the balance speed of 10 and the multiplier of 2, not from the
// current speed: raised is 10 * 2 = 20, and lowered is 10 / 2 = 5 even straight after raising. A
// reset with false goes back to 20 while the raised mark is set; with true it drops the mark, so
// the next plain reset gives 10.
TEST_F(BusUnitTest, SpeedsFollowTheBalance) {
    auto* b = static_cast<Balance::BalanceManager*>(balanceSocket->Instance.get());
    b->SetBusSpeed(10.f);
    bus->speedMultiplier = 2.f;
    bus->IncreaseSpeed();
    EXPECT_FLOAT_EQ(bus->Speed(), 20.f);
    bus->DecreaseSpeed();
    EXPECT_FLOAT_EQ(bus->Speed(), 5.f);
    bus->ResetSpeed(false);
    EXPECT_FLOAT_EQ(bus->Speed(), 20.f) << "the raised mark survives a shake";
    bus->ResetSpeed(true);
    EXPECT_FLOAT_EQ(bus->Speed(), 10.f);
    bus->ResetSpeed(false);
    EXPECT_FLOAT_EQ(bus->Speed(), 10.f);
}

// With the interval pinned at 4 s, standing for 9 s would cover two shakes if the time ran on at a
// stop. After moving off, 3.8 s is still short of the shake and 4.2 s is past it. The shake halves
// the speed from 10 to 5, and 1.1 s more outlasts its duration of 1 s.
TEST_F(BusUnitTest, ShakeLowersTheSpeedForItsDurationAndIsHeldWhileStopped) {
    auto* b = static_cast<Balance::BalanceManager*>(balanceSocket->Instance.get());
    b->SetBusSpeed(10.f);
    bus->speedMultiplier = 2.f;
    bus->ResetSpeed(true);
    b->busRandomShakeMinInterval = b->busRandomShakeMaxInterval = 4.f;
    bus->SetUpRide();
    bus->enableRandomShakes = true;
    bus->busShakeCameraEventArgs.Duration = 1.f;
    int shakes = 0;
    bus->OnRandomShake.Add([&](const Player::CameraShakeEventArgs&) { ++shakes; });
    bus->Stop(false);
    world.StepSeconds(9.f, 0.1f);
    EXPECT_EQ(shakes, 0) << "no shake while the bus stands";
    bus->StartMoving();
    world.StepSeconds(3.8f, 0.05f);
    EXPECT_EQ(shakes, 0) << "the time to the shake did not run down at the stop";
    world.StepSeconds(0.4f, 0.05f);
    ASSERT_EQ(shakes, 1);
    EXPECT_FLOAT_EQ(bus->Speed(), 5.f);
    world.StepSeconds(1.1f, 0.05f);
    EXPECT_FLOAT_EQ(bus->Speed(), 10.f);
}

// Breaks pick among the whole windows; with none left the time stands, so the first one
// mended breaks again on the next frame.
TEST_F(BusUnitTest, WindowsBreakOneByOneAndAMendedOneBreaksAgainWhenAllWereBroken) {
    auto* b = static_cast<Balance::BalanceManager*>(balanceSocket->Instance.get());
    b->busWindowBreakMinInterval = b->busWindowBreakMaxInterval = 2.f;
    std::vector<Bus::Windows::BreakableWindow*> windows;
    for (int i = 0; i < 3; ++i) {
        windows.push_back(engine::GameObject::Create("Window")->AddComponent<Bus::Windows::BreakableWindow>());
        bus->windows.emplace_back(windows.back());
    }
    auto broken = [&] {
        int n = 0;
        for (auto* w : windows) n += w->IsBroken() ? 1 : 0;
        return n;
    };
    bus->enableBreakableWindows = true;
    bus->SetUpRide();
    // Stopping 0.1 s short of the first break keeps each later check away from a boundary: the
    // breaks fall near 2, 4 and 6 s, and the checks at 3.9, 5.9 and 7.9 s.
    world.StepSeconds(1.9f, 0.05f);
    EXPECT_EQ(broken(), 0);
    for (int expected = 1; expected <= 3; ++expected) {
        world.StepSeconds(2.f, 0.05f);
        EXPECT_EQ(broken(), expected) << "one break every 2 s, each on a whole window";
    }
    // Five seconds is more than two intervals, so this time is long past while no window is whole.
    // Being overdue is what makes the mended window break within a single frame, after which a
    // later time is set.
    const double next = bus->NextWindowBreakTime();
    world.StepSeconds(5.f, 0.05f);
    EXPECT_EQ(bus->NextWindowBreakTime(), next) << "nothing to break, the time stays";
    windows[1]->RepairWindow();
    world.StepFrames(1, 0.05f);
    EXPECT_TRUE(windows[1]->IsBroken()) << "the mended window broke again at once";
    EXPECT_GT(bus->NextWindowBreakTime(), next);
}

TEST_F(BusUnitTest, WindowsBreakOnlyWhenSwitchedOnAndNotWhileShakesAreHeldAtAStop) {
    auto* b = static_cast<Balance::BalanceManager*>(balanceSocket->Instance.get());
    b->busWindowBreakMinInterval = b->busWindowBreakMaxInterval = 1.f;
    // At 100 s no shake falls within the few seconds of this test, so only the window timing is in
    // play.
    b->busRandomShakeMinInterval = b->busRandomShakeMaxInterval = 100.f;
    auto* w = engine::GameObject::Create("Window")->AddComponent<Bus::Windows::BreakableWindow>();
    bus->windows.emplace_back(w);
    bus->enableBreakableWindows = true;
    bus->SetUpRide();
    bus->enableBreakableWindows = false;
    world.StepSeconds(2.f, 0.05f);
    EXPECT_FALSE(w->IsBroken()) << "breaks are off";
    bus->enableBreakableWindows = true;
    // Shakes are switched on because the hold at a stop covers the breaks together with them. The
    // 1 s interval has run out by the time the bus moves off, so one frame is enough for the
    // break.
    bus->enableRandomShakes = true;
    bus->Stop(false);
    world.StepSeconds(2.f, 0.05f);
    EXPECT_FALSE(w->IsBroken()) << "held with the shakes while the bus stands";
    bus->StartMoving();
    world.StepFrames(1, 0.05f);
    EXPECT_TRUE(w->IsBroken());
}

}  // namespace
