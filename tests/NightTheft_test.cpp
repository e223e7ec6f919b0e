// Thieves on the Suburbs night bus: a seated rider the conductor steps away from in the dark may
// take money from the bag; under the saloon lamps nobody does. A thief knocked over drops what
// it took, and picked up it goes back into the bag.
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/io/Prefs.h"
#include "engine/io/ScopedDataFolder.h"
#include "game/bus/BusUnit.h"
#include "game/bus/GameEndManager.h"
#include "game/bus/Generator.h"
#include "game/bus/LightLever.h"
#include "game/bus/RouteController.h"
#include "game/frame/IMoneyManager.h"
#include "game/frame/StateController.h"
#include "game/passengers/Passenger.h"
#include "game/passengers/PassengerAI.h"
#include "game/passengers/PassengerStealTrigger.h"
#include "game/passengers/PassengersManager.h"
#include "game/passengers/pickups/PickupableMoney.h"
#include "game/frame/BuildIndices.h"
#include "game/scenes/GameContent.h"
#include "tests/support/HonestRiders.h"
#include "tests/support/RouteHarness.h"
#include "tests/support/ScriptedConductor.h"
#include "tests/support/TestSeed.h"

namespace {

using engine::Vector3;
using Passengers::Passenger;
using testing_support::RouteHarness;
using testing_support::ScriptedConductor;

struct NightTheft : testing::Test {
    engine::ScopedDataFolder data;
    engine::World world;
    std::unique_ptr<RouteHarness> h;
    std::unique_ptr<ScriptedConductor> conductor;
    Passengers::PassengersManager* crowd = nullptr;
    Player::IMoneyManager* money = nullptr;
    Bus::Night::Generator* generator = nullptr;
    Frame::StateController* player = nullptr;

    NightTheft() {
        engine::Random::InitState(testing_support::SeedFromEnvironment().value_or(5u));
        Scenes::RegisterScenes();
        Scenes::RegisterPrefabs();
        // A bag with something in it to steal.
        engine::Prefs::SetInt("TotalMoney", 300);
    }
    ~NightTheft() override { GameEnd::GameEndManager::IsGameEnd = false; }

    void Load() {
        h = std::make_unique<RouteHarness>(world, Scenes::kSuburbsNightScene);
        ASSERT_TRUE(h->loaded());
        // A quiet bus: broken windows and jolts of the road knock riders over.
        h->bus()->enableBreakableWindows = false;
        h->bus()->enableRandomShakes = false;
        // Nobody serves the riders here: their anger is not what is under test.
        testing_support::KeepTheCrowdFromEndingTheShift(*h);
        crowd = world.FindObjectOfType<Passengers::PassengersManager>();
        generator = world.FindObjectOfType<Bus::Night::Generator>();
        player = world.FindObjectOfType<Frame::StateController>();
        ASSERT_TRUE(crowd && generator && player);
        money = h->driver()->moneyManagerSocket->Instance.get();
        ASSERT_NE(money, nullptr);
        // Every chance in the dark is taken, so the light alone decides.
        crowd->stealInDarkChance = 1.f;
        // Lamps left on stay on: the charge outlasts the test.
        generator->maxEnergy = 1e6f;
        conductor = std::make_unique<ScriptedConductor>(*h);
        conductor->servePassengers = false;
        conductor->repairWindows = false;
        h->SetConductor(conductor.get());
        // The ride's set-up switches the lamps on.
        h->StepFrames(2);
    }

    void SwitchLamps(bool on) {
        for (auto& ref : generator->lightLevers)
            if (Bus::Night::LightLever* lever = ref.get()) on ? lever->TurnOn() : lever->TurnOff();
    }

    Vector3 BusLocal(const Vector3& world) const {
        return player->transform().parent()->InverseTransformPoint(world);
    }

    // A rider seated on a moving bus, aboard for longer than its steal cooldown and away from
    // where the conductor stands.
    Passenger* SeatedRider() {
        std::map<Passenger*, double> aboardSince;
        Passenger* found = nullptr;
        h->RunUntil(
            [&] {
                for (Passenger* p : crowd->PassengersInBusList()) {
                    const double since = aboardSince.emplace(p, engine::Time::time).first->second;
                    auto* ai = p->aiController.get();
                    auto* steal = p->GetComponentInChildren<Passengers::PassengerStealTrigger>();
                    if (!ai || !steal || !ai->IsSitting() || ai->IsFlying() || h->bus()->IsStopped()) continue;
                    const float apart = std::abs(BusLocal(p->transform().position()).z - player->transform().localPosition().z);
                    if (engine::Time::time - since > steal->stealCooldown + 1.0 && apart > 2.f) {
                        found = p;
                        return true;
                    }
                }
                return false;
            },
            300.0);
        return found;
    }

    // The conductor steps into the aisle beside the rider and back to where it stood.
    void WalkPast(Passenger& p) {
        engine::Transform& body = player->transform();
        const Vector3 start = body.localPosition();
        body.SetLocalPosition(Vector3(0.15f, start.y, BusLocal(p.transform().position()).z));
        h->StepFrames(10);
        body.SetLocalPosition(start);
        h->StepFrames(10);
    }
};

TEST_F(NightTheft, UnderTheLampsNobodySteals) {
    Load();
    Passenger* p = SeatedRider();
    ASSERT_NE(p, nullptr) << "nobody sat down on the night bus";
    ASSERT_TRUE(generator->IsObjectLit(&p->gameObject())) << "the rider sits in a lamp's light";
    ASSERT_TRUE(generator->IsObjectLit(&player->gameObject()));
    const int bag = money->TotalAmount();
    const std::size_t stops = h->report().stops.size();
    WalkPast(*p);
    ASSERT_EQ(h->report().stops.size(), stops) << "no stop's reward in between";
    EXPECT_EQ(p->MoneyStolen(), 0);
    EXPECT_EQ(money->TotalAmount(), bag);
}

TEST_F(NightTheft, InTheDarkARiderStealsAndDropsItWhenKnockedOver) {
    Load();
    SwitchLamps(false);
    Passenger* p = SeatedRider();
    ASSERT_NE(p, nullptr) << "nobody sat down on the night bus";
    const int bag = money->TotalAmount();
    const std::size_t stops = h->report().stops.size();
    WalkPast(*p);
    ASSERT_EQ(h->report().stops.size(), stops) << "no stop's reward in between";
    const int stolen = p->MoneyStolen();
    EXPECT_GE(stolen, 5);
    EXPECT_LT(stolen, 21);
    // Others the conductor stepped away from may have helped themselves too.
    int allStolen = 0;
    for (Passenger* q : crowd->AllPassengers()) allStolen += q->MoneyStolen();
    EXPECT_EQ(bag - money->TotalAmount(), allStolen);

    // A jolt knocks the thief over: the money falls out as one pickup of the whole sum.
    p->aiController->HandleGettingHit(Vector3(0.f, 250.f, 0.f), 2.f, engine::ForceMode::Impulse);
    EXPECT_EQ(p->MoneyStolen(), 0);
    const auto drops = engine::FindObjectsOfType<Pickupables::PickupableMoney>();
    ASSERT_EQ(drops.size(), 1u);
    Pickupables::PickupableMoney* drop = drops.front();
    EXPECT_EQ(drop->MoneyAmount(), stolen);
    engine::Ref<engine::GameObject> dropObject = &drop->gameObject();

    // It lands in the bus and, once takeable, the conductor picks it up.
    h->RunUntil([] { return false; }, 2.0);
    ASSERT_TRUE(dropObject);
    const Vector3 at = BusLocal(dropObject->transform().position());
    EXPECT_LT(std::abs(at.x), 1.3f) << "inside the bus";
    EXPECT_GT(at.y, -0.2f);
    EXPECT_LT(at.y, 2.5f);
    engine::Transform& body = player->transform();
    body.SetLocalPosition(Vector3(0.15f, body.localPosition().y, at.z + 0.6f));
    h->StepFrames(5);
    const int before = money->TotalAmount();
    conductor->PickUp(dropObject.get());
    h->StepFrames(3);
    EXPECT_EQ(money->TotalAmount() - before, stolen) << "the stolen sum is back in the bag";
}

}  // namespace
