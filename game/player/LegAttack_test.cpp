/*
 * Drives the kick through a simulated world and checks the state the component exposes and the
 * events it raises. The fixture builds a leg with a trigger sphere, a kinematic body and the kick
 * animator, and records each shake and each end of the animation. Some tests press the button and
 * let the clip call the component; others call the animation event methods directly, so that the
 * clip's timing plays no part. Time moves only when a test steps the world.
 */
#include "game/player/LegAttack.h"

#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/ObjectBuilder.h"
#include "game/frame/Layers.h"
#include "game/frame/PauseMenu.h"

namespace Player {
namespace {

using namespace engine;

struct LegAttackTest : testing::Test {
    World world;
    LegAttack* leg = nullptr;
    SphereCollider* sphere = nullptr;
    std::vector<CameraShakeEventArgs> shakes;
    int ends = 0;

    LegAttackTest() {
        BuildScope scope;
        auto player = Make("Player");
        auto legB = Make("Leg", player.tr());
        leg = legB.Add<LegAttack>();
        legB.Add<Rigidbody>([](Rigidbody& b) {
            // The body is kinematic and free of gravity, so the foot stays where it was built
            // while the world steps.
            b.SetIsKinematic(true);
            b.SetUseGravity(false);
        });
        sphere = legB.Add<SphereCollider>([](SphereCollider& s) { s.SetIsTrigger(true); });
        leg->attackCollider = sphere;
        leg->attackableMask = LayerMask{Layers::kAttackableMask};
        auto* a = legB.Add<Animator>();
        a->SetController(Assets::Load<AnimatorController>("animators/leg_kick"));
        leg->animator = a;
        // The values are duration, amplitude and frequency; the shake expectations below are
        // derived from them and from the multiplier 3 of the level.
        leg->cameraShakeEventArgs = {0.2f, 0.1f, 10.f};
        leg->SetLevelStrategy(Level(0.5f, 3.f));
        leg->OnImpactInAnimation.Add([this](const CameraShakeEventArgs& s) { shakes.push_back(s); });
        leg->OnAttackAnimationEnd.Add([this] { ++ends; });
    }
    // The pause flag is static and outlives the fixture, so it is cleared here; otherwise a test
    // that stops while paused would block the kicks of the next one.
    ~LegAttackTest() override { Menus::PauseMenu::IsPaused = false; }

    static std::shared_ptr<const Utils::LegLevelStrategy> Level(float radius, float shake) {
        auto l = std::make_shared<Utils::LegLevelStrategy>();
        l->knockPower = 100.f;
        l->knockoutTime = 2.f;
        l->impactRadius = radius;
        l->hitShakeMultiplier = shake;
        return l;
    }
};

// The kick clip opens the window, shakes at the impact, closes the window and ends.
TEST_F(LegAttackTest, KickPlaysItsWindowImpactAndEnd) {
    world.StepFrames(1);
    leg->Attack();
    bool opened = false;
    // Sixty steps of 1/60 s cover one second. The window opens and closes within that time, so its
    // state is sampled after every step and latched in opened.
    for (int i = 0; i < 60; ++i) {
        world.Step(1.f / 60.f);
        opened = opened || leg->IsAttacking();
    }
    EXPECT_TRUE(opened);
    EXPECT_FALSE(leg->IsAttacking());
    EXPECT_FALSE(sphere->enabled());
    ASSERT_EQ(shakes.size(), 1u);
    EXPECT_FLOAT_EQ(shakes[0].Amplitude, 0.1f) << "nothing hit: the base shake";
    EXPECT_EQ(ends, 1);
}

TEST_F(LegAttackTest, ASecondPressDuringTheHitWindowDoesNothing) {
    world.StepFrames(1);
    leg->Attack();
    while (!leg->IsAttacking()) world.Step(1.f / 60.f);
    // The loop above stops as soon as the window is open. A trigger left set by this press would
    // start another kick later, which the count of ends would show.
    leg->Attack();
    EXPECT_FALSE(leg->animator->IsTriggerSet("Attack"));
    world.StepFrames(90);
    EXPECT_EQ(ends, 1) << "one kick";
}

TEST_F(LegAttackTest, NoKickWhenForbiddenPausedOrDisabled) {
    world.StepFrames(1);
    leg->SetCanAttack(false);
    leg->Attack();
    EXPECT_FALSE(leg->animator->IsTriggerSet("Attack"));
    // Each block is lifted before the next is tried, so every press is refused for one reason
    // alone.
    leg->SetCanAttack(true);
    Menus::PauseMenu::IsPaused = true;
    leg->Attack();
    EXPECT_FALSE(leg->animator->IsTriggerSet("Attack"));
    Menus::PauseMenu::IsPaused = false;
    leg->SetEnabled(false);
    leg->Attack();
    EXPECT_FALSE(leg->animator->IsTriggerSet("Attack"));
}

TEST_F(LegAttackTest, AnOpenWindowClosesByItselfAfterTwoSeconds) {
    world.StepFrames(1);
    // The window is opened without a kick, so no clip event closes it. The two steps, 1.9 s and
    // then 0.2 s, end on either side of the 2 s limit.
    leg->SetIsAttacking();
    EXPECT_TRUE(sphere->enabled());
    world.StepSeconds(1.9f);
    EXPECT_TRUE(leg->IsAttacking());
    world.StepSeconds(0.2f);
    EXPECT_FALSE(leg->IsAttacking());
    EXPECT_FALSE(sphere->enabled());
}

// A foot that meets only an attackable wall still shakes the camera by the hit multiplier,
// once: the mark is cleared at the impact.
TEST_F(LegAttackTest, AWallHitShakesByTheMultiplier) {
    {
        BuildScope scope;
        // The wall's centre is 0.2 from the foot, inside the sphere's radius of 0.5, so the two
        // overlap once the sphere is switched on.
        Make("Wall").At({0.f, 0.f, 0.2f}).Scale({2.f, 2.f, 0.2f}).Layer(Layers::kPassenger).Box();
    }
    world.StepFrames(1);
    leg->SetIsAttacking();
    world.StepFrames(3);
    EXPECT_TRUE(leg->HasHit());
    // The multiplier 3 scales amplitude (0.1 to 0.3) and frequency (10 to 30) but leaves the
    // duration at 0.2.
    leg->OnImpact();
    ASSERT_EQ(shakes.size(), 1u);
    EXPECT_FLOAT_EQ(shakes[0].Amplitude, 0.3f);
    EXPECT_FLOAT_EQ(shakes[0].Frequency, 30.f);
    EXPECT_FLOAT_EQ(shakes[0].Duration, 0.2f);
    leg->OnImpact();
    EXPECT_FLOAT_EQ(shakes[1].Amplitude, 0.1f);
}

TEST_F(LegAttackTest, TheFootGrowsWithEachLevel) {
    for (float r : {0.3f, 0.45f, 0.7f}) {
        leg->SetLevelStrategy(Level(r, 1.f));
        EXPECT_FLOAT_EQ(sphere->radius(), r);
        EXPECT_FLOAT_EQ(leg->LevelStrategy()->impactRadius, r);
    }
}

}  // namespace
}  // namespace Player
