// The passengers' prefabs in a bus: the bodies of every look, a kick that flies the real ragdoll
// and its stand-up back into the animated body, and the payment items.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/anim/ParticleSystemRenderer.h"
#include "engine/audio/AudioSource.h"
#include "engine/geom/Material.h"
#include "engine/geom/Mesh.h"
#include "engine/geom/MeshFilter.h"
#include "engine/geom/Renderer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/frame/EnableWhenSeen.h"
#include "game/frame/Layers.h"
#include "game/passengers/CardFactory.h"
#include "game/passengers/CardUnit.h"
#include "game/passengers/PassengerFight.h"
#include "game/passengers/PassengerHand.h"
#include "game/passengers/PassengerIndicatorIcons.h"
#include "game/passengers/PassengerMaterial.h"
#include "game/passengers/PassengerParticles.h"
#include "game/passengers/PassengerSounds.h"
#include "game/passengers/PassengerStealTrigger.h"
#include "game/passengers/TravelPassFactory.h"
#include "game/passengers/TravelPassUnit.h"
#include "game/scenes/prefabs/AvatarPhotos.h"
#include "game/scenes/prefabs/PassengerPrefabs.h"
#include "game/scenes/prefabs/TravelPassCard.h"
#include "tests/support/FakeMoneyManager.h"
#include "tests/support/PassengerTestScene.h"

namespace {

using namespace engine;
using Passengers::testscene::BusScene;

// The fixture gives the tests one world, one bus scene and the scene's crowd as the shared
// passengers manager. Members are built in the order they are declared and destroyed in reverse,
// so the world is there before the scene and outlives it.
class PassengerPrefabsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Registration comes first because Spawn looks prefabs up by name and reports a failure
        // when it gets a null one.
        Scenes::RegisterPassengerPrefabs();
        scene.Build(Vector3(100, 0, 0));
        // The socket holds a plain pointer to a crowd that belongs to this test's scene, so
        // TearDown clears it before the fixture's members are destroyed.
        socket->Instance = static_cast<Passengers::IPassengersManager*>(scene.crowd);
    }
    void TearDown() override { socket->Instance = nullptr; }

    // Makes a passenger from its prefab and sets the bus, the paying and the sitting choice before
    // any frame is stepped, so its first update already runs with them. gtest's ASSERT macros need
    // a function returning void, so an unknown name is recorded with EXPECT and an empty handle is
    // returned.
    Scenes::PassengerHandle Spawn(const std::string& prefab, const Vector3& at) {
        const auto* p = Scenes::PassengerPrefab(prefab);
        EXPECT_NE(p, nullptr) << prefab;
        if (!p) return {};
        Scenes::PassengerHandle h = Instantiate(*p, at, Quaternion(1, 0, 0, 0));
        h.ai->SetShadowBus(&scene.shadowBus->gameObject());
        h.ai->SetPayingMethod(Passengers::PayingMethods::Wait);
        h.ai->SetDesireToSit(Passengers::DesireToSit::Stand);
        return h;
    }

    // A passenger standing in the bus.
    Scenes::PassengerHandle SpawnAboard(const std::string& prefab) {
        // Spawned 5 units along z from the bus origin, then moved in. The two frames before the
        // move let the new passenger start up, and the two after it let the bus notice the
        // passenger before IsInBus is read.
        Scenes::PassengerHandle h = Spawn(prefab, Vector3(100, 0.02f, 5));
        world.StepFrames(2);
        // The target is given in the bus's own space and turned into a world position, so it stays
        // at the bus origin, just above the floor, wherever the scene builds the bus.
        h.passenger->transform().SetPosition(scene.bus->transform().TransformPoint(Vector3(0, 0.02f, 0)));
        world.StepFrames(2);
        EXPECT_TRUE(h.passenger->IsInBus());
        return h;
    }

    World world;
    BusScene scene;
    std::shared_ptr<Passengers::PassengersManagerSocket> socket = Assets::Shared<Passengers::PassengersManagerSocket>();
};

TEST_F(PassengerPrefabsTest, EveryLookHasANamedRagdollOnTheBoneLayerAndChildrenAreSmaller) {
    // Heights are collected by prefab name and compared after the loop, so the order of the looks
    // does not matter.
    std::map<std::string, float> hipsHeight;
    for (const Scenes::PassengerLook& look : Scenes::PassengerLooks()) {
        // The looks share one spot, far from the bus at x = 100. No frame is stepped inside the
        // loop, so the bodies do not push each other before they are measured.
        Scenes::PassengerHandle h = Spawn(look.prefabName, Vector3(0, 0, 30));
        ASSERT_NE(h.root, nullptr) << look.prefabName;
        EXPECT_EQ(h.root->layer(), Layers::kPassenger);
        std::set<std::string> names;
        for (Passengers::RagdollBone* b : h.bones) {
            names.insert(b->name());
            EXPECT_EQ(b->gameObject().layer(), Layers::kRagdollBones) << b->name();
        }
        // A sample with bones from both sides and from the arms, legs and trunk. The names are in
        // a set, so a repeated name counts once; the sizes below are therefore compared with the
        // bone list and not with the set.
        for (const char* n : {"Hips", "Spine", "Head", "UpperArmL", "LowerArmR", "UpperLegR", "LowerLegL"})
            EXPECT_TRUE(names.count(n)) << look.prefabName << " has no " << n;
        EXPECT_EQ(h.ragdoll->RagdollBones().size(), h.bones.size());
        EXPECT_EQ(h.ragdoll->Rigidbodies().size(), h.bones.size());
        EXPECT_EQ(h.ragdoll->RagdollRoot(), h.hips);
        // The stand-up poses were taken from the clips: the first frame lies the hips down.
        const auto& fromBack = h.ragdoll->StandUpPose(true);
        // Fatal, because the next check reads the first entry.
        ASSERT_FALSE(fromBack.empty());
        // The limit grows with the look: at size 1 the hips must start below 0.3, at size 0.5
        // below 0.15.
        EXPECT_LT(fromBack[0].Position.y, 0.3f * look.size) << look.prefabName;
        hipsHeight[look.prefabName] = h.hips->localPosition().y;
    }
    world.StepFrames(2);
    // With the man's hips at about 0.95, as the kick test expects, the boy's must be below about
    // 0.76.
    EXPECT_LT(hipsHeight["PassengerBoy"], 0.8f * hipsHeight["PassengerMan"]);
    EXPECT_LT(hipsHeight["PassengerGirl"], 0.8f * hipsHeight["PassengerWoman"]);
}

// The real body kicked aboard: every bone flies, it lands, stands up through the blend and the
// clip, and ends upright on its animated body, still in the bus.
TEST_F(PassengerPrefabsTest, AKickFliesTheRagdollAndTheStandUpEndsUprightOnTheAnimatedBody) {
    Scenes::PassengerHandle h = Spawn("PassengerMan", Vector3(100, 0.02f, 5));
    world.StepFrames(2);
    h.passenger->transform().SetPosition(scene.bus->transform().TransformPoint(Vector3(0, 0.02f, 0)));
    world.StepFrames(2);
    ASSERT_TRUE(h.passenger->IsInBus());
    // Taken before the hit, while the animated body still stands, because the end of the test
    // measures the stand-up against it.
    const float restHips = h.hips->localPosition().y;
    EXPECT_NEAR(restHips, 0.95f, 0.05f);

    // Mostly upwards with some push along x. No frame is stepped before the next three checks, so
    // the switch from animated body to ragdoll has to happen inside this call: the ragdoll goes
    // on, the animator and the main collider go off.
    h.ai->HandleGettingHit(Vector3(150, 350, 0), 1.f, ForceMode::Impulse);
    ASSERT_TRUE(h.ragdoll->RagdollEnabled());
    EXPECT_FALSE(h.animator->enabled());
    EXPECT_FALSE(h.mainCollider->enabled());
    world.StepFrames(2);
    for (Passengers::RagdollBone* b : h.bones) {
        EXPECT_FALSE(b->Body()->isKinematic()) << b->name();
        // Checked bone by bone, since an impulse that reached only the hips would leave the limbs
        // to be dragged along.
        EXPECT_GT(b->Body()->velocity().y, 2.f) << b->name() << " does not fly";
    }

    // Opened before the landing so that it covers the whole stand-up, including the animation
    // events fired by the clip.
    engine::LogCapture log;
    bool stoodUp = false;
    // Runs until a stand-up has been seen and both standing up and flying are over, for at most
    // 600 frames, which is 10 seconds. The flag stays set once raised; without it, a moment with
    // neither state active before the stand-up would end the loop too early.
    for (int f = 0; f < 60 * 10 && !(stoodUp && !h.ai->IsStandingUp() && !h.ai->IsFlying()); ++f) {
        world.Step(1 / 60.f);
        stoodUp = stoodUp || h.ai->IsStandingUp();
        // Tested on each frame, so that a body that leaves the bus and comes back still fails,
        // with the frame number in the message.
        ASSERT_TRUE(h.passenger->IsInBus()) << "frame " << f;
    }
    ASSERT_TRUE(stoodUp);
    // The getting-up clip's sound is heard, not warned about.
    EXPECT_FALSE(log.Contains("has no receiver")) << "an animation event nobody takes";
    EXPECT_FALSE(h.ai->IsFlying());
    EXPECT_FALSE(h.ragdoll->RagdollEnabled());
    EXPECT_TRUE(h.animator->enabled());
    EXPECT_TRUE(h.mainCollider->enabled());
    // The roles are swapped back: the main body is simulated again and the bones are kinematic,
    // following the animation. If both stayed simulated, physics and animator would pull at the
    // same skeleton.
    EXPECT_FALSE(h.mainBody->isKinematic());
    for (Passengers::RagdollBone* b : h.bones) EXPECT_TRUE(b->Body()->isKinematic()) << b->name();
    // Upright again: hips at standing height over the feet, the head above them.
    world.StepFrames(5);
    EXPECT_NEAR(h.hips->localPosition().y, restHips, 0.06f);
    // Measured in the root's own space, so y is the height above the root and x and z together are
    // the sideways lean, whatever way the passenger faces after landing.
    const Vector3 head = h.root->transform().InverseTransformPoint(h.hips->Find("Spine/Head")->position());
    EXPECT_GT(head.y, 1.4f);
    EXPECT_LT(std::hypot(head.x, head.z), 0.2f);
    EXPECT_TRUE(scene.InsideBus(scene.Local(h.passenger->transform())));
}

TEST_F(PassengerPrefabsTest, TheTravelPassCardShowsItsPassAndTheCardFactoryPutsItsCardInTheHand) {
    auto* pass = Instantiate(Scenes::TravelPassCardPrefab());
    ASSERT_NE(pass, nullptr);
    // The values are set before a frame is stepped and read from the card's labels after it, so
    // the card has had one update to show them.
    pass->SetFullName("Ivan Petrov");
    pass->SetDateOfBirth("29.02.1988");
    pass->SetExpireDate("01.03.2027");
    pass->SetAvatarPhoto("avatar_old_woman");
    world.StepFrames(1);
    auto* view = pass->gameObject().GetComponent<Scenes::TravelPassCard>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->fullName->text(), "Ivan Petrov");
    EXPECT_EQ(view->dateOfBirth->text(), "29.02.1988");
    EXPECT_EQ(view->expireDate->text(), "01.03.2027");
    EXPECT_EQ(view->photo->sprite, "avatar_old_woman");
    // The photo is drawn as its picture, untinted.
    EXPECT_EQ(view->photo->color, engine::Color::white());
    // A forged photo is drawn from every photo the passengers use.
    for (const Scenes::AvatarPhoto& a : Scenes::AvatarPhotos())
        EXPECT_NE(std::find(Scenes::TravelPassFactoryAsset()->avatars.begin(),
                            Scenes::TravelPassFactoryAsset()->avatars.end(), a.name),
                  Scenes::TravelPassFactoryAsset()->avatars.end());

    Scenes::PassengerHandle h = Spawn("PassengerGirl", Vector3(0, 0, 30));
    world.StepFrames(1);
    Passengers::PassengerItem* card =
        Scenes::CardFactoryAsset()->CreateItem(h.itemSpawnLocation, h.passenger, {});
    // The factory returns the base item type. The cast gives null both for no item and for an item
    // of another kind, so one fatal check covers the uses below.
    ASSERT_NE(dynamic_cast<Passengers::CardUnit*>(card), nullptr);
    EXPECT_EQ(card->transform().parent(), h.itemSpawnLocation);
    // The distance is taken in world space: being a child of the hand is not enough, the card must
    // also sit on the spawn point without an offset.
    EXPECT_NEAR(glm::length(card->transform().position() - h.itemSpawnLocation->position()), 0.f, 1e-4f);
}

TEST_F(PassengerPrefabsTest, EveryLookHasEveryPartWiredToItsPassenger) {
    for (const Scenes::PassengerLook& look : Scenes::PassengerLooks()) {
        // Adds the look's name to each failure message in this pass, since most checks below do
        // not print it.
        SCOPED_TRACE(look.prefabName);
        Scenes::PassengerHandle h = Spawn(look.prefabName, Vector3(0, 0, 30));
        ASSERT_NE(h.root, nullptr);
        Passengers::Passenger& p = *h.passenger;
        // Pointers are compared for identity, not just for being set. A reference still leading to
        // the prefab or to another passenger would be non-null and yet wrong.
        EXPECT_EQ(p.fightController.get(), h.fight);
        EXPECT_EQ(p.materialController.get(), h.material);
        EXPECT_EQ(p.particlesController.get(), h.particles);
        EXPECT_EQ(p.indicatorIconsController.get(), h.indicatorIcons);
        EXPECT_EQ(p.passengerHand.get(), h.hand);
        EXPECT_EQ(h.ai->particlesController.get(), h.particles);
        ASSERT_NE(h.fight, nullptr);
        EXPECT_EQ(h.fight->soundsController.get(), h.sounds);
        EXPECT_EQ(h.fight->materialController.get(), h.material);
        EXPECT_EQ(h.fight->regularController.get(), h.passenger);

        // Every drawn body part fades with the body and keeps its own colour in its mesh.
        ASSERT_NE(h.material, nullptr);
        EXPECT_GE(h.material->meshRenderers.size(), 13u);
        // Equal colours collapse in the set, so its size is the number of different ones. Only the
        // first vertex of a mesh is sampled, which is enough as long as a body part has a single
        // colour.
        std::set<std::tuple<float, float, float>> colours;
        for (const auto& r : h.material->meshRenderers) {
            ASSERT_TRUE(r);
            EXPECT_TRUE(r->sharedMaterial()->HasProperty("_color")) << r->gameObject().name();
            const auto& vc = r->gameObject().GetComponent<MeshFilter>()->sharedMesh()->colors();
            ASSERT_FALSE(vc.empty()) << r->gameObject().name();
            colours.insert({vc[0].r, vc[0].g, vc[0].b});
        }
        EXPECT_GE(colours.size(), 3u) << "skin, hair and clothes are told apart";
        for (const auto* m : {h.material->defaultMat.get(), h.material->translucentMat.get()}) {
            ASSERT_NE(m, nullptr);
            EXPECT_TRUE(m->HasProperty("_color"));
            EXPECT_TRUE(m->HasProperty("_Smoothness"));
        }
        EXPECT_FALSE(h.material->defaultMat->transparent);
        EXPECT_TRUE(h.material->translucentMat->transparent);
        // The same number as the effects listed below.
        EXPECT_EQ(h.material->particleSystemRenderers.size(), 11u);

        // Every effect and every voice is there, the voices with clips of the clip list.
        Passengers::PassengerParticles& fx = *h.particles;
        // The list holds addresses, so the fields are tested in place without being copied. Its
        // entries must share one type, or the loop does not compile; a new effect has to be added
        // here by hand to be covered.
        for (const auto* ps : {&fx.decreaseDiscontentParticles, &fx.increaseDiscontentParticles, &fx.knockoutParticles,
                               &fx.valuableItemParticles, &fx.stinkyParticles, &fx.sandyParticles,
                               &fx.slipperyParticles, &fx.wetParticles, &fx.mouthwashedParticles,
                               &fx.borschedParticles, &fx.teleportParticles})
            EXPECT_TRUE(*ps);
        Passengers::PassengerSounds& snd = *h.sounds;
        for (const auto* src :
             {&snd.stepSound, &snd.getHitSound, &snd.standUpSound, &snd.interactSound, &snd.interactFightSound,
              &snd.wasServedSound, &snd.scammerWasServedSound, &snd.hmmSound, &snd.punchSound, &snd.blockSound,
              &snd.getHitFightSound, &snd.hitWeakSound, &snd.hitMediumSound, &snd.hitStrongSound, &snd.pickedUpSound,
              &snd.letGoSound, &snd.discontentIncreaseSound, &snd.discontentDecreaseSound, &snd.shrinkSound,
              &snd.passOutSound, &h.stealTrigger->stealSound}) {
            // Fatal, because the next line goes through the reference to ask for its clip.
            ASSERT_TRUE(*src);
            EXPECT_NE((*src)->clip(), nullptr) << (*src)->gameObject().name();
        }

        // The icons bounce through their animator; the hand and the steal ring are triggers.
        Passengers::PassengerIndicatorIcons& icons = *h.indicatorIcons;
        for (Renderer* icon : {icons.paidIconRenderer.get(), icons.ticketIconRenderer.get()}) {
            ASSERT_NE(icon, nullptr);
            Animator* a = icon->gameObject().GetComponent<Animator>();
            ASSERT_NE(a, nullptr);
            ASSERT_NE(a->runtimeAnimatorController(), nullptr);
            EXPECT_EQ(a->runtimeAnimatorController()->name, "indicator_icon");
        }
        EXPECT_EQ(icons.enableWhenSeen->objectsToEnable.size(), 2u);
        ASSERT_TRUE(h.hand->boxCollider);
        EXPECT_TRUE(h.hand->boxCollider->isTrigger());
        EXPECT_FALSE(h.hand->boxCollider->enabled()) << "only on while handing";
        Collider* ring = h.stealTrigger->gameObject().GetComponent<Collider>();
        ASSERT_NE(ring, nullptr);
        EXPECT_TRUE(ring->isTrigger());
        EXPECT_EQ(h.stealTrigger->passenger.get(), h.passenger);
        // Strictly greater: the steal test below sets 5 and 6 and expects exactly 5, so the upper
        // bound is taken as left out and equal bounds would leave no amount to choose.
        EXPECT_GT(h.stealTrigger->maxAmountToSteal, h.stealTrigger->minAmountToSteal);
    }
}

TEST_F(PassengerPrefabsTest, AHitRaisesTheDiscontentOfTheRealPassenger) {
    Scenes::PassengerHandle h = SpawnAboard("PassengerMan");
    // Starting from zero makes the value after the hit equal to a single increment.
    ASSERT_FLOAT_EQ(h.passenger->Discontent(), 0.f);
    h.ai->HandleGettingHit(Vector3(0, 50, 0), 1.f, ForceMode::Impulse);
    EXPECT_NEAR(h.passenger->Discontent(), h.passenger->discontentIncrement, 1e-5f);
    // The comparison above would also hold for an increment of zero, so these two bounds make sure
    // that a hit counts and that one alone does not fill the scale.
    EXPECT_GT(h.passenger->Discontent(), 0.f);
    EXPECT_LT(h.passenger->Discontent(), 1.f) << "one hit does not make a passenger furious";
    EXPECT_GT(h.fight->Aggressiveness(), 0.f);
}

TEST_F(PassengerPrefabsTest, AKnockOutInAFightFliesTheRealPassengerAndIsReported) {
    Scenes::PassengerHandle h = SpawnAboard("PassengerOldMan");
    int reported = 0;
    // Adds one only when the event carries this very passenger, so a report with another pointer
    // leaves the count at zero and a double report makes it two.
    h.passenger->OnKnockedOut.Add([&](Passengers::Passenger* p) { reported += p == h.passenger; });
    // Set before the fight starts, so that the fight runs on 3 points: 3 - 2 leaves 1, then 1 - 5
    // gives -4. Health is expected to go below zero and not to be held there.
    h.fight->SetMaxHealth(3);
    h.fight->StartFightingStage();
    ASSERT_TRUE(h.fight->InFight());
    h.fight->TryTakeDamage(2, true);
    EXPECT_EQ(h.fight->Health(), 1);
    EXPECT_FALSE(h.fight->IsKnockedOut());
    // Read after the first blow, so the rise checked later comes from the knock-out blow alone.
    const float before = h.passenger->Discontent();
    h.fight->TryTakeDamage(5, false);
    EXPECT_EQ(h.fight->Health(), -4);
    EXPECT_TRUE(h.fight->IsKnockedOut());
    EXPECT_TRUE(h.fight->LostFight());
    EXPECT_FALSE(h.fight->InFight());
    EXPECT_TRUE(h.passenger->IsKnockedOut());
    EXPECT_EQ(reported, 1);
    EXPECT_TRUE(h.particles->knockoutParticles->isPlaying());
    EXPECT_GT(h.passenger->Discontent(), before);
    EXPECT_TRUE(h.ragdoll->RagdollEnabled()) << "the knock-out blow throws the body";
}

// The steal ring rides along with the passenger on its own body: a player who steps out of it
// in the dark loses money to this passenger, and the passenger itself stays in the bus.
TEST_F(PassengerPrefabsTest, APlayerWalkingOutOfTheRealStealRingLosesMoney) {
    auto money = Assets::Shared<Player::MoneyManagerSocket>();
    auto* bag = GameObject::Create("Money")->AddComponent<testing_support::FakeMoneyManager>();
    money->Instance = static_cast<Player::IMoneyManager*>(bag);
    // A certain theft and an unlit bus take chance and lighting out of the test; the zero cooldown
    // below does the same for waiting.
    scene.crowd->stealInDarkChance = 1.f;
    scene.crowd->unlit = true;
    // Spawned step by step and not through SpawnAboard, so that the trigger's settings are in
    // place before the first frame.
    Scenes::PassengerHandle h = Spawn("PassengerMan", Vector3(100, 0.02f, 5));
    h.stealTrigger->stealCooldown = 0.f;
    // With the upper bound left out, 5 to 6 can only give 5, which makes the stolen amount
    // predictable.
    h.stealTrigger->minAmountToSteal = 5;
    h.stealTrigger->maxAmountToSteal = 6;
    world.StepFrames(2);
    h.passenger->transform().SetPosition(scene.bus->transform().TransformPoint(Vector3(0, 0.02f, 0)));
    world.StepFrames(2);
    ASSERT_TRUE(h.passenger->IsInBus());

    GameObject* player = GameObject::Create("Player");
    player->SetLayer(Layers::kPlayer);
    // Kinematic, so neither gravity nor contact with the passenger moves the player; it changes
    // place only through the SetPosition calls.
    player->AddComponent<Rigidbody>()->SetIsKinematic(true);
    player->AddComponent<BoxCollider>()->SetSize(Vector3(0.4f));
    player->transform().SetPosition(h.passenger->transform().TransformPoint(Vector3(0.6f, 1.f, 0)));
    // The player has to be inside the ring for a physics step first: leaving a trigger is only
    // reported after an overlap.
    world.StepFrames(2);
    EXPECT_EQ(bag->deducted, 0) << "nothing while the player stands next to it";
    player->transform().SetPosition(h.passenger->transform().TransformPoint(Vector3(4.f, 1.f, 0)));
    world.StepFrames(2);
    EXPECT_EQ(bag->deducted, 5);
    EXPECT_EQ(h.passenger->MoneyStolen(), 5);
    EXPECT_TRUE(h.passenger->IsInBus());
    // The fixture's TearDown clears only the passengers' socket, so the money socket is emptied
    // here.
    money->Instance = nullptr;
}

}  // namespace
