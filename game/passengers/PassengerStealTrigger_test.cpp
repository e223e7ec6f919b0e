/*
 * Walks a player's collider out of a passenger's trigger in a stepped physics world and compares
 * what the bag lost with what the passenger gained. The fixture takes luck out of it, with a
 * chance of 1, no light and a fixed amount, so a test can change one condition and expect exact
 * totals. The trigger's cooldown of 1 s starts with the trigger itself, so tests that expect a
 * theft step past it first.
 */
#include "game/passengers/PassengerStealTrigger.h"

#include <algorithm>
#include <map>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/passengers/Passenger.h"
#include "tests/support/FakeMoneyManager.h"
#include "tests/support/FakePassengersManager.h"

namespace Passengers {
namespace {

using namespace engine;

// Goes on the player and into the trigger's playerMask; if the two differed, no exit would count.
constexpr int kPlayerLayer = 8;

using Bag = testing_support::FakeMoneyManager;

class StealTriggerTest : public ::testing::Test {
protected:
    World world;
    testing_support::FakePassengersManager* crowd = nullptr;
    Bag* bag = nullptr;
    Passenger* thief = nullptr;
    PassengerStealTrigger* trigger = nullptr;
    GameObject* player = nullptr;

    void SetUp() override {
        crowd = GameObject::Create("Crowd")->AddComponent<testing_support::FakePassengersManager>();
        crowd->stealInDarkChance = 1.f;
        crowd->unlit = true;
        bag = GameObject::Create("Money")->AddComponent<Bag>();
        auto crowdSocket = std::make_shared<PassengersManagerSocket>();
        // The trigger looks its services up through the sockets at every exit, so they are filled
        // before the first walk-out.
        crowdSocket->Instance = static_cast<IPassengersManager*>(crowd);
        auto moneySocket = std::make_shared<Player::MoneyManagerSocket>();
        moneySocket->Instance = static_cast<Player::IMoneyManager*>(bag);
        GameObject* go = GameObject::Create("Passenger");
        thief = go->AddComponent<Passenger>();
        // A passenger outside the bus is refused before anything else is looked at.
        thief->SetIsInBus(true);
        GameObject* zone = GameObject::Create("StealZone", &go->transform());
        auto* box = zone->AddComponent<BoxCollider>();
        box->SetSize(Vector3(2.f));
        box->SetIsTrigger(true);
        trigger = zone->AddComponent<PassengerStealTrigger>();
        trigger->passengersManagerSocket = crowdSocket;
        trigger->moneyManagerSocket = moneySocket;
        trigger->passenger = thief;
        trigger->playerMask = LayerMask::Layer(kPlayerLayer);
        trigger->minAmountToSteal = 5;
        // Excluded from the draw, so a range of 5 to 6 gives 5 each time.
        trigger->maxAmountToSteal = 6;
        trigger->stealCooldown = 1.f;
        player = GameObject::Create("Player");
        player->SetLayer(kPlayerLayer);
        // Kinematic, so the body stays where the test puts it instead of falling.
        player->AddComponent<Rigidbody>()->SetIsKinematic(true);
        player->AddComponent<BoxCollider>()->SetSize(Vector3(0.5f));
        player->transform().SetPosition(Vector3(0.f, 0.f, 0.f));
    }

    /// The player steps out of the trigger and back in.
    void WalkOutAndBack() {
        player->transform().SetPosition(Vector3(5.f, 0.f, 0.f));
        // The exit is noticed while stepping, not by the move itself. Coming back matters too,
        // since the next exit needs an overlap to leave.
        world.StepFrames(2);
        player->transform().SetPosition(Vector3(0.f));
        world.StepFrames(2);
    }
};

// One walk-out, one theft of exactly the amount; the cooldown holds off the next walk-outs.
TEST_F(StealTriggerTest, TakesMoneyOncePerCooldown) {
    world.StepSeconds(1.1f);
    WalkOutAndBack();
    EXPECT_EQ(bag->deducted, 5);
    EXPECT_EQ(thief->MoneyStolen(), 5);
    EXPECT_EQ(bag->flashes, 1);
    // Only a few frames after the theft, so still within the 1 s.
    WalkOutAndBack();
    EXPECT_EQ(bag->deducted, 5);
    world.StepSeconds(1.1f);
    WalkOutAndBack();
    EXPECT_EQ(bag->deducted, 10);
    EXPECT_EQ(thief->MoneyStolen(), 10);
}

TEST_F(StealTriggerTest, NothingInTheFirstCooldownNorFromAnEmptyBagNorInTheLight) {
    WalkOutAndBack();
    EXPECT_EQ(bag->deducted, 0);
    world.StepSeconds(1.1f);
    // The cooldown is over from here on, so light, and then the empty bag, is all that prevents
    // the theft.
    crowd->unlit = false;
    WalkOutAndBack();
    EXPECT_EQ(bag->deducted, 0);
    crowd->unlit = true;
    bag->total = 0;
    WalkOutAndBack();
    EXPECT_EQ(bag->deducted, 0);
    EXPECT_EQ(thief->MoneyStolen(), 0);
}

TEST_F(StealTriggerTest, NeverMoreThanTheBagHolds) {
    // Less than the draw of 5, so both the deduction and the stolen total must come out as 3.
    bag->total = 3;
    world.StepSeconds(1.1f);
    WalkOutAndBack();
    EXPECT_EQ(bag->deducted, 3);
    EXPECT_EQ(thief->MoneyStolen(), 3);
}

TEST_F(StealTriggerTest, BusyPassengerDoesNotSteal) {
    world.StepSeconds(1.1f);
    thief->ActivateInteraction(GameObject::Create("Someone"));
    WalkOutAndBack();
    // With the interaction over, being out of the bus is the only obstacle left. Both walk-outs
    // come after the cooldown, so neither zero is a matter of timing.
    thief->DeactivateInteraction(false);
    thief->SetIsInBus(false);
    WalkOutAndBack();
    EXPECT_EQ(bag->deducted, 0);
}

}  // namespace
}  // namespace Passengers
