// Pickups on the Suburbs bus, taken through the player's interaction ray: a valuable earns its
// worth and fills the paper bag; stolen money goes back into the bag without counting as
// earnings; a pickup is not takeable before its delay and pays once however often it is clicked.
#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/io/ScopedDataFolder.h"
#include "engine/physics/Rigidbody.h"
#include "game/bus/GameEndManager.h"
#include "game/passengers/pickups/PickupableMoney.h"
#include "game/passengers/pickups/ValuablePickupableItem.h"
#include "game/player/InteractableRaycast.h"
#include "game/player/KuliokUnit.h"
#include "game/player/MoneyManager.h"
#include "game/scenes/GameContent.h"
#include "tests/support/ItemScene.h"
#include "tests/support/ScriptedConductor.h"

namespace {

using engine::GameObject;
using engine::Vector3;

struct PickupsTest : testing::Test {
    engine::ScopedDataFolder data;
    engine::World world;
    PickupsTest() {
        Scenes::RegisterScenes();
        Scenes::RegisterPrefabs();
    }
    ~PickupsTest() override { GameEnd::GameEndManager::IsGameEnd = false; }
};

// A pickup held still in front of the player's view, inside the ray's reach.
GameObject* InView(testing_support::RouteHarness& h, const char* prefab) {
    auto* ray = h.world().FindObjectOfType<Player::InteractableRaycast>();
    engine::Transform& view = ray->mainCamera->transform();
    const Vector3 at = view.position() + view.forward() * 1.2f;
    GameObject* go = engine::Instantiate(engine::Prefab::Named(prefab), at, engine::Quat::identity);
    if (auto* rb = go->GetComponent<engine::Rigidbody>()) rb->SetIsKinematic(true);
    return go;
}

TEST_F(PickupsTest, ValuableEarnsItsWorthAndFillsThePaperBag) {
    testing_support::RouteHarness h(world, Scenes::kSuburbsDayScene);
    ASSERT_TRUE(h.loaded());
    testing_support::ScriptedConductor conductor(h);
    conductor.servePassengers = false;
    h.SetConductor(&conductor);
    auto* money = world.FindObjectOfType<Player::MoneyManager>();
    ASSERT_NE(money, nullptr);
    Player::KuliokUnit* bag = money->kuliokUnit.get();
    ASSERT_NE(bag, nullptr);

    GameObject* go = InView(h, "ValuableWatch");
    auto* valuable = go->GetComponent<Pickupables::ValuablePickupableItem>();
    const int worth = valuable->Cost();
    EXPECT_GE(worth, 10);
    EXPECT_LT(worth, 20);
    const int earned = money->MoneyEarnedOnRoute(), inBag = money->TotalAmount(), inPaperBag = bag->TotalAmount();

    // Within its delay the ray finds nothing to take.
    conductor.PickUp(go);
    h.StepFrames(2);
    EXPECT_EQ(money->MoneyEarnedOnRoute(), earned);
    EXPECT_FALSE(valuable->IsTaken());

    h.StepFrames(40);
    for (int click = 0; click < 3; ++click) {
        conductor.PickUp(go);
        h.StepFrames(2);
    }
    EXPECT_EQ(money->MoneyEarnedOnRoute(), earned + worth) << "paid once";
    EXPECT_EQ(money->TotalAmount(), inBag + worth);
    EXPECT_EQ(bag->TotalAmount(), inPaperBag + worth);
    h.StepFrames(30);
    EXPECT_EQ(world.FindObjectOfType<Pickupables::ValuablePickupableItem>(), nullptr) << "it shrank away";
}

TEST_F(PickupsTest, StolenMoneyGoesBackIntoTheBag) {
    testing_support::RouteHarness h(world, Scenes::kSuburbsDayScene);
    ASSERT_TRUE(h.loaded());
    testing_support::ScriptedConductor conductor(h);
    conductor.servePassengers = false;
    h.SetConductor(&conductor);
    auto* money = world.FindObjectOfType<Player::MoneyManager>();
    GameObject* go = InView(h, "MoneyDrop");
    go->GetComponent<Pickupables::PickupableMoney>()->SetMoneyAmount(7);
    const int earned = money->MoneyEarnedOnRoute(), inBag = money->TotalAmount();
    h.StepFrames(40);
    conductor.PickUp(go);
    h.StepFrames(2);
    EXPECT_EQ(money->TotalAmount(), inBag + 7);
    EXPECT_EQ(money->MoneyEarnedOnRoute(), earned) << "not route earnings";
}

}  // namespace
