/*
 * Checks the random punch choice against the loaded fists animator, and the parsing of the variant
 * count on its own. The first test triggers twelve punches, collecting the chosen indices and
 * counting impact events. It therefore depends on the animator asset having two variants for the
 * left punch.
 */
#include "game/player/PunchBehaviour.h"

#include <set>

#include <gtest/gtest.h>

#include "engine/anim/AnimationEventReceiver.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/scene/ObjectBuilder.h"

namespace Player {
namespace {

using namespace engine;

// Every punch of the fists picks one of its two variants, and either variant lands its blow.
TEST(PunchBehaviour, EachPunchPlaysOneOfTheVariantsAndLands) {
    World world;
    // A fixed seed makes the twelve picks repeatable, so seeing both variants does not depend on
    // luck.
    Random::InitState(3);
    // The behaviour is registered before the controller is loaded, and only if it is not
    // registered already.
    if (!StateMachineBehaviours::Has("PunchBehaviour")) StateMachineBehaviours::Register<PunchBehaviour>("PunchBehaviour");
    GameObject* fists = nullptr;
    Animator* a = nullptr;
    {
        BuildScope scope;
        auto b = Make("Fists");
        Make("HandLeft", b.tr());
        Make("HandRight", b.tr());
        a = b.Add<Animator>();
        a->SetController(Assets::Load<AnimatorController>("animators/fists"));
        fists = b.go();
    }
    int impacts = 0;
    AnimationEventReceiver::Of(*fists).Register("OnImpact", fists, [&](const AnimationEvent& e) {
        ++impacts;
        EXPECT_EQ(e.intParameter, 1) << "the left fist";
    });
    world.StepFrames(2);
    std::set<int> variants;
    for (int i = 0; i < 12; ++i) {
        a->SetTrigger("PunchLeft");
        // A few frames let the state be entered and PunchIndex set; the 40 after the reading let
        // the blow land before the next trigger.
        world.StepFrames(3);
        variants.insert(a->GetInteger("PunchIndex"));
        world.StepFrames(40);
    }
    EXPECT_EQ(variants, (std::set<int>{0, 1}));
    EXPECT_EQ(impacts, 12);
}

TEST(PunchBehaviour, ReadsItsVariantCount) {
    PunchBehaviour b;
    b.Configure(Json{{"type", "PunchBehaviour"}, {"animationsAmount", 3}});
    EXPECT_EQ(b.animationsAmount, 3);
    b.Configure(Json{{"animationsAmount", 0}});
    EXPECT_EQ(b.animationsAmount, 1) << "at least one variant";
}

}  // namespace
}  // namespace Player
