// Pickups on the Suburbs bus, taken through the player's interaction ray: a valuable earns its
// worth and fills the paper bag; stolen money goes back into the bag without counting as
// earnings; a pickup is not takeable before its delay and pays once however often it is clicked;
// a rider who carries a valuable drops it when knocked over, and its owner minds the loss.
#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/io/ScopedDataFolder.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/physics/Rigidbody.h"
#include "game/bus/BusStop.h"
#include "game/bus/BusUnit.h"
#include "game/bus/RouteController.h"
#include "game/frame/StateController.h"
#include "game/passengers/Passenger.h"
#include "game/passengers/PassengerAI.h"
#include "game/passengers/PassengerParticles.h"
#include "game/passengers/PassengersManager.h"
#include "game/bus/GameEndManager.h"
#include "game/passengers/pickups/PickupableMoney.h"
#include "game/passengers/pickups/ValuablePickupableItem.h"
#include "game/player/InteractableRaycast.h"
#include "game/player/KuliokUnit.h"
#include "game/player/MoneyManager.h"
#include "game/scenes/GameContent.h"
#include "tests/support/HonestRiders.h"
#include "tests/support/ItemScene.h"
#include "tests/support/ScriptedConductor.h"
#include "tests/support/TestSeed.h"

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

// A rider boarding at the first stop with a watch: a knock drops it beside the body, the
// knockout sparks play, and the watch picked up fills the paper bag while its owner grows cross.
TEST_F(PickupsTest, KnockedDownCarrierDropsItsValuableForThePaperBag) {
    engine::Random::InitState(testing_support::SeedFromEnvironment().value_or(2u));
    testing_support::RouteHarness h(world, Scenes::kSuburbsDayScene);
    ASSERT_TRUE(h.loaded());
    // A quiet bus: broken windows and jolts of the road knock riders over.
    h.bus()->enableBreakableWindows = false;
    h.bus()->enableRandomShakes = false;
    testing_support::KeepTheCrowdFromEndingTheShift(h);
    testing_support::ScriptedConductor conductor(h);
    conductor.servePassengers = false;
    h.SetConductor(&conductor);
    h.driver()->busStops[0]->passengersToSpawn.push_back(
        {"passengers/man", Passengers::PayingMethods::Wait, Passengers::DesireToSit::Stand,
         Passengers::PaymentTypes::Cash, "", "ValuableWatch"});
    auto* crowd = world.FindObjectOfType<Passengers::PassengersManager>();
    auto* money = world.FindObjectOfType<Player::MoneyManager>();
    Player::KuliokUnit* paperBag = money->kuliokUnit.get();
    ASSERT_TRUE(crowd && paperBag);

    Passengers::Passenger* carrier = nullptr;
    ASSERT_TRUE(h.RunUntil(
        [&] {
            if (h.bus()->IsStopped()) return false;
            for (Passengers::Passenger* p : crowd->PassengersInBusList())
                if (p->aiController->ValuablePickupableItemPrefab()) carrier = p;
            return carrier != nullptr;
        },
        120.0))
        << "the rider with the watch did not board";
    Passengers::PassengerParticles* fx = carrier->particlesController.get();
    ASSERT_NE(fx, nullptr);
    EXPECT_TRUE(fx->valuableItemParticles->isEmitting()) << "the watch glints while carried";
    EXPECT_TRUE(engine::FindObjectsOfType<Pickupables::ValuablePickupableItem>().empty()) << "hidden while carried";

    carrier->aiController->HandleGettingHit(Vector3(0.f, 250.f, 0.f), 2.f, engine::ForceMode::Impulse);
    EXPECT_TRUE(carrier->DroppedValuable());
    EXPECT_FALSE(fx->valuableItemParticles->isEmitting());
    EXPECT_TRUE(fx->knockoutParticles->isEmitting());
    const auto shown = engine::FindObjectsOfType<Pickupables::ValuablePickupableItem>();
    ASSERT_EQ(shown.size(), 1u);
    engine::Ref<Pickupables::ValuablePickupableItem> watch = shown.front();
    const int worth = watch->Cost();

    // It falls in the bus; once its owner is back on its feet, off the watch, the conductor
    // steps up to it and picks it up.
    auto* ai = carrier->aiController.get();
    ASSERT_TRUE(h.RunUntil([&] { return !ai->IsFlying() && !ai->IsStandingUp(); }, 15.0));
    h.StepFrames(30);
    ASSERT_TRUE(watch);
    engine::Transform& body = world.FindObjectOfType<Frame::StateController>()->transform();
    const Vector3 at = body.parent()->InverseTransformPoint(watch->transform().position());
    EXPECT_LT(std::abs(at.x), 1.3f) << "inside the bus";
    EXPECT_GT(at.y, -0.2f);
    body.SetLocalPosition(Vector3(0.15f, body.localPosition().y, at.z + 0.6f));
    h.StepFrames(5);
    const int earned = money->MoneyEarnedOnRoute(), inPaperBag = paperBag->TotalAmount();
    int complaints = 0;
    carrier->OnValuableTaken.AddFor(carrier, [&] { ++complaints; });
    const float discontent = carrier->Discontent();
    conductor.PickUp(&watch->gameObject());
    h.StepFrames(3);
    EXPECT_EQ(paperBag->TotalAmount() - inPaperBag, worth);
    EXPECT_EQ(money->MoneyEarnedOnRoute() - earned, worth);
    EXPECT_EQ(complaints, 1) << "its owner hears of the loss";
    EXPECT_GT(carrier->Discontent(), discontent);
}

}  // namespace
