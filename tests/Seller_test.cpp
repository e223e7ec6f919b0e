// The travelling seller on a route: it comes to a stop when the crowd is calm, boards after the
// passengers, stays its time and goes; the shift carries on.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/io/ScopedDataFolder.h"
#include "engine/physics/Rigidbody.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/shop/ShopkeeperAI.h"
#include "game/bus/BusStop.h"
#include "game/bus/BusUnit.h"
#include "game/bus/GameEndManager.h"
#include "game/bus/RouteController.h"
#include "game/scenes/BuildIndices.h"
#include "game/scenes/GameContent.h"
#include "game/shop/Shopkeeper.h"
#include "game/shop/ShopkeeperManager.h"
#include "tests/support/RouteHarness.h"
#include "tests/support/ScriptedConductor.h"

namespace {

using testing_support::RouteHarness;

struct SellerRouteTest : testing::Test {
    engine::ScopedDataFolder data;
    engine::World world;
    SellerRouteTest() {
        Scenes::RegisterScenes();
        Scenes::RegisterPrefabs();
    }
    ~SellerRouteTest() override { GameEnd::GameEndManager::IsGameEnd = false; }
};

TEST_F(SellerRouteTest, CalmCrowdBringsTheSellerWhoBoardsStaysItsTimeAndGoes) {
    RouteHarness h(world, Scenes::kSuburbsDayScene);
    ASSERT_TRUE(h.loaded());
    testing_support::ScriptedConductor conductor(h);
    h.SetConductor(&conductor);
    auto* sellers = engine::FindObjectsOfType<Shopkeepers::ShopkeeperManager>().front();
    int removed = 0;
    sellers->OnShopkeeperRemoved.Add([&] { ++removed; });

    ASSERT_TRUE(h.RunUntil([&] { return sellers->ShopkeeperInBus().get() != nullptr; }, 300.0)) << "a calm crowd brings the seller";
    engine::Ref<Shopkeepers::Shopkeeper> seller = sellers->ShopkeeperInBus();
    const int stopIndex = h.driver()->NextStopIndex();
    EXPECT_NE(stopIndex, static_cast<int>(h.driver()->BusStops().size()) - 1) << "never at the last stop";
    EXPECT_EQ(static_cast<std::uint32_t>(seller->rb->constraints()) &
                  static_cast<std::uint32_t>(engine::RigidbodyConstraints::FreezePosition),
              static_cast<std::uint32_t>(engine::RigidbodyConstraints::FreezePosition))
        << "it waits frozen at the kerb";
    EXPECT_EQ(seller->SellableItems().size(), seller->SellableItemsFactories().size());

    ASSERT_TRUE(h.RunUntil([&] { return !seller || seller->IsInBus(); }, 120.0));
    ASSERT_TRUE(seller) << "it boards before its stay ends";
    EXPECT_TRUE(sellers->timeLabel->activeSelf());
    EXPECT_TRUE(h.bus()->IsStopped());

    ASSERT_TRUE(h.RunUntil([&] { return removed > 0; }, sellers->ShopkeeperStayTime() + 30.0));
    EXPECT_EQ(removed, 1);
    EXPECT_FALSE(sellers->ShopkeeperInBus());
    EXPECT_EQ(h.RunShift(600.0), Scenes::ShiftResult::Won);
}

}  // namespace
