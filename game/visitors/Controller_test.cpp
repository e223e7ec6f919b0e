#include "game/visitors/Controller.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/scene/ObjectBuilder.h"
#include "game/visitors/ControllerAI.h"
#include "game/visitors/ControllerAnimations.h"

using namespace engine;
using Controllers::Controller;
using Controllers::ControllerAI;

namespace {

struct BodyFixture : testing::Test {
    World world;
    Controller* body = nullptr;
    ControllerAI* ai = nullptr;

    BodyFixture() {
        BuildScope scope;
        auto o = Make("Inspector");
        ai = o.Add<ControllerAI>();
        body = o.Add<Controller>([&](Controller& c) {
            c.aiController = ai;
            c.minTimeToStop = 0.5f;
            c.maxTimeToStop = 2.f;
            c.mayGetHitCooldown = 0.5f;
        });
        ai->regularController = body;
    }
    void SetUp() override {
        auto level = std::make_shared<Controllers::ControllerStrategy>();
        level->maxHealth = 4.f;
        body->SetLevelStrategy(level);
        world.StepFrames(1);
    }
};

TEST_F(BodyFixture, AHitInsideTheCooldownCountsOnceAndOneToZeroLeavesWithoutACooldown) {
    body->HandleGettingHit(1.f, 0.f);
    EXPECT_FLOAT_EQ(body->Health(), 3.f);
    EXPECT_FALSE(body->LeavingBus());
    const double cooldownEnds = body->NextMayGetHitTime();
    EXPECT_NEAR(cooldownEnds, Time::time + 0.5, 1e-6);
    body->HandleGettingHit(1.f, 0.f);
    EXPECT_FLOAT_EQ(body->Health(), 3.f) << "inside the cooldown";
    world.StepFrames(40);
    body->HandleGettingHit(3.f, 1.f);
    EXPECT_FLOAT_EQ(body->Health(), 0.f);
    EXPECT_TRUE(body->LeavingBus());
    EXPECT_DOUBLE_EQ(body->NextMayGetHitTime(), cooldownEnds) << "the hit to 0 sets no cooldown";
}

TEST(ControllerAnimationsSmoothing, ReachesTheTargetWithoutOvershootAndRestartsTheRateEachStep) {
    // Standing still stays still: the rate of -1 would push below 0, which is an overshoot.
    EXPECT_FLOAT_EQ(Controllers::ControllerAnimations::SmoothDamp(0.f, 0.f, -1.f, 0.15f, 1.f / 60.f), 0.f);
    // The rate of -1 every step holds the result a little under the target, by more the longer
    // the smoothing; the inspector's short one reads 1 at its level's top speed.
    auto settle = [](float smoothing) {
        float v = 0.f;
        for (int i = 0; i < 240; ++i) v = Controllers::ControllerAnimations::SmoothDamp(v, 3.f, -1.f, smoothing, 1.f / 60.f);
        return v / 3.f;
    };
    EXPECT_NEAR(settle(0.02f), 1.f, 0.01f);
    EXPECT_LT(settle(0.15f), 0.9f);
    // One step by the formula: w = 2 / 0.15, x = w dt.
    const float w = 2.f / 0.15f, dt = 1.f / 60.f, x = w * dt;
    const float e = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float expected = 3.f + (-3.f + (-1.f + w * -3.f) * dt) * e;
    EXPECT_FLOAT_EQ(Controllers::ControllerAnimations::SmoothDamp(0.f, 3.f, -1.f, 0.15f, dt), expected);
}

}  // namespace
