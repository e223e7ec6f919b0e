// Floor spills and the knock trigger on the Suburbs bus, met by colliders that lack the parts the
// layers promise, and then by a real passenger.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/io/ScopedDataFolder.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/bus/GameEndManager.h"
#include "game/frame/Layers.h"
#include "game/passengers/spills/KnockPassengerTrigger.h"
#include "game/passengers/spills/WetDecal.h"
#include "game/scenes/GameContent.h"
#include "tests/support/ItemScene.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using testing_support::ItemScene;

// The world is declared after the data folder, so it is destroyed first and the folder outlasts
// whatever the world still holds. Scenes and prefabs are registered in the constructor because the
// test bodies build their scene and instantiate spills by prefab name.
struct SpillsTest : testing::Test {
    engine::ScopedDataFolder data;
    engine::World world;
    SpillsTest() {
        Scenes::RegisterScenes();
        Scenes::RegisterPrefabs();
    }
    // IsGameEnd is static and outlives the world, so a game ended here would carry over into the
    // next test without this reset.
    ~SpillsTest() override { GameEnd::GameEndManager::IsGameEnd = false; }
};

// Takes a place in the bus's own coordinates, works out the world pose from it and only then
// parents the spill, so the spill rides along with the bus.
template <class T>
T* SpillAt(ItemScene& s, const char* prefab, const Vector3& busLocal) {
    engine::Transform& bus = s.harness.bus()->transform();
    // The quarter turn about X stands on the right of the product, so it is made in the bus's
    // frame and the decal lies the same way whichever way the bus faces.
    GameObject* go = engine::Instantiate(engine::Prefab::Named(prefab), bus.TransformPoint(busLocal), bus.rotation() * engine::Quat::Euler(90.f, 0.f, 0.f));
    go->transform().SetParent(&bus, true);
    return go->GetComponent<T>();
}

// A collider on a layer with nothing else on its object (a body of its own only when asked).
GameObject* Bare(const char* name, int layer, const Vector3& at, bool withBody) {
    GameObject* go = GameObject::Create(name);
    go->SetLayer(layer);
    go->transform().SetPosition(at);
    go->AddComponent<engine::BoxCollider>()->SetSize(Vector3(0.3f));
    // Kinematic and without gravity, the object stays where it is put and moves only when the test
    // sets its position.
    if (withBody) {
        auto* rb = go->AddComponent<engine::Rigidbody>();
        rb->SetIsKinematic(true);
        rb->SetUseGravity(false);
    }
    return go;
}

TEST_F(SpillsTest, Spills_CollidersWithoutExpectedComponents) {
    ItemScene s(world, "");
    ASSERT_TRUE(s.harness.loaded());
    // The boarding has to be over first, because the last part of the test takes a passenger from
    // the neighbours.
    ASSERT_TRUE(s.harness.RunUntil([&] { return s.Boarded(); }, 5.0));
    engine::Transform& bus = s.harness.bus()->transform();
    // The two spills lie at 4.5 and -4.5 along the bus, 9 apart, so a collider of size 0.3 over
    // one cannot touch the other.
    auto* slow = SpillAt<Utils::SpeedModifyingDecal>(s, "FeedSpill", Vector3(0.f, 0.005f, 4.5f));
    auto* wet = SpillAt<Utils::WetDecal>(s, "PicklesSpill", Vector3(0.f, 0.005f, -4.5f));
    ASSERT_NE(slow, nullptr);
    ASSERT_NE(wet, nullptr);
    s.harness.StepFrames(5);

    // A wet decal is also a speed modifying decal, so both run through the same steps. The casts
    // give the list a single element type.
    for (Utils::SpeedModifyingDecal* spill : {static_cast<Utils::SpeedModifyingDecal*>(slow), static_cast<Utils::SpeedModifyingDecal*>(wet)}) {
        SCOPED_TRACE(spill->gameObject().name());
        // With a box of 0.3 its underside is at 0.1 - 0.15 = -0.05 from the spill's centre, so the
        // two overlap. The other position is 3 higher and well clear.
        const Vector3 on = spill->transform().position() + Vector3(0.f, 0.1f, 0.f);
        const Vector3 off = on + Vector3(0.f, 3.f, 0.f);
        GameObject* npc = Bare("BareNpc", Layers::kPassenger, off, true);
        // One step away from the spill first, so that the move onto it is a real entry from
        // outside.
        s.harness.Step();
        npc->transform().SetPosition(on);
        s.harness.StepFrames(3);
        EXPECT_EQ(spill->AffectedCount(), 0u);
        EXPECT_FALSE(spill->walkSound->isPlaying()) << "no squelch on the bare NPC's entry";
        npc->transform().SetPosition(off);
        s.harness.StepFrames(3);
        GameObject* player = Bare("BarePlayer", Layers::kPlayer, off, true);
        s.harness.Step();
        // Nothing is expected of the player's visit beyond getting through the entry and the exit,
        // since this object has only a collider and a body.
        player->transform().SetPosition(on);
        s.harness.StepFrames(3);
        player->transform().SetPosition(off);
        s.harness.StepFrames(3);
        engine::Destroy(npc);
        engine::Destroy(player);
        s.harness.StepFrames(40);
    }

    // A knock trigger with a collider that has no body inside it.
    GameObject* knock = GameObject::Create("Knock");
    knock->SetLayer(Layers::kDefault);
    knock->transform().SetPosition(bus.TransformPoint(Vector3(0.f, 1.f, 0.f)));
    auto* box = knock->AddComponent<engine::BoxCollider>();
    box->SetSize(Vector3(1.f));
    box->SetIsTrigger(true);
    knock->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    // The mask, direction and force are set before any further frame is stepped, so the first
    // contact already meets the finished trigger.
    auto* trigger = knock->AddComponent<Utils::Triggers::KnockPassengerTrigger>();
    trigger->passengersMask = engine::LayerMask(Layers::kPassengersMask);
    trigger->localDirection = Vector3(1.f, 0.f, 0.f);
    trigger->knockPassengersForce = 5.f;
    // Created at the trigger's own position, it overlaps from the first step. The ten frames that
    // follow carry no expectation: getting through them is the test.
    Bare("BodilessPassenger", Layers::kPassenger, knock->transform().position(), false);
    s.harness.StepFrames(10);

    // A real passenger stepping in afterwards is slowed as usual.
    Passengers::Passenger* p = s.neighbours[0];
    engine::NavMeshAgent* agent = p->aiController->GetShadowAgent();
    ASSERT_NE(agent, nullptr);
    // Read before the spill exists, as the normal speed that both later checks compare with.
    const float speed = agent->speed();
    const Vector3 feet = bus.InverseTransformPoint(p->transform().position());
    // Keeps the passenger's x and z in the bus but replaces the height by 0.005, so the spill lies
    // on the floor under the feet wherever the passenger is.
    auto* underfoot = SpillAt<Utils::SpeedModifyingDecal>(s, "FeedSpill", Vector3(feet.x, 0.005f, feet.z));
    ASSERT_TRUE(s.harness.RunUntil([&] { return underfoot->AffectedCount() == 1u; }, 1.0));
    // With a speed of 2 and a modifier of 0.5, for example, the agent would have to go at 1.
    EXPECT_NEAR(agent->speed(), speed * underfoot->npsSpeedModifier, 1e-4f);
    // The spill going gives the normal speed back.
    engine::Destroy(&underfoot->gameObject());
    s.harness.Step();
    EXPECT_NEAR(agent->speed(), speed, 1e-4f);
}

TEST_F(SpillsTest, MoppingAddsUpAndCountsOnce) {
    ItemScene s(world, "");
    ASSERT_TRUE(s.harness.loaded());
    auto* spill = SpillAt<Utils::CleanableDecal>(s, "FloorSpill", Vector3(0.f, 0.005f, 4.5f));
    const Vector3 on = spill->transform().position() + Vector3(0.f, 0.1f, 0.f);
    const Vector3 off = on + Vector3(0.f, 3.f, 0.f);
    GameObject* mop = Bare("Mop", Layers::kMop, off, true);
    auto* stats = s.stats;
    // The later checks look at the difference from this count, so it need not start at zero.
    const int cleaned = stats->SpillsCleaned();
    s.harness.Step();
    // Half the time, away for a while, then the rest: the time adds up.
    mop->transform().SetPosition(on);
    ASSERT_TRUE(s.harness.RunUntil([&] { return spill->TimeCleaned() >= spill->timeToClean / 2.f; }, 3.0));
    mop->transform().SetPosition(off);
    // The mop's exit gets three frames to take effect before the time is read.
    s.harness.StepFrames(3);
    const float half = spill->TimeCleaned();
    s.harness.StepFrames(20);
    // Exact equality is right for this float: with the mop away nothing may be added, not even one
    // frame's time.
    EXPECT_EQ(spill->TimeCleaned(), half);
    EXPECT_FALSE(spill->IsCleaned());
    mop->transform().SetPosition(on);
    ASSERT_TRUE(s.harness.RunUntil([&] { return spill->IsCleaned(); }, 3.0));
    EXPECT_GE(spill->TimeCleaned(), spill->timeToClean);
    // The upper limit shows that the time stops growing about when the spill counts as cleaned.
    EXPECT_LT(spill->TimeCleaned(), spill->timeToClean + 0.1f);
    EXPECT_EQ(stats->SpillsCleaned(), cleaned + 1);
    // The mop still rests on the spill, so a count made on every frame of contact would show.
    s.harness.StepFrames(10);
    EXPECT_EQ(stats->SpillsCleaned(), cleaned + 1) << "counted once";
}

}  // namespace
