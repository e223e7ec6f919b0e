// Each extra item, carried by a passenger riding the Suburbs bus, does what it is made for; the
// things the items leave on the floor ride on with the moving bus.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/io/ScopedDataFolder.h"
#include "engine/physics/Collider.h"
#include "game/bus/BusStop.h"
#include "game/bus/BusUnit.h"
#include "game/bus/GameEndManager.h"
#include "game/bus/RouteController.h"
#include "game/frame/BuildIndices.h"
#include "game/passengers/Passenger.h"
#include "game/passengers/PassengerAI.h"
#include "game/passengers/PassengerFight.h"
#include "game/passengers/PassengerRagdollController.h"
#include "game/passengers/PassengersManager.h"
#include "game/passengers/RagdollBone.h"
#include "game/passengers/items/AdditionalAttackers.h"
#include "game/passengers/items/AdditionalAuras.h"
#include "game/passengers/items/AdditionalBursters.h"
#include "game/passengers/items/AdditionalDrinks.h"
#include "game/passengers/items/AdditionalDroppers.h"
#include "game/passengers/items/AdditionalReleasers.h"
#include "game/passengers/items/AdditionalTeleportRemote.h"
#include "game/passengers/pickups/PickupableMoney.h"
#include "game/passengers/spills/WetDecal.h"
#include "game/scenes/GameContent.h"
#include "game/scenes/prefabs/BusPrefab.h"
#include "tests/support/ItemScene.h"
#include "tests/support/RouteHarness.h"

namespace {

using namespace Passengers;
using namespace Passengers::AdditionalItems;
using engine::GameObject;
using engine::Vector3;
using testing_support::ItemScene;
using testing_support::RouteHarness;

// One row of the test table: how to set an item off, how to tell that it has worked, and how long
// that may take. The functions capture nothing, so what has to last from one poll to the next is
// kept in the ItemScene's stage and watched.
struct ItemRow {
    const char* kind;
    /// Done once aboard.
    std::function<void(ItemScene&)> act;
    /// Polled every frame; true when the item has done its part.
    std::function<bool(ItemScene&)> done;
    // Time limit for done, counted from act; a row fails if done has not returned true by then.
    double seconds;
    /// Whether what it left behind must then ride on with the moving bus.
    bool leavesSomethingOnBus = false;
};

// GoogleTest prints a parameter through this operator when a test fails; without it the row would
// show as raw bytes.
std::ostream& operator<<(std::ostream& os, const ItemRow& r) { return os << r.kind; }

// True once a spill of type T lies on the bus, which is then remembered as the watched object for
// the ride. Spills that landed outside are passed over, so polling goes on. The signature matches
// ItemRow::done, so an instantiation can stand directly in the table.
template <class T>
bool SpillUnderBus(ItemScene& s) {
    for (auto* spill : s.world.FindObjectsOfType<T>())
        if (s.OnBus(&spill->gameObject())) {
            s.watched = &spill->gameObject();
            return true;
        }
    return false;
}

// The rows follow a few patterns. Items that are used are activated by hand, while those that drop
// something are set off by hitting the holder. Rows ending in true must also set watched, because
// the test then checks that this object rides along with the bus.
const ItemRow kRows[] = {
    {"Beer", [](ItemScene& s) { s.Item<AdditionalBeer>()->Activate(); },
     // A man of health 4: 4 / 1.5 gives 2 at creation, 2 / 1.5 gives 1 at the first drink.
     [](ItemScene& s) { return s.holder->fightController->MaxHealth() == 1 && s.holder->fightController->Health() == 1; }, 0.1},
    {"Speaker", [](ItemScene& s) { s.Item<AdditionalSpeaker>()->Activate(); },
     [](ItemScene& s) { return s.AnyNeighbour([](Passenger& n) { return n.MinDiscontentBonus() > 0.f; }); }, 0.5},
    {"Torba", [](ItemScene& s) {
         s.StepInFront();
         s.Item<AdditionalTorba>()->Activate();
     },
     [](ItemScene& s) {
         return s.holder->fightController->MaxHealth() == 3 &&
                s.AnyNeighbour([](Passenger& n) { return n.HasBeenHit(); });
     }, 1.0},
    {"Guitar",
     [](ItemScene& s) { s.Item<AdditionalGuitar>()->Activate(); },
     [](ItemScene& s) {
         auto* g = s.Item<AdditionalGuitar>();
         // Stage 0 waits until the guitar is playing and has raised a neighbour's discontent
         // floor, and only then hits the holder. Without the stage, the final condition could
         // already hold before the music had any effect.
         if (s.stage == 0 && g->IsActivated() && s.AnyNeighbour([](Passenger& n) { return n.MinDiscontentBonus() > 0.f; })) {
             s.stage = 1;
             s.HitHolder();
         }
         // A hit stops the playing; the floor goes from those still near.
         return s.stage == 1 && !g->IsActivated() && !s.AnyNeighbour([](Passenger& n) { return n.MinDiscontentBonus() > 0.f; });
     }, 1.0},
    {"Cane", [](ItemScene& s) {
         s.StepInFront();
         s.Item<AdditionalCane>()->Activate();
     },
     [](ItemScene& s) {
         return s.holder->fightController->MaxHealth() == 2 && s.AnyNeighbour([](Passenger& n) { return n.HasBeenHit(); });
     }, 1.0},
    {"Baby", [](ItemScene& s) { s.Item<AdditionalBaby>()->Activate(); },
     [](ItemScene& s) {
         return s.holder->fightController->MaxHealth() == 6 &&
                s.AnyNeighbour([](Passenger& n) { return n.MinDiscontentBonus() > 0.f; });
     }, 0.5},
    {"Baban", [](ItemScene& s) { s.HitHolder(); },
     [](ItemScene& s) {
         auto* bottle = s.Find<AdditionalBabanDrop>();
         // The bottle has to be seen once before its disappearance can count: watched starts out
         // empty, so the check for an empty watched below would mean nothing in stage 0.
         if (s.stage == 0 && bottle) {
             s.stage = 1;
             s.watched = &bottle->gameObject();
         }
         // Released once, the kind cleared; the bottle bursts on a landing after its delay.
         return s.stage == 1 && !s.holder->AdditionalItemsFactory() && !s.holder->HasAdditionalItem() && !s.watched;
     }, 6.0},
    {"Jin",
     [](ItemScene& s) {
         auto* jin = s.Item<AdditionalJin>();
         // A chance of 1 and a short delay, set before the drink, make the holder pass out surely
         // and within the row's one second.
         jin->passOutChance = 1.f;
         jin->passOutDelay = 0.3f;
         jin->Activate();
     },
     [](ItemScene& s) { return s.holder->IsFlying() && s.holder->aiController->KnockoutTime() == 2.f; }, 1.0},
    {"Chicken", [](ItemScene& s) { s.HitHolder(); },
     [](ItemScene& s) {
         auto* chicken = s.Find<AdditionalChickenDrop>();
         // Both conditions are needed: a chicken that lies still, or one that moves outside the
         // bus, does not count. The same object is then followed during the ride.
         if (chicken && chicken->IsMoving() && chicken->IsInBus()) s.watched = &chicken->gameObject();
         return chicken && chicken->IsMoving() && chicken->IsInBus();
     }, 4.0, true},
    {"AnimalFeedBag", [](ItemScene& s) { s.HitHolder(); }, SpillUnderBus<Utils::SpeedModifyingDecal>, 4.0, true},
    // Its spill is a wet one, gone with the first dry passenger to slip on it; the jar stays.
    {"PicklesJar", [](ItemScene& s) { s.HitHolder(); },
     [](ItemScene& s) {
         auto* jar = s.Find<AdditionalPicklesJarDrop>();
         if (!jar || !jar->IsInBus() || !SpillUnderBus<Utils::WetDecal>(s)) return false;
         // SpillUnderBus has just set watched to the spill, so the jar must be stored after that
         // call to replace it.
         s.watched = &jar->gameObject();
         return true;
     }, 4.0, true},
    {"LeafBlower", [](ItemScene& s) {
         s.StepInFront();
         s.Item<AdditionalLeafBlower>()->Activate();
     },
     [](ItemScene& s) { return s.AnyNeighbour([](Passenger& n) { return n.HasBeenHit(); }); }, 1.5},
    {"SmallUmbrella", [](ItemScene& s) {
         s.StepInFront();
         s.Item<AdditionalSmallUmbrella>()->Activate();
     },
     [](ItemScene& s) {
         auto* u = s.Item<AdditionalSmallUmbrella>();
         // Being activated is not enough; the collider that does the attacking must be switched on
         // as well.
         return u->IsActivated() && u->attackCollider->enabled();
     }, 1.0},
    {"BeachBall", [](ItemScene& s) { s.HitHolder(); },
     [](ItemScene& s) {
         auto* ball = s.Find<AdditionalBeachBallDrop>();
         if (ball && ball->IsInBus()) s.watched = &ball->gameObject();
         return ball && ball->IsInBus() && !s.holder->AdditionalItemsFactory();
     }, 3.0, true},
    {"Sunscreen", [](ItemScene& s) { s.HitHolder(); }, SpillUnderBus<AdditionalSunscreenDecal>, 4.0, true},
    {"Trident", [](ItemScene& s) {
         s.StepInFront();
         s.Item<AdditionalTrident>()->Activate();
     },
     [](ItemScene& s) {
         auto* t = s.Item<AdditionalTrident>();
         // Stage 0 waits for a catch and remembers the caught bone's object, since the trident no
         // longer refers to it after letting go. The row is done once the trident holds nobody and
         // that same bone has stopped copying a location.
         if (s.stage == 0 && t->CaughtPassenger()) {
             s.stage = 1;
             s.watched = &t->CaughtBone()->gameObject();
             // Told to stop its item: switched off for good, it lets go.
             s.holder->FullyDeactivateAdditionalItem();
         }
         auto* bone = s.watched ? s.watched->GetComponent<RagdollBone>() : nullptr;
         return s.stage == 1 && !t->CaughtPassenger() && bone && !bone->LocationToCopy();
     }, 1.0},
    {"CornBucket", [](ItemScene& s) { s.HitHolder(); },
     [](ItemScene& s) { return s.Find<AdditionalCornBucketDropDrop>() != nullptr && !s.Find<AdditionalCornBucketDrop>(); }, 6.0},
    {"Mouthwash",
     [](ItemScene& s) {
         auto* m = s.Item<AdditionalMouthwash>();
         // A short interval brings the drops well inside the 3 s limit, and a pass-out chance of 0
         // keeps the holder from passing out in the meantime.
         m->spawnDropTime = 0.1f;
         m->passOutChance = 0.f;
         m->Activate();
     },
     [](ItemScene& s) {
         return s.holder->IsMouthwashed() || s.AnyNeighbour([](Passenger& n) { return n.IsMouthwashed(); });
     }, 3.0},
    {"OxygenTank", [](ItemScene& s) { s.HitHolder(); },
     [](ItemScene& s) {
         auto* tank = s.Find<AdditionalOxygenTankDrop>();
         if (!tank) return false;
         if (s.stage == 0) {
             // The holder has to be seen knocked out and tied first. Otherwise the final check,
             // which asks for neither, could pass before the tank had done anything.
             if (!s.holder->IsKnockedOut() || !tank->HolderTied()) return false;
             s.stage = 1;
         }
         // Untied after its time, the holder's flag comes back; the thrust stops later.
         return !tank->HolderTied() && !s.holder->IsKnockedOut() && !s.holder->AdditionalItemsFactory();
     }, 4.0},
    {"TubeBorsch", [](ItemScene& s) { s.HitHolder(); },
     [](ItemScene& s) { return s.holder->IsBorsched() || s.AnyNeighbour([](Passenger& n) { return n.IsBorsched(); }); }, 4.0},
    {"BlackHoleBag",
     [](ItemScene& s) {
         // Loose money by the holder's feet, for the hole to pull.
         GameObject* money = engine::Instantiate(engine::Prefab::Named("MoneyDrop"),
                                                 s.holder->transform().position() + Vector3(0.3f, 0.1f, 0.f),
                                                 engine::Quat::identity);
         s.watched = money;
         // The hit comes after the money is in place, so there is a loose body near the holder
         // when the hole opens; done wants at least one pulled body and one pulled ragdoll.
         s.HitHolder();
     },
     [](ItemScene& s) {
         auto* hole = s.Find<AdditionalBlackHoleBagDrop>();
         return hole && hole->IsAttracting() && hole->PulledRagdolls() > 0 && hole->PulledBodies() > 0;
     }, 4.0},
    {"TeleportRemote",
     [](ItemScene& s) {
         s.watched = &s.holder->gameObject();
         s.stage = 0;
     },
     [](ItemScene& s) {
         auto* agent = s.holder->aiController->GetShadowAgent();
         // Without a shadow agent there is no position to compare, so this poll is skipped.
         if (!agent) return false;
         // Static, because the function captures nothing and needs the position from the poll
         // before. It also keeps its value across repeated runs, so stage 0 makes the first poll
         // only record a position and compare nothing.
         static Vector3 last;
         const Vector3 now = agent->transform().position();
         // A jump is a move of more than 0.5 between two polls: going from x = 1.0 to 1.1 is
         // walking, from 1.0 to 3.0 a teleport.
         const bool jumped = s.stage > 0 && glm::length(now - last) > 0.5f;
         last = now;
         s.stage = 1;
         return jumped;
     }, 30.0},
};

// Each row gets its own data folder and world, so nothing dropped by one item is found by the
// next.
struct AdditionalItemsTest : testing::TestWithParam<ItemRow> {
    engine::ScopedDataFolder data;
    engine::World world;
    AdditionalItemsTest() {
        Scenes::RegisterScenes();
        Scenes::RegisterPrefabs();
    }
    // The flag is static, so a shift that ended during one row would otherwise still count as
    // ended in the next.
    ~AdditionalItemsTest() override { GameEnd::GameEndManager::IsGameEnd = false; }
};

TEST_P(AdditionalItemsTest, CarriedAboardDoesItsPart) {
    const ItemRow& row = GetParam();
    // The kind is chosen by name here, and the check below turns the created item's type back into
    // a name, so the two must agree.
    ItemScene s(world, row.kind);
    ASSERT_TRUE(s.harness.loaded());
    ASSERT_NE(s.holder, nullptr);
    ASSERT_TRUE(s.harness.RunUntil([&] { return s.Boarded(); }, 5.0)) << "the three board the bus";
    ASSERT_TRUE(s.holder->HasAdditionalItem());
    ASSERT_NE(s.holder->AdditionalItemsFactory(), nullptr);
    EXPECT_EQ(AdditionalItemName(s.holder->AdditionalItemsFactory()->AdditionalItemType()), row.kind);
    // The item sits at the holder's item point.
    EXPECT_EQ(s.holder->AdditionalItem()->transform().parent(), s.holder->additionalItemSpawnLocation.get());
    // The rows use the holder and its item without null checks, which is why the assertions above
    // come first.
    row.act(s);
    EXPECT_TRUE(s.harness.RunUntil([&] { return row.done(s); }, row.seconds)) << row.kind;
    if (!row.leavesSomethingOnBus) return;
    // The check above does not stop the test when done never came true, so this one guards the
    // ride against having nothing to follow.
    ASSERT_TRUE(s.watched);
    // It rides on: once the bus drives, it stays inside the bus wherever the bus goes.
    ASSERT_TRUE(s.harness.RunUntil([&] { return !s.harness.bus()->IsStopped(); }, 30.0));
    // Measured once the bus is already driving, so the distance counts from here and not from the
    // stop.
    const Vector3 start = s.harness.bus()->transform().position();
    // The result is not used, because the next line checks the distance again and reports the
    // value reached if the bus did not get far enough.
    s.harness.RunUntil([&] { return glm::length(s.harness.bus()->transform().position() - start) > 8.f; }, 20.0);
    EXPECT_GT(glm::length(s.harness.bus()->transform().position() - start), 8.f) << "the bus drove off";
    // The bus has moved more than 8 units by now, so an object left standing where it fell would
    // no longer be inside it.
    EXPECT_TRUE(s.OnBus(s.watched.get())) << "still aboard after the bus moved";
}

// The kind becomes the last part of the test's name, so a single item can be run with a filter
// ending in "/Beer". GoogleTest wants these names unique and made of letters, digits or
// underscores, which a new row's kind has to respect.
INSTANTIATE_TEST_SUITE_P(EveryKind, AdditionalItemsTest, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<ItemRow>& info) { return std::string(info.param.kind); });

}  // namespace
