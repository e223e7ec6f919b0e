/*
 * Plays a passenger's postures and actions on the shipped animator asset and reads the outcome
 * back from the animator. The fixture wires animator, animation component and passenger together
 * by hand, without a template. A test then calls an action, steps the world by frames or seconds,
 * and checks the state name, a parameter or the playback speed. Parameters and speed can be read
 * straight after a call, while state changes are checked only once the world has been stepped.
 */
#include "game/passengers/PassengerAnimations.h"

#include <gtest/gtest.h>

#include "engine/anim/AnimationEventReceiver.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "game/passengers/Passenger.h"
#include "game/passengers/PassengerAI.h"

namespace Passengers {
namespace {

using namespace engine;

class PassengerAnimationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        controller = Assets::Load<AnimatorController>("animators/passenger");
        // A fatal check, because without the asset every later step would fail for an unrelated
        // reason.
        ASSERT_NE(controller, nullptr);
        GameObject* go = GameObject::Create("Passenger");
        animator = go->AddComponent<Animator>();
        animator->SetController(controller);
        anims = go->AddComponent<PassengerAnimations>();
        anims->animator = animator;
        passenger = go->AddComponent<Passenger>();
        anims->regularController = passenger;
    }

    // As a member it is built before SetUp runs, so a world already exists when the game object is
    // created.
    World world;
    std::shared_ptr<const AnimatorController> controller;
    Animator* animator = nullptr;
    PassengerAnimations* anims = nullptr;
    Passenger* passenger = nullptr;
};

TEST_F(PassengerAnimationsTest, ControllerAssetIsSoundAndHasEveryParameter) {
    EXPECT_TRUE(controller->Validate().empty());
    using T = AnimatorControllerParameterType;
    const std::pair<const char*, T> params[] = {
        {"Speed", T::Float},          {"Sitting", T::Bool},         {"ExtendHand", T::Bool},
        {"InFight", T::Bool},         {"PlayingGuitar", T::Bool},   {"Seed", T::Float},
        {"GetHit", T::Trigger},       {"Block", T::Trigger},        {"Punch", T::Trigger},
        {"StandUpFromBack", T::Trigger}, {"StandUpFromFront", T::Trigger}, {"AdditionalAttack", T::Trigger},
        {"Drink", T::Trigger}};
    for (const auto& [name, type] : params) {
        const int i = controller->FindParameter(name);
        ASSERT_GE(i, 0) << name;
        EXPECT_EQ(controller->parameters[std::size_t(i)].type, type) << name;
    }
    // Together with the loop above this makes the match exact: a parameter added to the asset
    // fails here until it is listed too.
    EXPECT_EQ(controller->parameters.size(), std::size(params));
}

// Each stand-up ends in the event that gives the passenger back its walking.
TEST_F(PassengerAnimationsTest, StandUpPlaysItsClipAndEndsInBehaveAfterFlying) {
    for (bool faceUp : {true, false}) {
        int calls = 0;
        // The handler holds a reference to this pass's counter, so it has to be unregistered
        // before the pass ends.
        AnimationEventReceiver::Of(animator->gameObject()).Register("BehaveAfterFlying", anims,
                                                                    [&](const AnimationEvent&) { ++calls; });
        world.StepFrames(2);
        anims->PlayStandUp(faceUp);
        world.StepFrames(2);
        EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName(faceUp ? "StandUpFromBack" : "StandUpFromFront"));
        // Long enough for the clip to finish and return to Idle; a count of exactly one also
        // catches an event that fires twice.
        world.StepSeconds(2.5f);
        EXPECT_EQ(calls, 1) << faceUp;
        EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
        AnimationEventReceiver::Of(animator->gameObject()).Unregister("BehaveAfterFlying", anims);
    }
}

// Left hits keep the seed at or below 0.5 and right ones at or above it, so 0.5 itself fits both
// sides. The many rounds would expose a value that strays only now and then.
TEST_F(PassengerAnimationsTest, SeedStaysOnTheSideOfTheHit) {
    for (int i = 0; i < 200; ++i) {
        anims->GetHit(true);
        EXPECT_LE(animator->GetFloat("Seed"), 0.5f);
        anims->Block(false);
        EXPECT_GE(animator->GetFloat("Seed"), 0.5f);
    }
}

TEST_F(PassengerAnimationsTest, SpeedIsZeroDuringAnInteraction) {
    world.StepFrames(1);
    passenger->ActivateInteraction(nullptr);
    // A value left over from before must not pass the test, so a zero afterwards has to have been
    // written during the next frame.
    animator->SetFloat("Speed", 3.f);
    world.StepFrames(1);
    EXPECT_EQ(animator->GetFloat("Speed"), 0.f);
}

TEST_F(PassengerAnimationsTest, SittingAndFreeze) {
    anims->StartSitting();
    world.StepSeconds(0.3f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Sit"));
    anims->StopSitting();
    world.StepSeconds(0.3f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    anims->FreezeForSeconds(0.5f);
    // The freeze takes hold within the call itself, before any frame; 0.6 seconds then outlast the
    // 0.5 asked for.
    EXPECT_EQ(animator->speed, 0.f);
    world.StepSeconds(0.6f);
    EXPECT_EQ(animator->speed, 1.f);
}

}  // namespace
}  // namespace Passengers
