/*
 * Steps a world through short spans of time and checks particle counts, states and bounds against
 * values worked out from rate, lifetime and speed. The tests share one fixture with an effect
 * parented to an owner, and set only the fields they depend on, so the defaults, such as 10
 * particles per second, still count.
 */
#include <gtest/gtest.h>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Engine.h"

using namespace engine;

namespace {

// The world is declared first because members are built in order and the objects below are created
// inside it.
struct ParticleSystemTest : testing::Test {
    World world;
    GameObject* owner = GameObject::Create("owner");
    GameObject* fx = GameObject::Create("fx", &owner->transform());
    ParticleSystem* ps = fx->AddComponent<ParticleSystem>();
};

TEST_F(ParticleSystemTest, EmitsByRateAndBurstAndParticlesDieAfterTheirLifetime) {
    ps->main.duration = 1.f;
    ps->main.loop = false;
    ps->main.startLifetime = 0.5f;
    ps->emission.rateOverTime = 10.f;
    ps->emission.bursts = {{0.f, 5}};
    ps->Play();
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 5);  // the burst at 0
    world.StepSeconds(0.3f);
    EXPECT_EQ(ps->particleCount(), 5 + 3);
    world.StepSeconds(0.3f);  // burst particles (age 0.6) are gone
    // By 0.6 s the rate has given six particles; the one from about 0.1 s has reached its 0.5 s
    // lifetime, which leaves five.
    EXPECT_EQ(ps->particleCount(), 5);
    world.StepSeconds(0.5f);  // the cycle ended at 1 s: no more emission
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying());
    // The last particle is born at about 1 s and dies at about 1.5 s; this step ends at 1.7 s.
    world.StepSeconds(0.6f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(ps->isStopped());
}

TEST_F(ParticleSystemTest, StopLetsParticlesLiveOnUnlessCleared) {
    ps->main.startLifetime = 1.f;
    ps->main.startColor = Color(1, 0, 0, 0.5f);
    ps->Play();
    ps->Emit(4);
    EXPECT_EQ(ps->particles().front().color, Color(1, 0, 0, 0.5f));
    ps->Stop();
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying());
    world.StepSeconds(0.5f);
    // Had emission gone on, the default rate would have added about five particles by now.
    EXPECT_EQ(ps->particleCount(), 4);
    ps->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isStopped());
}

TEST_F(ParticleSystemTest, DetachedSystemOutlivesItsOwnerAndDestroysItselfWhenDone) {
    ps->main.loop = false;
    ps->main.duration = 0.2f;
    ps->main.startLifetime = 0.5f;
    ps->main.stopAction = ParticleSystemStopAction::Destroy;
    owner->transform().SetPosition({3, 0, 0});
    // Passing true keeps the world position, which the check for x = 3 below relies on.
    fx->transform().SetParent(nullptr, true);
    ps->Play();
    Destroy(owner);
    world.Step(1 / 60.f);
    Ref<ParticleSystem> ref(ps);
    ASSERT_TRUE(ref);
    EXPECT_TRUE(ref->isPlaying());
    EXPECT_FLOAT_EQ(fx->transform().position().x, 3.f);
    // The rate gives its last particle at about 0.2 s, and it lives until about 0.7 s. This step
    // ends near 0.62 s and the next near 0.82 s, one on each side of that moment.
    world.StepSeconds(0.6f);
    EXPECT_TRUE(ref);  // particles still alive
    world.StepSeconds(0.2f);
    EXPECT_FALSE(ref);
}

TEST_F(ParticleSystemTest, PlayAndStopReachChildrenAndPauseHoldsTime) {
    auto* child = GameObject::Create("spark", &fx->transform())->AddComponent<ParticleSystem>();
    ps->Play();
    EXPECT_TRUE(child->isPlaying());
    world.StepSeconds(0.5f);
    ps->Pause();
    float t = ps->time();
    world.StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(ps->time(), t);
    // Stopping from the paused state must work as well, and must reach the child.
    ps->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_TRUE(child->isStopped());
}

TEST_F(ParticleSystemTest, ScaledSystemsStandStillAtTimeScaleZeroUnlessUnscaled) {
    auto* ui = GameObject::Create("uiFx")->AddComponent<ParticleSystem>();
    ui->main.useUnscaledTime = true;
    ps->Play();
    ui->Play();
    Time::timeScale = 0.f;
    world.StepSeconds(0.5f);
    // A scaled step of zero makes Simulate return early, so the time stays exactly 0.
    EXPECT_FLOAT_EQ(ps->time(), 0.f);
    EXPECT_NEAR(ui->time(), 0.5f, 1e-4f);
}

}  // namespace

#include "engine/anim/ParticleSystemRenderer.h"

namespace {

TEST_F(ParticleSystemTest, RendererBoundsHoldTheParticlesAndItsMaterialIsItsOwn) {
    auto* r = fx->AddComponent<ParticleSystemRenderer>();
    auto shared = std::make_shared<Material>("smoke");
    shared->SetColor(Color(1, 1, 1, 1));
    r->SetSharedMaterial(shared);
    r->material()->SetColor(Color(1, 1, 1, 0.3f));
    EXPECT_EQ(shared->color().a, 1.f);
    ps->main.startSpeed = 2.f;
    ps->main.startSize = 0.5f;
    // The system is never played, so Emit is the only source of particles, though Simulate still
    // moves them.
    ps->Emit(1);
    world.Step(0.25f);
    ps->Emit(1);
    Bounds b = r->bounds();
    EXPECT_NEAR(b.max().z, 0.5f + 0.25f, 1e-4f);  // the older particle has flown 0.5 forward
    // The newer particle sits at the origin with size 0.5, so its box reaches 0.25 behind it.
    EXPECT_NEAR(b.min().z, -0.25f, 1e-4f);
}

}  // namespace
