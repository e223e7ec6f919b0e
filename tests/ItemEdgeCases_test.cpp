// The extra items' hard cases aboard the Suburbs bus: an aura or a pin whose holder goes, drops
// that land before they are in the bus, tanks without their nozzles or their bone, timers while
// the game clock stands still, and items whose holder is removed in the middle of what they do.
#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Engine.h"
#include "engine/io/ScopedDataFolder.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/ObjectBuilder.h"
#include "game/bus/GameEndManager.h"
#include "game/frame/Layers.h"
#include "game/passengers/PassengerFight.h"
#include "game/passengers/PassengerRagdollController.h"
#include "game/passengers/RagdollBone.h"
#include "game/passengers/items/AdditionalAttackers.h"
#include "game/passengers/items/AdditionalAuras.h"
#include "game/passengers/items/AdditionalBursters.h"
#include "game/passengers/items/AdditionalDrinks.h"
#include "game/passengers/items/AdditionalDroppers.h"
#include "game/passengers/items/AdditionalReleasers.h"
#include "game/scenes/GameContent.h"
#include "tests/support/ItemScene.h"

namespace {

using namespace Passengers;
using namespace Passengers::AdditionalItems;
using engine::GameObject;
using engine::Vector3;
using testing_support::ItemScene;

// Puts extra items and their drops into awkward moments on the bus and checks that nothing they
// did to others is left behind. Most tests build an ItemScene for a named item, call Board to wait
// until its holder is aboard, start the effect, then remove or move what it depends on and step
// on. Tests of drops alone use a scene without an item and spawn the prefab directly. A test that
// removes the holder also clears the scene's pointer to it before stepping further. The fixture
// restores the static game-end flag and the time scale, which outlive a world.
struct ItemEdgeCasesTest : testing::Test {
    engine::ScopedDataFolder data;
    engine::World world;
    ItemEdgeCasesTest() {
        Scenes::RegisterScenes();
        Scenes::RegisterPrefabs();
    }
    ~ItemEdgeCasesTest() override {
        GameEnd::GameEndManager::IsGameEnd = false;
        engine::Time::timeScale = 1.f;
    }
};

// Needs a scene that was given an item name, since it fails when the holder has no item. The
// assertions return from this helper only.
void Board(ItemScene& s) {
    ASSERT_TRUE(s.harness.loaded());
    ASSERT_TRUE(s.harness.RunUntil([&] { return s.Boarded(); }, 5.0));
    ASSERT_TRUE(s.holder->HasAdditionalItem());
}

// Tests compare this count before and after a release, so the starting value does not matter.
int Unpierced(ItemScene& s) { return s.stats->PassengersUnpierced(); }

// Creates the drop on its own, with no item or holder behind it. The world owns the object, and
// callers that want it gone early destroy it.
GameObject* Drop(const char* prefab, const Vector3& at) {
    return engine::Instantiate(engine::Prefab::Named(prefab), at, engine::Quat::identity);
}

TEST_F(ItemEdgeCasesTest, Aura_DestroyedWithHolderRemovesFloor) {
    ItemScene s(world, "Speaker");
    Board(s);
    s.Item<AdditionalSpeaker>()->Activate();
    Passenger* n = s.neighbours[0];
    // Remembered while the aura is on, because the bonus is gone by the time the comparison at the
    // end needs it.
    const float b = n->MinDiscontentBonus();
    ASSERT_GT(b, 0.f) << "the neighbour stands in the aura";
    s.crowd->RemovePassenger(s.holder, true);
    // The holder is being destroyed, so the scene's pointer is cleared before another frame can
    // use it.
    s.holder = nullptr;
    // Gives the removal and the aura's clean-up frames to run in.
    s.harness.StepFrames(2);
    EXPECT_EQ(n->MinDiscontentBonus(), 0.f);
    // Its relaxing ticks no longer lift it to the old floor.
    n->ResetDiscontent();
    s.harness.StepFrames(120);
    EXPECT_LT(n->MinDiscontent(), b);
}

TEST_F(ItemEdgeCasesTest, Drops_LandBeforeBus) {
    ItemScene s(world, "");
    ASSERT_TRUE(s.harness.loaded());
    // Far from the bus, over a patch of ground.
    const Vector3 outside = s.harness.bus()->transform().TransformPoint(Vector3(15.f, 0.6f, 0.f));
    // The patch is 0.5 high with its centre 0.85 below the drop point, so its top is 0.6 below:
    // 0.85 - 0.25. The drop has that far to fall.
    engine::Make("Patch").At(outside - Vector3(0.f, 0.85f, 0.f)).Scale(Vector3(3.f, 0.5f, 3.f)).Layer(Layers::kGround)
        .Mesh(engine::PrimitiveType::Cube).Box();
    Drop("SunscreenDrop", outside);
    ASSERT_TRUE(s.harness.RunUntil([&] { return s.Find<AdditionalSunscreenDecal>() != nullptr; }, 3.0));
    auto spills = world.FindObjectsOfType<AdditionalSunscreenDecal>();
    ASSERT_EQ(spills.size(), 1u);
    const engine::Transform& spill = spills[0]->transform();
    EXPECT_EQ(spill.parent(), nullptr) << "no bus to hang it on";
    EXPECT_NEAR(spill.position().x, outside.x, 0.3f);
    EXPECT_NEAR(spill.position().z, outside.z, 0.3f);
    // It must have come down onto the patch and not have spilled where it was released.
    EXPECT_LT(spill.position().y, outside.y);

    // Dropped touching the floor inside the bus: it enters the trigger and lands in one step.
    const Vector3 onFloor = s.harness.bus()->transform().TransformPoint(Vector3(0.f, 0.151f, 2.f));
    Drop("AnimalFeedBagDrop", onFloor);
    // The sunscreen spill from the first half is a speed-modifying decal too, so finding one
    // proves nothing yet. Only a count of 2 shows that the feed bag has landed.
    ASSERT_TRUE(s.harness.RunUntil([&] { return s.Find<Utils::SpeedModifyingDecal>() != nullptr &&
                                                world.FindObjectsOfType<Utils::SpeedModifyingDecal>().size() == 2; },
                                   3.0));
    for (auto* d : world.FindObjectsOfType<Utils::SpeedModifyingDecal>()) {
        // Skips the earlier spill, which lies outside and has no parent.
        if (dynamic_cast<AdditionalSunscreenDecal*>(d)) continue;
        EXPECT_EQ(d->transform().parent(), &s.harness.bus()->transform());
        // The height is compared in the bus's own space and with the decal's own setting, so it
        // holds wherever the bus stands.
        EXPECT_NEAR(d->transform().localPosition().y, d->busFloorHeight, 1e-4f);
    }
}

TEST_F(ItemEdgeCasesTest, OxygenTank_SingleNozzle) {
    ItemScene s(world, "");
    ASSERT_TRUE(s.harness.loaded());
    const Vector3 inBus = s.harness.bus()->transform().TransformPoint(Vector3(0.f, 1.f, 0.f));
    // One nozzle leaves nowhere else to switch to, and none leaves nothing to leak from. Both
    // rounds must get through the changes.
    for (int nozzles : {1, 0}) {
        SCOPED_TRACE(nozzles);
        GameObject* go = Drop("OxygenTankDrop", inBus);
        auto* tank = go->GetComponent<AdditionalOxygenTankDrop>();
        // Locations and particles are cut to the same length, since the two lists are matched by
        // index.
        tank->leakLocations.resize(static_cast<std::size_t>(nozzles));
        tank->leakParticles.resize(static_cast<std::size_t>(nozzles));
        tank->leakLocationChangeCooldown = 0.2f;
        // The 2 frames below and the 50 of the loop take about 0.87 s at 60 frames a second. That
        // is under 1 s, so the tank must still be flying throughout, while the 0.2 s cooldown runs
        // out several times.
        tank->leakTime = 1.f;
        // Null in the round without nozzles, so it is read only behind the nozzle check.
        engine::Ref<engine::ParticleSystem> nozzle = nozzles ? tank->leakParticles[0] : nullptr;
        s.harness.StepFrames(2);
        // Three changes fall due during the flight; each frame completes.
        for (int frame = 0; frame < 50; ++frame) {
            s.harness.Step();
            ASSERT_TRUE(tank->IsFlying());
            if (nozzles) {
                // With a single nozzle, a change can only come back to index 0, and it must not
                // stop the particles.
                EXPECT_EQ(tank->LeakLocationIndex(), 0);
                EXPECT_TRUE(nozzle->isPlaying());
            }
        }
        ASSERT_TRUE(s.harness.RunUntil([&] { return !tank->IsFlying(); }, 1.0));
        if (nozzles) {
            // Checks emission and not playing, because particles already in the air can live on
            // after the leak has stopped.
            EXPECT_FALSE(nozzle->isEmitting());
        }
        // Removed along with a frame for the destruction, so the next round starts without this
        // tank.
        engine::Destroy(go);
        s.harness.Step();
    }
}

TEST_F(ItemEdgeCasesTest, OxygenTank_NoBoneFliesUntied) {
    ItemScene s(world, "OxygenTank");
    Board(s);
    // The item point moved outside the skeleton.
    s.holder->AdditionalItem()->transform().SetParent(&s.holder->transform(), true);
    // Kept because the flight knocks the holder out only for a time, and the earlier state must
    // return once it is untied.
    const bool wasKnockedOut = s.holder->IsKnockedOut();
    s.HitHolder();
    s.harness.Step();
    auto* tank = s.Find<AdditionalOxygenTankDrop>();
    ASSERT_NE(tank, nullptr) << "a hit lets the tank go";
    EXPECT_TRUE(s.holder->IsFlying());
    s.harness.Step();
    EXPECT_TRUE(s.holder->IsKnockedOut());
    // With no bone above the item point, no bone may be made to follow the tank, although the
    // holder still counts as flying and knocked out.
    for (const auto& b : s.holder->ragdollController->RagdollBones()) EXPECT_EQ(b->LocationToCopy(), nullptr);
    ASSERT_TRUE(s.harness.RunUntil([&] { return !tank->HolderTied(); }, 3.0));
    EXPECT_EQ(s.holder->IsKnockedOut(), wasKnockedOut);
    // Being untied does not mean it can be picked up yet, so this is a separate wait.
    ASSERT_TRUE(s.harness.RunUntil([&] { return tank->IsInteractable(); }, 2.0));
    tank->Interact(nullptr);
    // Leaves time for the pick-up to finish. The tank pointer must not be used after this.
    s.harness.StepFrames(30);
    EXPECT_EQ(s.Find<AdditionalOxygenTankDrop>(), nullptr) << "picked up";
}

TEST_F(ItemEdgeCasesTest, Trident_ReleasesWhenSwitchedOffOrDestroyed) {
    ItemScene s(world, "Trident");
    Board(s);
    auto* trident = s.Item<AdditionalTrident>();
    // A swing may miss. Whenever the trident is idle and holds nobody, the holder is put in front
    // of a neighbour and it swings again, until one is pinned or the limit runs out.
    auto pin = [&] {
        return s.harness.RunUntil([&] {
            if (!trident->IsActivated() && !trident->CaughtPassenger()) {
                s.StepInFront();
                trident->Activate();
            }
            return trident->CaughtPassenger() != nullptr;
        }, 3.0);
    };
    ASSERT_TRUE(pin()) << "a swing pins a neighbour";
    Passenger* p = trident->CaughtPassenger();
    RagdollBone* bone = trident->CaughtBone();
    ASSERT_NE(bone, nullptr);
    // Read once the pin is in place, so the difference below comes from the release alone.
    const int before = Unpierced(s);

    // (a) Thrown out: switched off for good, it lets go and counts.
    s.holder->GetKickedOutOfBus();
    // No frame runs between the kick and these checks, so the release and the count must happen
    // within the call.
    EXPECT_EQ(trident->CaughtPassenger(), nullptr);
    EXPECT_EQ(bone->LocationToCopy(), nullptr);
    // A bone left kinematic would hang in place, and the freed passenger could not fall and get
    // up.
    EXPECT_FALSE(bone->GetComponent<engine::Rigidbody>()->isKinematic());
    EXPECT_FALSE(p->IsKnockedOut());
    EXPECT_EQ(Unpierced(s), before + 1);
    EXPECT_TRUE(s.harness.RunUntil([&] { return !p->IsFlying() && !p->IsStandingUp(); }, 8.0))
        << "it gets up again; flying " << p->IsFlying() << " standing up " << p->IsStandingUp() << " in bus "
        << p->IsInBus() << " knocked out " << p->IsKnockedOut();
}

TEST_F(ItemEdgeCasesTest, Trident_DestroyedWithHolderFreesWithoutCounting) {
    ItemScene s(world, "Trident");
    Board(s);
    auto* trident = s.Item<AdditionalTrident>();
    ASSERT_TRUE(s.harness.RunUntil([&] {
        if (!trident->IsActivated() && !trident->CaughtPassenger()) {
                s.StepInFront();
                trident->Activate();
            }
        return trident->CaughtPassenger() != nullptr;
    }, 3.0));
    // Passenger and bone are fetched now, because the trident goes away with its holder and cannot
    // be asked afterwards.
    Passenger* q = trident->CaughtPassenger();
    RagdollBone* bone = trident->CaughtBone();
    const int before = Unpierced(s);
    s.crowd->RemovePassenger(s.holder, true);
    s.holder = nullptr;
    s.harness.StepFrames(2);
    EXPECT_EQ(bone->LocationToCopy(), nullptr);
    EXPECT_FALSE(q->IsKnockedOut());
    // Being thrown out adds one to this count, but being destroyed with the holder frees the
    // passenger without adding any.
    EXPECT_EQ(Unpierced(s), before);
}

TEST_F(ItemEdgeCasesTest, Trident_AnEarlierPinnedPassengerGrabbedLeavesTheNextPinned) {
    ItemScene s(world, "Trident");
    Board(s);
    auto* trident = s.Item<AdditionalTrident>();
    // Raised so that swings are left for a second pin, and for misses on the way.
    trident->maxAttacks = 5;
    // Takes the index of the neighbour to stand before, so the two pins can aim at different
    // passengers.
    auto pin = [&](std::size_t who) {
        return s.harness.RunUntil([&] {
            if (!trident->IsActivated() && !trident->CaughtPassenger()) {
                s.StepInFront(who);
                trident->Activate();
            }
            return trident->CaughtPassenger() != nullptr;
        }, 3.0);
    };
    ASSERT_TRUE(pin(0));
    Passenger* first = trident->CaughtPassenger();
    // Grabbing one of its bones lets it go.
    first->ragdollController->OnLocationToCopyNullified.Raise();
    ASSERT_EQ(trident->CaughtPassenger(), nullptr);
    // Lying limp, it is carried off to the back of the bus, out of the trident's way.
    const Vector3 away = s.harness.bus()->transform().TransformDirection(Vector3(0.f, 0.f, -4.f));
    for (const auto& bone : first->ragdollController->RagdollBones())
        bone->transform().SetPosition(bone->transform().position() + away);
    first->transform().SetPosition(first->transform().position() + away);
    s.harness.StepFrames(5);
    ASSERT_TRUE(pin(1));
    Passenger* second = trident->CaughtPassenger();
    // If the first passenger had been caught again, its event would rightly free it and the check
    // below would prove nothing.
    ASSERT_NE(second, first);
    // Raises the first passenger's event a second time. A reaction still tied to that earlier pin
    // would wrongly let the second passenger go.
    first->ragdollController->OnLocationToCopyNullified.Raise();
    EXPECT_EQ(trident->CaughtPassenger(), second) << "only the passenger pinned now frees itself";
}

TEST_F(ItemEdgeCasesTest, DropTimers_StandStillWhileTheGameClockDoes) {
    ItemScene s(world, "Sunscreen");
    Board(s);
    auto* sunscreen = s.Item<AdditionalSunscreen>();
    // The test uses both drops: the hit takes the count from 2 to 1, and the direct activation
    // takes it to 0.
    ASSERT_EQ(sunscreen->DropsLeft(), 2);
    // Frames still run from here on, but game time no longer advances.
    engine::Time::timeScale = 0.f;
    s.HitHolder();
    s.harness.Step();
    EXPECT_EQ(sunscreen->DropsLeft(), 1) << "a hit drops with the clock stopped";
    // The drop ends on the next frame even with the clock stopped, so the item can drop again.
    s.harness.Step();
    EXPECT_FALSE(sunscreen->IsActivated());
    sunscreen->Activate();
    EXPECT_EQ(sunscreen->DropsLeft(), 0);

    // A bucket lying about for ten seconds of frames with the clock stopped does not burst.
    const Vector3 inBus = s.harness.bus()->transform().TransformPoint(Vector3(0.f, 0.5f, 3.f));
    Drop("CornBucketDrop", inBus);
    s.harness.StepFrames(600);
    // The bucket must still be there as well as unburst, since a bucket that had simply vanished
    // would also leave no burst behind.
    EXPECT_EQ(world.FindObjectsOfType<AdditionalCornBucketDrop>().size(), 1u);
    EXPECT_EQ(s.Find<AdditionalCornBucketDropDrop>(), nullptr);
    engine::Time::timeScale = 1.f;
    EXPECT_TRUE(s.harness.RunUntil([&] { return s.Find<AdditionalCornBucketDropDrop>() != nullptr; }, 6.0))
        << "with the clock running again it bursts";
}

// The parameter is the item name that the scene gives its holder.
struct HolderRemovedTest : ItemEdgeCasesTest, testing::WithParamInterface<const char*> {};

TEST_P(HolderRemovedTest, Item_HolderRemovedInTheMiddleOfItsEffect) {
    ItemScene s(world, GetParam());
    Board(s);
    // Item<T>() gives null when the holder carries another kind, so this chain picks the branch
    // that fits the parameter.
    if (auto* jin = s.Item<AdditionalJin>()) {
        // A chance of 1 takes the luck out, and the 0.5 s delay leaves the effect pending when the
        // holder is removed 3 frames later.
        jin->passOutChance = 1.f;
        jin->passOutDelay = 0.5f;
        jin->Activate();
    } else if (auto* m = s.Item<AdditionalMouthwash>()) {
        m->passOutChance = 1.f;
        // As with the other delay, 0.5 s is far longer than the 3 frames before the removal, so
        // the spit is still to come.
        m->spawnDropTime = 0.5f;
        m->Activate();
    } else if (auto* a = s.Item<AdditionalSpeaker>()) {
        a->Activate();
    } else {
        s.HitHolder();  // the tank flies tied to its holder; the bucket lies about
    }
    // About 0.05 s at 60 frames a second: enough for the effect to begin, too short for the 0.5 s
    // delays to run out.
    s.harness.StepFrames(3);
    s.crowd->RemovePassenger(s.holder, true);
    s.holder = nullptr;
    // What was running finishes or goes with the item, without touching the holder.
    s.harness.StepFrames(360);
    EXPECT_EQ(world.FindObjectsOfType<AdditionalMouthwashDrop>().size(), 0u) << "no spit from a holder that is gone";
    // Checked for each kind, though it matters most for the speaker, whose aura raises this bonus.
    for (Passenger* n : s.neighbours) EXPECT_EQ(n->MinDiscontentBonus(), 0.f);
}

// No name function is given, so the cases are numbered in this order: /0 is Jin and /4 is
// CornBucket.
INSTANTIATE_TEST_SUITE_P(Kinds, HolderRemovedTest, testing::Values("Jin", "Mouthwash", "OxygenTank", "Speaker", "CornBucket"));

}  // namespace
