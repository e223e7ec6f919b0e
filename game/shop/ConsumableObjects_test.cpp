/*
 * Checks the grenade, the perfume and the wipe by calling their handlers directly on passengers
 * built in a small bus scene. No throw or real contact is needed, so the results depend only on
 * the passenger's state, the layer masks and the distances chosen here. The inspector hammer and
 * the grenade's timing are not exercised.
 */
#include "game/shop/ConsumableObjects.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/scene/ObjectBuilder.h"
#include "tests/support/FakeStatsManager.h"
#include "tests/support/PassengerTestScene.h"

namespace {

using Passengers::PaymentTypes;
using Passengers::testscene::BusScene;
using Shop::Consumables::TicketsGrenade;

// Holds the world and the scene that the tests share; world is declared first, so it exists before
// the scene is built and outlives it.
struct ConsumableObjectsTest : testing::Test {
    engine::World world;
    BusScene scene;
    ConsumableObjectsTest() { scene.Build(engine::Vector3(0.f, 0.f, 0.f)); }

    // Puts a passenger aboard, since the grenade skips anyone who is not, and raises the
    // discontent so that a later calming can be measured.
    Passengers::Passenger* Aboard(const engine::Vector3& at, PaymentTypes pay) {
        Passengers::Passenger* p = scene.MakePassenger(at).passenger;
        p->SetIsInBus(true);
        p->SetPaymentType(pay);
        p->IncreaseDiscontent(0.8f);
        return p;
    }
    // The mask takes in both the passenger and the bones layer, so that one passenger can turn up
    // through several colliders and the once-only rule is put to work.
    TicketsGrenade* Grenade(const engine::Vector3& at) {
        engine::BuildScope scope;
        return engine::Make("Grenade").At(at).Add<TicketsGrenade>([](TicketsGrenade& g) {
            g.explosionRadius = 3.f;
            g.discontentDecrease = 0.3f;
            g.passengersMask = (1 << Passengers::testscene::kPassengerLayer) | (1 << Passengers::testscene::kBonesLayer);
        });
    }
};

// Each passenger counts once, however many of its colliders (body and bones) lie in the sphere.
TEST_F(ConsumableObjectsTest, GrenadeServesEachPassengerInRangeOnce) {
    Passengers::Passenger* scammer = Aboard({1.f, 0.f, 0.f}, PaymentTypes::None);
    Passengers::Passenger* payer = Aboard({-1.f, 0.f, 0.f}, PaymentTypes::Cash);
    Passengers::Passenger* far = Aboard({20.f, 0.f, 0.f}, PaymentTypes::Card);
    world.StepFrames(2);
    // From here the two near passengers stand about 1.41 away, inside the radius of 3, while the
    // third is about 20 away and must stay untouched.
    TicketsGrenade* g = Grenade({0.f, 1.f, 0.f});
    g->Explode();
    // Read after Explode has already asked for the grenade's destruction, so the object has to
    // outlive that call.
    EXPECT_EQ(g->PassengersAffected(), 2);
    // A passenger with no payment is made legal first and then handled as the holder of a correct
    // travel pass, hence the showed-pass flag that the cash payer lacks.
    EXPECT_EQ(scammer->PaymentType(), PaymentTypes::TravelPassCorrect);
    EXPECT_TRUE(scammer->ShowedTravelPass());
    EXPECT_TRUE(scammer->HasPaid());
    EXPECT_TRUE(scammer->GotTicket());
    EXPECT_TRUE(payer->GotTicket());
    EXPECT_TRUE(payer->GotChange());
    EXPECT_FALSE(payer->ShowedTravelPass());
    // 0.8 - 0.3 = 0.5; a second collider treated separately would have brought it down to 0.2.
    EXPECT_NEAR(payer->Discontent(), 0.5f, 1e-4f) << "calmed once, not once per collider";
    EXPECT_FALSE(far->GotTicket());
}

TEST_F(ConsumableObjectsTest, PerfumeAndWipeCountOnlyWhatTheyClean) {
    auto* stats = engine::Make("Stats").Add<testing_support::FakeStatsManager>();
    auto socket = std::make_shared<Stats::StatsManagerSocket>();
    // The socket is how the perfume and the wipe find the stats manager; without an instance there
    // they would still clean but count nothing.
    socket->Instance = static_cast<Stats::IStatsManager*>(stats);
    Passengers::testscene::PassengerParts parts = scene.MakePassenger({0.f, 0.f, 0.f});
    world.StepFrames(1);
    auto* perfume = engine::Make("Perfume").Add<Shop::Consumables::Perfume>([&](Shop::Consumables::Perfume& p) {
        p.statsManagerSocket = socket;
        p.passengersMask = 1 << Passengers::testscene::kPassengerLayer;
    });
    auto* wipe = engine::Make("Wipe").Add<Shop::Consumables::Wipe>([&](Shop::Consumables::Wipe& w) {
        w.statsManagerSocket = socket;
        w.passengersMask = 1 << Passengers::testscene::kPassengerLayer;
    });
    // Clean: nothing counted.
    perfume->OnTriggerEnter(*parts.mainCollider);
    wipe->OnTriggerEnter(*parts.mainCollider);
    EXPECT_EQ(stats->PassengersPerfumed(), 0);
    EXPECT_EQ(stats->PassengersWiped(), 0);
    parts.passenger->SetStinky();
    parts.passenger->SetWet();
    parts.passenger->SetSandy();
    // One stinky passenger gives one perfumed. Wet and sandy together still give one wiped,
    // because the wipe counts passengers and not the states it removes.
    perfume->OnTriggerEnter(*parts.mainCollider);
    wipe->OnTriggerEnter(*parts.mainCollider);
    EXPECT_EQ(stats->PassengersPerfumed(), 1);
    EXPECT_EQ(stats->PassengersWiped(), 1);
    EXPECT_FALSE(parts.passenger->IsStinky());
    EXPECT_FALSE(parts.passenger->IsWet());
    EXPECT_FALSE(parts.passenger->IsSandy());
}

}  // namespace
