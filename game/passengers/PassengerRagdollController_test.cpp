/*
 * Tests the passenger's ragdoll in a physics scene: switching bodies, spreading a force, grabbing
 * and pins, the timed release, and the recorded poses. Each test gets a freshly built bus scene
 * and passenger, stepped two frames so that it starts in the animated state. The tests then drive
 * the controller or a bone directly and read the result from the rigidbodies, colliders and AI.
 */
#include "game/passengers/PassengerRagdollController.h"

#include <gtest/gtest.h>

#include "tests/support/PassengerTestScene.h"

namespace Passengers {
namespace {

using namespace engine;
using testscene::BusScene;
using testscene::PassengerParts;

class PassengerRagdollTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene.Build(Vector3(100, 0, 0));
        p = scene.MakePassenger(Vector3(100, 0.02f, 5));
        world.StepFrames(2);
    }

    // The animated state means that the main body collides and moves while the bones are
    // kinematic, without gravity or collisions. It is checked both after start-up and after
    // switching back, to show that the return is complete.
    void ExpectAnimatedBody() {
        EXPECT_TRUE(p.mainCollider->enabled());
        EXPECT_FALSE(p.mainBody->isKinematic());
        EXPECT_TRUE(p.mainBody->detectCollisions());
        for (std::size_t i = 0; i < p.bones.size(); ++i) {
            EXPECT_TRUE(p.bones[i]->isKinematic()) << i;
            EXPECT_FALSE(p.bones[i]->detectCollisions()) << i;
            EXPECT_FALSE(p.bones[i]->useGravity()) << i;
            EXPECT_FALSE(p.boneColliders[i]->enabled()) << i;
        }
    }

    World world;
    BusScene scene;
    PassengerParts p;
};

TEST_F(PassengerRagdollTest, SwitchesBetweenTheTwoBodiesAndASecondSwitchChangesNothing) {
    // Start-up gave the body to the animator.
    EXPECT_FALSE(p.ragdoll->RagdollEnabled());
    ExpectAnimatedBody();
    EXPECT_TRUE(p.anims->animator->enabled());

    p.ragdoll->EnableRagdoll(true);
    EXPECT_TRUE(p.ragdoll->RagdollEnabled());
    EXPECT_FALSE(p.anims->animator->enabled());
    EXPECT_FALSE(p.mainCollider->enabled());
    EXPECT_TRUE(p.mainBody->isKinematic());
    EXPECT_FALSE(p.mainBody->detectCollisions());
    for (std::size_t i = 0; i < p.bones.size(); ++i) {
        EXPECT_FALSE(p.bones[i]->isKinematic()) << i;
        EXPECT_TRUE(p.bones[i]->useGravity()) << i;
        EXPECT_TRUE(p.boneColliders[i]->enabled()) << i;
    }
    for (CharacterJoint* j : p.ragdoll->gameObject().GetComponentsInChildren<CharacterJoint>(true))
        EXPECT_TRUE(j->enableCollision());

    // Already a ragdoll: no second switch, so a bone's velocity is not zeroed.
    p.bones[1]->SetVelocity(Vector3(0, 0, 3));
    p.ragdoll->EnableRagdoll(true);
    // A repeated switch that reset the bones would bring this speed of 3 down to 0.
    EXPECT_NEAR(p.bones[1]->velocity().z, 3.f, 1e-4f);

    p.ragdoll->EnableAnimator(true);
    ExpectAnimatedBody();
    EXPECT_TRUE(p.anims->animator->enabled());
}

TEST_F(PassengerRagdollTest, ForceIsSpreadEquallyOverTheBones) {
    p.ragdoll->EnableRagdoll(true);
    world.Step(0.02f);
    ASSERT_EQ(p.ragdoll->Rigidbodies().size(), 5u);
    // The bones may already be moving after the step, so the gain is measured against this speed.
    // One bone stands for all of them, within the tolerance of 0.5.
    const Vector3 before = p.bones[0]->velocity();
    p.ragdoll->ApplyForceToRagdoll(Vector3(0, 250, 0), ForceMode::Impulse);
    // 250 / 5 bones = 50 each, on bones of 2 kg: 25 m/s up.
    for (Rigidbody* rb : p.bones) EXPECT_NEAR(rb->velocity().y - before.y, 25.f, 0.5f) << rb->gameObject().name();
}

TEST_F(PassengerRagdollTest, GrabbingOneBoneUnpinsEveryBoneAndFallsOnce) {
    GameObject* pin = GameObject::Create("Pin");
    pin->transform().SetPosition(Vector3(100, 1.5f, 5));
    p.ragdoll->EnableRagdoll(true);
    // Pins only bone 1, while bone 3 is grabbed later, which shows that a grab frees bones other
    // than its own.
    for (RagdollBone* b : p.ragdollBones) b->SetLocationToCopy(b == p.ragdollBones[1] ? &pin->transform() : nullptr);
    EXPECT_TRUE(p.bones[1]->isKinematic());
    world.StepFrames(3);
    // Pinned after all other per-frame work: the bone sits on the pin.
    EXPECT_LT(Vec3::Distance(p.bones[1]->transform().position(), pin->transform().position()), 1e-3f);

    int nullified = 0;
    p.ragdoll->OnLocationToCopyNullified.Add([&] { ++nullified; });
    p.ragdollBones[3]->Interact(nullptr);
    // One call per bone, although only one of the five was pinned.
    EXPECT_EQ(nullified, 5);
    for (RagdollBone* b : p.ragdollBones) EXPECT_EQ(b->LocationToCopy(), nullptr);
    EXPECT_FALSE(p.bones[1]->isKinematic());
    EXPECT_TRUE(p.bones[3]->isKinematic());  // the grabbed one is held by the drag
    EXPECT_TRUE(p.ragdollBones[3]->IsInteracted());
    EXPECT_TRUE(p.passenger->BoneHasBeenInteracted());
    EXPECT_TRUE(p.ai->IsFlying());
    // The grab handler passes 1 to the AI as its hit value, and it shows up here as the knockout
    // time.
    EXPECT_FLOAT_EQ(p.ai->KnockoutTime(), 1.f);
}

TEST_F(PassengerRagdollTest, WetPassengerSlipsOutOfTheGripAfterItsReleaseTime) {
    p.ragdoll->wetReleaseTime = 0.5f;
    p.passenger->SetWet();
    p.ragdoll->EnableRagdoll(true);
    p.ragdollBones[2]->Interact(nullptr);
    // The grip is tested on both sides of the 0.5 s limit: still held at 0.4 s, gone by 0.6 s.
    world.StepSeconds(0.4f);
    EXPECT_TRUE(p.ragdollBones[2]->IsInteracted());
    world.StepSeconds(0.2f);
    EXPECT_FALSE(p.ragdollBones[2]->IsInteracted());
    // A dragged bone is kinematic, so losing that state shows that physics has it back.
    EXPECT_FALSE(p.bones[2]->isKinematic());
}

TEST_F(PassengerRagdollTest, StandUpPosesHaveOneEntryPerTransformUnderTheHips) {
    EXPECT_EQ(p.ragdoll->BonesTransforms().size(), 5u);
    // The root comes first in the collected order, and the count of five includes it.
    EXPECT_EQ(p.ragdoll->BonesTransforms()[0].get(), p.ragdoll->RagdollRoot());
    EXPECT_EQ(p.ragdoll->StandUpPose(true).size(), 5u);
    EXPECT_EQ(p.ragdoll->StandUpPose(false).size(), 5u);
}

}  // namespace
}  // namespace Passengers
