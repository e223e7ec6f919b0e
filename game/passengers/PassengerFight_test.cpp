/*
 * Drives a passenger and its fight component through blows, blocks, punches and changes of
 * readiness, and checks the outcome through getters and event counters. MakeFighter builds a
 * linked pair and steps one frame, so the tests start from components that have already been
 * through a frame. The table behind FightBlows plays sequences of blows against one fighter, while
 * the other tests each set up a rule of their own, such as the threshold or the effect of winning.
 */
#include "game/passengers/PassengerFight.h"

#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "game/passengers/Passenger.h"

namespace Passengers {
namespace {

using namespace engine;

struct Fighter {
    Passenger* passenger = nullptr;
    PassengerFight* fight = nullptr;
};

// The links are set in both directions, and health, threshold and increment written, before the
// frame is stepped, so whatever runs in that first frame already finds them in place.
Fighter MakeFighter(World& world, int maxHealth, float threshold, float increment = 1.f) {
    GameObject* go = GameObject::Create("Passenger");
    Fighter f;
    f.passenger = go->AddComponent<Passenger>();
    f.fight = go->AddComponent<PassengerFight>();
    f.fight->regularController = f.passenger;
    f.passenger->fightController = f.fight;
    f.fight->SetMaxHealth(maxHealth);
    f.fight->SetAggressivenessThreshold(threshold);
    f.fight->aggressivenessIncrement = increment;
    world.StepFrames(1);
    return f;
}

// One row of the blow table. The reported list holds the health after each blow that lands, in
// order, so a blocked blow leaves no entry in it. The name ends up in the test's name, so it must
// be unique and made of letters, digits or underscores.
struct BlowCase {
    const char* name;
    int health;
    std::vector<int> blows;  // damage; 0 announces a block before the next blow
    std::vector<int> reported;
    int finalHealth;
    bool knockedOut;
};

class FightBlows : public ::testing::TestWithParam<BlowCase> {};

TEST_P(FightBlows, TakesBlowsAsTheTableSays) {
    const BlowCase& c = GetParam();
    World world;
    Fighter f = MakeFighter(world, c.health, 5.f);
    f.fight->StartFightingStage();
    std::vector<int> reported;
    int knockouts = 0, passengerKnockouts = 0;
    f.fight->OnTakeDamage.Add([&](int h) { reported.push_back(h); });
    f.fight->OnKnockedOut.Add([&] { ++knockouts; });
    f.passenger->OnKnockedOut.Add([&](Passenger*) { ++passengerKnockouts; });
    // Zero is the marker for a block, so a row can't express a blow of no damage. With 10 health,
    // {0, 3, 3} blocks the first 3, and the second 3 leaves 7, which is the single value reported.
    for (int d : c.blows) {
        if (d == 0)
            f.fight->TryBlockAttack(true);
        else
            f.fight->TryTakeDamage(d, false);
    }
    EXPECT_EQ(reported, c.reported);
    EXPECT_EQ(f.fight->Health(), c.finalHealth);
    EXPECT_EQ(f.fight->IsKnockedOut(), c.knockedOut);
    EXPECT_EQ(f.fight->LostFight(), c.knockedOut);
    EXPECT_EQ(f.passenger->IsKnockedOut(), c.knockedOut);
    // A knockout must raise each event exactly once, so a doubled event fails here just as a
    // missing one does.
    EXPECT_EQ(knockouts, c.knockedOut ? 1 : 0);
    EXPECT_EQ(passengerKnockouts, c.knockedOut ? 1 : 0);
    EXPECT_EQ(f.fight->InFight(), !c.knockedOut);
    // Every row has at least one blow that lands, so this needs no column of its own.
    EXPECT_TRUE(f.fight->TookDamage());
}

// BlockThenBlockAgain loses neither 3 and ends at 10 - 2 = 8. ExactlyZero goes 6, 3, 0 and shows
// that a health of zero already counts as knocked out.
INSTANTIATE_TEST_SUITE_P(
    Cases, FightBlows,
    ::testing::Values(BlowCase{"Plain", 10, {3, 3}, {7, 4}, 4, false},
                      // A block absorbs exactly one blow; the next one lands.
                      BlowCase{"BlockOnce", 10, {0, 3, 3}, {7}, 7, false},
                      BlowCase{"BlockThenBlockAgain", 10, {0, 3, 0, 3, 2}, {8}, 8, false},
                      // Overkill reports the negative health and knocks out once.
                      BlowCase{"OneToMinusFour", 1, {5}, {-4}, -4, true},
                      BlowCase{"ExactlyZero", 6, {3, 3}, {3, 0}, 0, true}),
    [](const ::testing::TestParamInfo<BlowCase>& i) { return i.param.name; });

// The knockout blow itself is still reported, so the damage count is 1. The calls after it try
// both events again, and the unchanged counters show that the handlers are no longer reached.
TEST(PassengerFight, KnockOutDropsTheFightControllersSubscribers) {
    World world;
    Fighter f = MakeFighter(world, 2, 5.f);
    f.fight->StartFightingStage();
    int attacks = 0, damage = 0;
    f.fight->OnAttack.Add([&] { ++attacks; });
    f.fight->OnTakeDamage.Add([&](int) { ++damage; });
    f.fight->TryTakeDamage(2, true);
    EXPECT_EQ(damage, 1);
    f.fight->HandleAttack();
    f.fight->TryTakeDamage(1, true);
    EXPECT_EQ(attacks, 0);
    EXPECT_EQ(damage, 1);
    // The flag stays until someone clears it.
    EXPECT_TRUE(f.passenger->IsKnockedOut());
    f.fight->UnsetIsKnockedOut();
    EXPECT_FALSE(f.passenger->IsKnockedOut());
}

// With threshold 3 and step 1, the event, the direct call and the second event give 1, 2 and 3.
// The event counts as much as the direct call, and reaching the threshold exactly is enough.
TEST(PassengerFight, ProvocationsMakeItReadyAtTheThreshold) {
    World world;
    Fighter f = MakeFighter(world, 5, 3.f, 1.f);
    EXPECT_FALSE(f.fight->ReadyToFight());
    f.passenger->OnEndHanding.Raise();
    f.fight->IncrementAggressiveness();
    EXPECT_FALSE(f.fight->ReadyToFight());
    f.passenger->OnEndHanding.Raise();
    EXPECT_TRUE(f.fight->ReadyToFight());
    EXPECT_FLOAT_EQ(f.fight->Aggressiveness(), 3.f);
}

// A new fighter is ready without any provocation at thresholds 0 and -2, but not at 0.5.
TEST(PassengerFight, ThresholdAtOrBelowZeroStartsReady) {
    World world;
    EXPECT_TRUE(MakeFighter(world, 5, 0.f).fight->ReadyToFight());
    EXPECT_TRUE(MakeFighter(world, 5, -2.f).fight->ReadyToFight());
    EXPECT_FALSE(MakeFighter(world, 5, 0.5f).fight->ReadyToFight());
}

// One step of 5 would pass the threshold of 1, so it is the passenger's mark that holds the
// fighter back. Readiness is cleared in between so that SetAggressive is tested by itself.
TEST(PassengerFight, CantBeAggressiveStaysCalmButCanBeMadeReady) {
    World world;
    Fighter f = MakeFighter(world, 5, 1.f, 5.f);
    f.passenger->SetCantBeAggressive(true);
    f.fight->IncrementAggressiveness();
    EXPECT_FALSE(f.fight->ReadyToFight());
    f.passenger->SetReadyToFight();
    EXPECT_TRUE(f.fight->ReadyToFight());
    f.passenger->UnsetReadyToFight();
    f.fight->SetAggressive();
    EXPECT_TRUE(f.fight->ReadyToFight());
}

// The fighter is made ready first, so winning has to take readiness away as well as bar it. Four
// different routes to readiness are then tried before the last check.
TEST(PassengerFight, WinnerNeverBecomesReadyAgain) {
    World world;
    Fighter f = MakeFighter(world, 5, 1.f, 5.f);
    f.fight->SetAggressive();
    int won = 0;
    f.passenger->OnWonFight.Add([&] { ++won; });
    f.passenger->SetWinFight();
    EXPECT_EQ(won, 1);
    EXPECT_FALSE(f.fight->ReadyToFight());
    f.fight->SetAggressive();
    f.fight->SetReadyToFight();
    f.passenger->SetReadyToFight();
    f.fight->IncrementAggressiveness();
    EXPECT_FALSE(f.fight->ReadyToFight());
}

// Health falls to 5 - 3 = 2 and then becomes 8, the full new maximum, not 2 plus the difference of
// 3.
TEST(PassengerFight, WritingMaxHealthHeals) {
    World world;
    Fighter f = MakeFighter(world, 5, 1.f);
    f.fight->StartFightingStage();
    f.fight->TryTakeDamage(3, true);
    f.fight->SetMaxHealth(8);
    EXPECT_EQ(f.fight->Health(), 8);
    EXPECT_EQ(f.fight->MaxHealth(), 8);
}

// The blow takes 1 of 5 health, so the punch ends because of the hit and not because of a
// knockout.
TEST(PassengerFight, PunchOnlyWhenAllowed) {
    World world;
    Fighter f = MakeFighter(world, 5, 1.f);
    f.fight->SetCanPunch(false);
    f.fight->StartPunch();
    EXPECT_FALSE(f.fight->IsPunching());
    f.fight->SetCanPunch(true);
    f.fight->StartPunch();
    EXPECT_TRUE(f.fight->IsPunching());
    // A blow cuts the punch short.
    f.fight->TryTakeDamage(1, true);
    EXPECT_FALSE(f.fight->IsPunching());
}

}  // namespace
}  // namespace Passengers
