/*
 * Tests tweens from the outside: a test makes them, steps a world through simulated time and reads
 * the changed objects or counters. Values reached at the end of a tween are mostly compared
 * exactly, since the end value is applied as given, while values on the way get a tolerance for
 * summed frame times. Linear easing is set wherever a midway value is checked by plain proportion.
 * The easing curves are tested on their own, without a world.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/geom/Material.h"
#include "engine/geom/MeshRenderer.h"
#include "engine/tween/Easing.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

using namespace engine;

namespace {

// Members are initialised in this order, so the world exists before the object is created and its
// transform is taken.
struct TweenTest : testing::Test {
    World world;
    GameObject* go = GameObject::Create("thing");
    Transform* tr = &go->transform();
};

// The default step is 1/60 s: 15 frames make 0.25 s, half of the duration, and 30 frames complete
// it. After 29 frames the tween must still be short of its end.
TEST_F(TweenTest, MoveEndsExactlyOnTargetAfterItsDuration) {
    Tweens::Move(tr, {1, 2, 3}, 0.5f).SetEase(Ease::Linear);
    world.StepFrames(15);
    EXPECT_NEAR(tr->position().x, 0.5f, 1e-5f);  // halfway, linear
    world.StepFrames(14);
    EXPECT_LT(tr->position().x, 1.f);
    world.StepFrames(1);
    EXPECT_EQ(tr->position(), Vector3(1, 2, 3));
    // 50 frames of 0.02 s fall a hair short of 1 s in floating point: the tween still ends.
    Tweens::LocalMove(tr, {5, 0, 0}, 1.f);
    world.StepFrames(50, 0.02f);
    EXPECT_EQ(tr->localPosition(), Vector3(5, 0, 0));
}

TEST_F(TweenTest, RealTimeTweensRunWhileTheGameIsPausedAndScaledOnesWait) {
    auto* other = &GameObject::Create("ui")->transform();
    Tweens::Scale(tr, 2.f, 1.f);
    Tweens::Scale(other, 2.f, 1.f).SetUpdate(true);
    int realCalls = 0, scaledCalls = 0;
    Tweens::DelayedCall(0.5f, [&] { ++realCalls; });
    Tweens::DelayedCall(0.5f, [&] { ++scaledCalls; }, false);
    // With scale 0 the scaled delta is 0, so the first scale tween and the scaled call gain no
    // time at all during the next second, while the real-time pair finishes.
    Time::timeScale = 0.f;
    world.StepSeconds(1.f);
    EXPECT_EQ(tr->localScale(), Vector3(1.f));
    EXPECT_EQ(other->localScale(), Vector3(2.f));
    EXPECT_EQ(realCalls, 1);
    EXPECT_EQ(scaledCalls, 0);
    Time::timeScale = 1.f;
    // The paused second did not count, so the scaled tween needs this whole second to finish.
    world.StepSeconds(1.f);
    EXPECT_EQ(tr->localScale(), Vector3(2.f));
    EXPECT_EQ(scaledCalls, 1);
}

TEST_F(TweenTest, TweensStopWithTheirTarget) {
    bool completed = false, killed = false;
    Tween t = Tweens::Move(tr, {10, 0, 0}, 1.f).OnComplete([&] { completed = true; }).OnKill([&] { killed = true; });
    int calls = 0;
    auto* owner = GameObject::Create("owner")->AddComponent<AudioSource>();
    // Due at 0.5 s, but its owner is destroyed at 0.25 s, so the call must be dropped.
    Tweens::DelayedCall(0.5f, [&] { ++calls; }, owner);
    world.StepSeconds(0.25f);
    EXPECT_TRUE(t.IsActive());
    Destroy(go);
    Destroy(owner);
    // The next pass finds the dead targets and kills without completion: OnKill is expected to
    // run, OnComplete is not.
    world.StepSeconds(1.f);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(completed);
    EXPECT_TRUE(killed);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(TweenSystem::Of().Count(), 0);
}

TEST_F(TweenTest, KillByTargetOrIdAndKillWithCompletion) {
    Tweens::Move(tr, {1, 0, 0}, 1.f);
    Tweens::Scale(tr, 3.f, 1.f);
    auto* other = &GameObject::Create("other")->transform();
    Tween keep = Tweens::Move(other, {1, 0, 0}, 1.f).SetId("route");
    EXPECT_TRUE(Tweens::IsTweening(tr));
    // Both the move and the scale have this transform as their target, hence 2; the tween on the
    // other object must survive.
    EXPECT_EQ(Tweens::Kill(tr), 2);
    EXPECT_FALSE(Tweens::IsTweening(tr));
    EXPECT_TRUE(keep.IsActive());
    bool done = false;
    keep.OnComplete([&] { done = true; });
    // No frame has been stepped yet, so the end position checked below can only come from the jump
    // made by the kill.
    EXPECT_EQ(Tweens::Kill("route", true), 1);
    EXPECT_TRUE(done);
    EXPECT_EQ(other->position(), Vector3(1, 0, 0));
    // Further frames show that the two killed tweens write nothing more.
    world.StepFrames(5);
    EXPECT_EQ(tr->position(), Vector3(0.f));
}

TEST_F(TweenTest, StartValueIsTakenWhenTheDelayEnds) {
    Tweens::Move(tr, {10, 0, 0}, 1.f).SetDelay(0.5f).SetEase(Ease::Linear);
    world.StepSeconds(0.25f);
    tr->SetPosition({4, 0, 0});  // moved meanwhile
    world.StepSeconds(0.25f);
    // The start value 4 is read when the delay ends at 0.5 s. Half a second later the tween is
    // halfway: 4 + 0.5 * (10 - 4) = 7. A start taken at creation would give 5.
    world.StepSeconds(0.5f);
    EXPECT_NEAR(tr->position().x, 7.f, 1e-3f);
}

TEST_F(TweenTest, LoopsRestartYoyoIncrementalAndEndless) {
    int steps = 0;
    float value = 0.f;
    Tween yoyo = Tweens::Float(0.f, 1.f, 1.f, [&](float v) { value = v; })
                     .SetLoops(2, LoopType::Yoyo)
                     .SetEase(Ease::Linear)
                     .OnStepComplete([&] { ++steps; });
    // At 1.5 s the second loop is half done and runs from 1 back to 0. An even number of yoyo
    // loops ends on the start value, so the final value is 0, with one step callback per loop.
    world.StepSeconds(1.5f);
    EXPECT_NEAR(value, 0.5f, 1e-3f);  // on its way back
    world.StepSeconds(0.5f);
    EXPECT_EQ(value, 0.f);
    EXPECT_EQ(steps, 2);
    EXPECT_FALSE(yoyo.IsActive());

    // Three loops of 0.5 s, each adding the same change of 1, end at 3 instead of returning to 1.
    Tweens::LocalMove(tr, {1, 0, 0}, 0.5f).SetLoops(3, LoopType::Incremental).SetEase(Ease::Linear);
    world.StepSeconds(1.5f);
    EXPECT_NEAR(tr->localPosition().x, 3.f, 1e-5f);

    auto* face = &GameObject::Create("face")->transform();
    Tween pulse = Tweens::Scale(face, 1.2f, 0.5f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::InOutSine);
    // Ten seconds hold 20 loops of 0.5 s, so the yoyo is back at its starting scale.
    world.StepSeconds(10.f);
    EXPECT_TRUE(pulse.IsActive());
    EXPECT_NEAR(face->localScale().x, 1.f, 1e-3f);  // an even number of half-periods
    pulse.Kill();
    face->SetLocalScale(Vector3(1.f));
    // A pulse still running would overwrite the scale just set.
    world.StepFrames(3);
    EXPECT_EQ(face->localScale(), Vector3(1.f));
}

TEST_F(TweenTest, SequencePlacesTweensAndCallsOnOneTimeline) {
    std::vector<std::string> log;
    auto* other = &GameObject::Create("other")->transform();
    // Resulting timeline: the scale up runs from 0 to 1 s, the joined move from 0 to 0.5 s, the
    // middle callback sits at 1 s, the scale back runs from 1 to 2 s, and the early callback is
    // placed at 0.25 s although it is added last. The middle callback follows the longer of the
    // joined tweens, not the shorter. Its log entry is the time in rounded tenths of a second, so
    // 1.0 s gives 10.
    Sequence s = Tweens::CreateSequence();
    s.Append(Tweens::Scale(tr, 1.1f, 1.f).SetEase(Ease::Linear))
        .Join(Tweens::Move(other, {2, 0, 0}, 0.5f).SetEase(Ease::Linear))
        .AppendCallback([&] { log.push_back("middle@" + std::to_string(static_cast<int>(Time::unscaledTime * 10 + 0.5))); })
        .Append(Tweens::Scale(tr, 1.f, 1.f))
        .InsertCallback(0.25f, [&] { log.push_back("early"); });
    s.OnComplete([&] { log.push_back("done"); });
    EXPECT_FLOAT_EQ(s.Duration(), 0.f);  // fixed when it starts
    world.StepSeconds(0.5f);
    EXPECT_NEAR(tr->localScale().x, 1.05f, 1e-3f);
    EXPECT_EQ(other->position(), Vector3(2, 0, 0));
    EXPECT_EQ(log, std::vector<std::string>({"early"}));
    world.StepSeconds(0.5f);
    EXPECT_NEAR(tr->localScale().x, 1.1f, 1e-4f);
    world.StepSeconds(1.f);
    EXPECT_EQ(tr->localScale(), Vector3(1.f));
    EXPECT_EQ(log, std::vector<std::string>({"early", "middle@10", "done"}));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, SequenceLoopsReplayItsTweensAndKillingItStopsThem) {
    Sequence s = Tweens::CreateSequence();
    int calls = 0;
    s.Append(Tweens::LocalMove(tr, {1, 0, 0}, 0.5f).SetEase(Ease::Linear)).AppendCallback([&] { ++calls; });
    s.SetLoops(3);
    // After 1.25 s two loops of 0.5 s are over, giving two calls, and the third is halfway, giving
    // x = 0.5. Killing the sequence must leave both as they are.
    world.StepSeconds(1.25f);
    EXPECT_EQ(calls, 2);
    EXPECT_NEAR(tr->localPosition().x, 0.5f, 1e-3f);
    s.Kill();
    world.StepSeconds(1.f);
    EXPECT_NEAR(tr->localPosition().x, 0.5f, 1e-3f);
    EXPECT_EQ(calls, 2);
}

TEST_F(TweenTest, RotationTakesTheShortWayOrTurnsFully) {
    tr->SetRotation(Quat::Euler(0, 350, 0));
    Tweens::Rotate(tr, {0, 10, 0}, 1.f).SetEase(Ease::Linear);
    // From 350 to 10 degrees the short way is 20 degrees, so halfway lies at 0.
    world.StepSeconds(0.5f);
    EXPECT_NEAR(Quat::Angle(tr->rotation(), Quat::identity), 0.f, 0.1f);  // through 0, not 180
    world.StepSeconds(0.5f);
    EXPECT_NEAR(Quat::Angle(tr->rotation(), Quat::Euler(0, 10, 0)), 0.f, 1e-2f);

    auto* wheel = &GameObject::Create("wheel")->transform();
    Tweens::LocalRotate(wheel, {0, 0, 720}, 1.f, RotateMode::FastBeyond360).SetEase(Ease::Linear);
    // A quarter of 720 degrees is 180. A shortest-way tween would not move here, since 720 degrees
    // is the same orientation as 0.
    world.StepSeconds(0.25f);
    EXPECT_NEAR(Quat::Angle(wheel->localRotation(), Quat::Euler(0, 0, 180)), 0.f, 0.1f);
}

TEST_F(TweenTest, PauseRestartAndZeroDuration) {
    Tween t = Tweens::LocalMove(tr, {2, 0, 0}, 1.f).SetEase(Ease::Linear).SetAutoKill(false);
    world.StepSeconds(0.5f);
    t.Pause();
    // Paused time is not counted: x stays at 1 and the remaining half second still has to be
    // played.
    world.StepSeconds(1.f);
    EXPECT_NEAR(tr->localPosition().x, 1.f, 1e-3f);
    t.Play();
    world.StepSeconds(0.5f);
    EXPECT_TRUE(t.IsComplete());
    EXPECT_TRUE(t.IsActive());
    // Restart has to put the start value back at once, as the check follows without a step.
    t.Restart();
    EXPECT_EQ(tr->localPosition(), Vector3(0.f));
    bool done = false;
    auto* other = &GameObject::Create("o")->transform();
    // Even with no duration, the tween waits for the system's pass, so one step is needed to apply
    // the end and run the callback.
    Tweens::Move(other, {3, 0, 0}, 0.f).OnComplete([&] { done = true; });
    world.Step(1 / 60.f);
    EXPECT_TRUE(done);
    EXPECT_EQ(other->position(), Vector3(3, 0, 0));
}

TEST(EasingTest, EveryCurveStartsAtZeroAndEndsAtOne) {
    // The loop runs up to the last enumerator; a curve added after InOutBounce would not be
    // covered. The input 2 checks that times past the end give 1.
    for (int e = 0; e <= static_cast<int>(Ease::InOutBounce); ++e) {
        EXPECT_EQ(Evaluate(static_cast<Ease>(e), 0.f), 0.f) << e;
        EXPECT_EQ(Evaluate(static_cast<Ease>(e), 1.f), 1.f) << e;
        EXPECT_EQ(Evaluate(static_cast<Ease>(e), 2.f), 1.f) << e;
    }
    struct Case {
        Ease ease;
        float t, expected;
    };
    // Expected values come from the curve formulas: OutQuad at 0.5 is 1 - 0.5 * 0.5 = 0.75,
    // OutSine at 1/3 is sin(30 degrees) = 0.5, InExpo at 0.5 is 2 to the power -5, and OutBounce
    // first touches 1 at 1/2.75.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},     {Ease::InQuad, 0.5f, 0.25f},     {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f}, {Ease::InCubic, 0.5f, 0.125f}, {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutSine, 0.5f, 0.5f},  {Ease::OutSine, 1.f / 3.f, 0.5f}, {Ease::InOutCubic, 0.5f, 0.5f},
        {Ease::OutBounce, 1.f / 2.75f, 1.f}, {Ease::InExpo, 0.5f, 1.f / 32.f},
    };
    for (const Case& k : cases) EXPECT_NEAR(Evaluate(k.ease, k.t), k.expected, 1e-5f) << static_cast<int>(k.ease);
    EXPECT_LT(Evaluate(Ease::InBack, 0.2f), 0.f);   // pulls back first
    EXPECT_GT(Evaluate(Ease::OutBack, 0.8f), 1.f);  // overshoots
    EXPECT_GT(Evaluate(Ease::OutElastic, 0.2f), 1.f);
}

TEST_F(TweenTest, CustomEaseCurve) {
    float v = 0;
    // The curve is a step: at 0.4 s it still gives 0, at 0.6 s it gives 1, which maps to 10.
    Tweens::Float(0, 10, 1, [&](float x) { v = x; }).SetEase([](float t) { return t < 0.5f ? 0.f : 1.f; });
    world.StepSeconds(0.4f);
    EXPECT_EQ(v, 0.f);
    world.StepSeconds(0.2f);
    EXPECT_EQ(v, 10.f);
}

TEST_F(TweenTest, FadesOfImagesCanvasGroupsMaterialsAndSounds) {
    auto* image = go->AddComponent<Image>();
    image->color = Color(1, 0, 0, 1);
    auto* group = go->AddComponent<CanvasGroup>();
    auto* source = go->AddComponent<AudioSource>();
    auto* renderer = GameObject::Create("mesh")->AddComponent<MeshRenderer>();
    auto mat = std::make_shared<Material>("m");
    mat->SetColor(Color(0, 1, 0, 1));
    renderer->SetSharedMaterial(mat);
    Tweens::Fade(image, 0.f, 1.f);
    Tweens::Fade(group, 0.25f, 1.f);
    Tweens::Fade(source, 0.f, 1.f);
    // This fade and the property tween below must write to the same copy of the material, the one
    // that the renderer returns afterwards, and must not disturb each other.
    Tweens::Fade(renderer, 0.5f, 1.f);
    Tweens::FloatProperty(renderer, "_Smoothness", 0.8f, 1.f);
    world.StepSeconds(1.f);
    EXPECT_EQ(image->color, Color(1, 0, 0, 0));
    EXPECT_EQ(group->alpha, 0.25f);
    EXPECT_EQ(source->volume(), 0.f);
    EXPECT_EQ(renderer->material()->color(), Color(0, 1, 0, 0.5f));
    EXPECT_EQ(renderer->material()->GetFloat("_Smoothness"), 0.8f);
    EXPECT_EQ(mat->color(), Color(0, 1, 0, 1));  // the shared material is untouched
}

}  // namespace
