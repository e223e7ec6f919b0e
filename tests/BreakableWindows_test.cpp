// The bus's windows in a route scene: the bus breaks them one by one during the ride, a broken
// one knocks down and draws in the riders next to it, and the conductor mends them through the
// aim: holding interact, or with one press once the seller's quantum tape is bought.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/io/ScopedDataFolder.h"
#include "engine/physics/CharacterController.h"
#include "game/bus/BreakableWindow.h"
#include "game/bus/BusUnit.h"
#include "game/bus/GameEndManager.h"
#include "game/frame/BalanceManager.h"
#include "game/frame/BuildIndices.h"
#include "game/scenes/GameContent.h"
#include "game/scenes/prefabs/BusPrefab.h"
#include "game/shop/ShopkeeperManager.h"
#include "tests/support/HonestRiders.h"
#include "tests/support/RouteHarness.h"
#include "tests/support/ScriptedConductor.h"
#include "tests/support/TestSeed.h"

namespace {

using Bus::Windows::BreakableWindow;
using testing_support::RouteHarness;
using testing_support::ScriptedConductor;

struct BreakableWindowsTest : testing::Test {
    engine::ScopedDataFolder data;
    engine::World world;
    BreakableWindowsTest() {
        Scenes::RegisterScenes();
        Scenes::RegisterPrefabs();
        if (auto seed = testing_support::SeedFromEnvironment()) engine::Random::InitState(*seed);
    }
    ~BreakableWindowsTest() override { GameEnd::GameEndManager::IsGameEnd = false; }

    static std::vector<BreakableWindow*> Windows(const RouteHarness& h) {
        std::vector<BreakableWindow*> out;
        for (auto& ref : h.bus()->windows)
            if (auto* w = ref.get()) out.push_back(w);
        return out;
    }
    static int Broken(const RouteHarness& h) {
        int n = 0;
        for (auto* w : Windows(h)) n += w->IsBroken() ? 1 : 0;
        return n;
    }

    // Waits for riders aboard, then has the bus break every window quickly.
    void BreakAll(RouteHarness& h, ScriptedConductor& conductor) {
        ASSERT_TRUE(h.loaded());
        ASSERT_TRUE(h.bus()->enableBreakableWindows) << "a route scene's bus breaks its windows";
        ASSERT_GE(Windows(h).size(), 4u);
        conductor.repairWindows = false;
        ASSERT_TRUE(h.RunUntil([&] { return h.crowd()->PassengersInBus().size() >= 3; }, 300.0));
        auto* balance = world.FindObjectOfType<Balance::BalanceManager>();
        ASSERT_NE(balance, nullptr);
        balance->busWindowBreakMinInterval = balance->busWindowBreakMaxInterval = 0.5f;
        h.bus()->SetUpRide();
        ASSERT_TRUE(h.RunUntil([&] { return Broken(h) == static_cast<int>(Windows(h).size()); }, 60.0));
        balance->busWindowBreakMinInterval = balance->busWindowBreakMaxInterval = 1000.f;
    }

    // Whether the conductor stands within the bus's walls.
    bool ConductorAboard(const RouteHarness& h) const {
        auto* body = world.FindObjectOfType<engine::CharacterController>();
        if (!body) return false;
        const auto local = h.bus()->transform().InverseTransformPoint(body->transform().position());
        return std::fabs(local.x) < Scenes::BusShape::kWidth / 2.f && std::fabs(local.z) < Scenes::BusShape::kLength / 2.f;
    }

    // Riders drawn to a pane crowd the conductor mending it: they never shove it out of the bus.
    void MendAll(RouteHarness& h, ScriptedConductor& conductor) {
        conductor.repairWindows = true;
        const int before = conductor.windowsRepaired();
        ASSERT_TRUE(ConductorAboard(h));
        bool aboard = true;
        ASSERT_TRUE(h.RunUntil(
            [&] {
                aboard = aboard && ConductorAboard(h);
                return Broken(h) == 0 || !aboard;
            },
            400.0))
            << Broken(h) << " still broken";
        ASSERT_TRUE(aboard) << "the conductor was pushed out of the bus";
        h.Step();  // the conductor sees the last one mended when it next acts
        // With every window broken the first one mended broke again at once, so one more.
        EXPECT_GE(conductor.windowsRepaired() - before, static_cast<int>(Windows(h).size()));
    }
};

TEST_F(BreakableWindowsTest, BrokenWindowsDrawInRidersAndTheConductorHoldsToMendThem) {
    RouteHarness h(world, Scenes::kSuburbsDayScene);
    // The ride itself is under test, not a chase by the inspector.
    testing_support::MakeRidersHonestWhenAnInspectorBoards(h);
    // Riders drawn in again and again sour fast: the shift must outlast the mending.
    testing_support::KeepTheCrowdFromEndingTheShift(h);
    ScriptedConductor conductor(h);
    h.SetConductor(&conductor);
    BreakAll(h, conductor);
    for (auto* w : Windows(h)) {
        EXPECT_TRUE(w->IsHold());
        EXPECT_FLOAT_EQ(w->HoldTime(), static_cast<float>(w->timeToRepair));
    }
    // The seats line the windows: some rider is soon listed and pulled.
    EXPECT_TRUE(h.RunUntil(
        [&] {
            for (auto* w : Windows(h))
                if (w->PulledRagdolls() > 0) return true;
            return false;
        },
        120.0));
    MendAll(h, conductor);
    const auto result = h.RunShift(900.0);
    EXPECT_TRUE(result == Scenes::ShiftResult::Won) << "the ride goes on to its end";
}

TEST_F(BreakableWindowsTest, WithTheQuantumTapeOnePressMendsAWindow) {
    RouteHarness h(world, Scenes::kSuburbsDayScene);
    testing_support::KeepTheCrowdFromEndingTheShift(h);
    ScriptedConductor conductor(h);
    h.SetConductor(&conductor);
    auto sellers = world.FindObjectsOfType<Shopkeepers::ShopkeeperManager>();
    ASSERT_FALSE(sellers.empty());
    h.StepFrames(2);
    sellers.front()->SetQuantumTapePurchased(true);
    BreakAll(h, conductor);
    for (auto* w : Windows(h)) {
        EXPECT_FALSE(w->IsHold());
        EXPECT_FLOAT_EQ(w->HoldTime(), 0.f);
    }
    const int presses = conductor.interactions();
    MendAll(h, conductor);
    EXPECT_GE(conductor.interactions() - presses, static_cast<int>(Windows(h).size()));
    sellers.front()->SetQuantumTapePurchased(false);
    for (auto* w : Windows(h)) EXPECT_TRUE(w->IsHold()) << "giving the tape up brings the hold back";
}

}  // namespace
