/*
 * Drives the timed fades, audio randomisers, text helpers and UI rectangle tests against a real
 * World whose frames are stepped by hand, so the expected value at each moment can be worked out
 * on paper. A routine is started on a host component, has its first step in that same call, and is
 * then looked at after chosen amounts of game time: usually once midway, where linear motion gives
 * a simple number, and once at the end, where the target is often compared exactly. One base
 * fixture owns the world, the host and the clock helpers. The rectangle tests derive from it and
 * add a screen size and a canvas, which must exist before elements are placed under it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/anim/ParticleSystemRenderer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/geom/Material.h"
#include "engine/geom/MeshRenderer.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputActionReference.h"
#include "engine/input/PlayerInput.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/platform/Unicode.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UISystem.h"
#include "game/frame/StaticUtils.h"

using namespace engine;
using Utils::StaticUtils;

namespace {

// Routines need an owner; this one just holds them.
struct Host : Component {};

// The order of the members matters: they are initialised as declared, so the world exists before
// the initialiser of host creates an object in it. A member that creates objects must come after
// world.
struct StaticUtilsTest : testing::Test {
    World world;
    Host* host = GameObject::Create("Host")->AddComponent<Host>();

    StaticUtilsTest() { world.Step(0.1f); }  // the clock away from 0, as in a running game

    // Takes the routine by value and moves it into the host, so a Routine object can be started
    // only once. Its first step runs before this returns, which is why tests can check start
    // values without stepping the world.
    Coroutine Start(Routine r) { return host->StartCoroutine(std::move(r)); }
    // Game time moves on by `seconds` in frames of at most 0.25 s (the clock caps long frames).
    void Advance(float seconds) {
        // The small tolerance absorbs the rounding left by repeated subtraction; comparing with 0
        // could add a stray, nearly empty frame. Advance(0.6f) makes frames of 0.25, 0.25 and
        // about 0.1 s.
        while (seconds > 1e-6f) {
            float dt = std::min(seconds, 0.25f);
            world.Step(dt);
            seconds -= dt;
        }
    }
    // Asks the world's scheduler, so it also answers for a routine that already ended in its
    // starting call.
    bool Running(Coroutine c) { return world.routines().IsRunning(c); }

    // Builds a renderer on a material of its own. "_BaseColor" is what color() reads in these
    // tests, while "_color" only decides whether ChangeRenderersTransparency touches the material;
    // passing fadeProperty = false therefore gives a renderer that this fade must leave alone.
    MeshRenderer* MakeRenderer(const char* name, Color color, bool fadeProperty = true, float smoothness = 0.5f) {
        auto* r = GameObject::Create(name)->AddComponent<MeshRenderer>();
        auto m = std::make_shared<Material>(name);
        m->DefineColor("_BaseColor", color);
        m->DefineFloat("_Smoothness", smoothness);
        if (fadeProperty) m->DefineColor("_color", color);
        r->SetSharedMaterial(m);
        return r;
    }
};

// Compares channel by channel so that a failure shows which one is off. A tolerance of 0 turns
// this into an exact comparison, used where a routine must have written its target itself.
void ExpectColor(const Color& got, const Color& want, float tol = 1e-5f) {
    EXPECT_NEAR(got.r, want.r, tol);
    EXPECT_NEAR(got.g, want.g, tol);
    EXPECT_NEAR(got.b, want.b, tol);
    EXPECT_NEAR(got.a, want.a, tol);
}

// ---- the common step pattern --------------------------------------------------------------

TEST_F(StaticUtilsTest, ScaleIsLinearInGameTimeAndEndsExactlyOnTheTarget) {
    Transform& t = GameObject::Create("Box")->transform();
    t.SetLocalScale(Vector3(1.f));
    const Vector3 target(3.f, 0.5f, 2.f);
    // The components move in different directions, x from 1 up to 3 and y from 1 down to 0.5.
    // After a quarter of the time x is 1 + 2 * 0.25 = 1.5 and y is 1 - 0.5 * 0.25 = 0.875.
    Coroutine c = Start(StaticUtils::ChangeScale(&t, target, 1.f));
    EXPECT_EQ(t.localScale(), Vector3(1.f));  // the first step applies the start value
    ASSERT_TRUE(Running(c));

    world.Step(0.25f);
    EXPECT_NEAR(t.localScale().x, 1.5f, 1e-4f);
    EXPECT_NEAR(t.localScale().y, 0.875f, 1e-4f);
    Advance(0.5f);
    EXPECT_NEAR(t.localScale().x, 2.5f, 1e-4f);
    EXPECT_TRUE(Running(c));

    // A frame that jumps past the end lands on the target itself, not on an overshoot.
    world.Step(0.3f);
    EXPECT_EQ(t.localScale(), target);
    EXPECT_FALSE(Running(c));
}

TEST_F(StaticUtilsTest, UnevenFramesStillEndExactlyOnTheTarget) {
    Transform& t = GameObject::Create("Mover")->transform();
    const Vector3 target(0.1f, 7.3f, -2.9f);
    Coroutine c = Start(StaticUtils::MoveLocallyToPosition(&t, target, 0.7f));
    // The first nine frames add up to about 0.597 s and the tenth brings the sum to about 0.797 s,
    // so the 0.7 s move ends inside the last frame. The uneven lengths make the interpolation
    // factor round differently each time, yet the comparison below is exact.
    const float frames[] = {1.f / 60, 1.f / 23, 1.f / 144, 0.2f, 1.f / 60, 0.13f, 1.f / 30, 0.05f, 0.1f, 0.2f};
    for (float dt : frames) world.Step(dt);
    EXPECT_FALSE(Running(c));
    EXPECT_EQ(t.localPosition(), target);
}

// Every timed routine, started with a duration of 0 or less, applies its target in the call that
// starts it and does not wait a frame.
struct ZeroCase {
    const char* name;
    // The row stores a function rather than a finished Routine, so each routine is made only when
    // its turn comes and finds the state that the rows before it left behind.
    std::function<Routine(StaticUtilsTest&)> start;
    std::function<bool(StaticUtilsTest&)> atTarget;
};

TEST_F(StaticUtilsTest, DurationZeroOrLessAppliesTheTargetInTheStartingCall) {
    // The rows below share these objects, so their order counts. The audio source starts at volume
    // 1, gets it back after GraduallyStopAudio, and GraduallyStartAudio expects to reach that 1; a
    // row setting the volume to 0.3 before them would break this expectation.
    Transform& t = GameObject::Create("T")->transform();
    auto* label = GameObject::Create("Label")->AddComponent<Label>();
    auto* image = GameObject::Create("Image")->AddComponent<Image>();
    MeshRenderer* r = MakeRenderer("R", Color(1, 1, 1, 1));
    auto* ps = GameObject::Create("Particles")->AddComponent<ParticleSystem>();
    auto* pr = ps->gameObject().AddComponent<ParticleSystemRenderer>();
    auto pm = std::make_shared<Material>("P");
    pm->DefineColor("_BaseColor", Color(1, 1, 1, 1));
    pr->SetSharedMaterial(pm);
    auto* audio = GameObject::Create("Audio")->AddComponent<AudioSource>();
    audio->SetClip(AudioClip::Create("loop", 5.f));
    const Quaternion q = Quat::Euler(0, 90, 0);
    const Color red(1, 0, 0, 1);

    // The lambdas capture local variables by reference, which holds because the table is used up
    // inside this test.
    const std::vector<ZeroCase> cases = {
        {"RotateInDirection", [&](auto&) { return StaticUtils::RotateInDirection(&t, Vec3::right, 0.f); },
         [&](auto&) { return Quat::Angle(t.rotation(), Quat::LookRotation(Vec3::right)) < 1e-3f; }},
        {"MoveLocallyToPosition", [&](auto&) { return StaticUtils::MoveLocallyToPosition(&t, Vector3(1, 2, 3), 0.f); },
         [&](auto&) { return t.localPosition() == Vector3(1, 2, 3); }},
        {"RotateLocallyToTargetRot", [&](auto&) { return StaticUtils::RotateLocallyToTargetRot(&t, q, -1.f); },
         [&](auto&) { return Quat::Angle(t.localRotation(), q) < 1e-3f; }},
        {"ChangeScale", [&](auto&) { return StaticUtils::ChangeScale(&t, Vector3(2.f), 0.f); },
         [&](auto&) { return t.localScale() == Vector3(2.f); }},
        {"ChangeTMPColor", [&](auto&) { return StaticUtils::ChangeTMPColor(label, red, 0.f); },
         [&](auto&) { return label->color == red; }},
        {"ChangeRenderersTransparency",
         [&](auto&) { return StaticUtils::ChangeRenderersTransparency({r}, 0.2f, 0.f, Color(0, 1, 0, 1)); },
         [&](auto&) { return r->material()->color() == Color(0, 1, 0, 0.2f); }},
        {"ChangeParticlesTransparency", [&](auto&) { return StaticUtils::ChangeParticlesTransparency({pr}, 0.f, 0.f); },
         [&](auto&) { return pr->material()->color().a == 0.f; }},
        {"ChangeRenderersColor", [&](auto&) { return StaticUtils::ChangeRenderersColor({r}, red, 0.f); },
         [&](auto&) { return r->material()->color() == red; }},
        {"ChangeRenderersSmoothness", [&](auto&) { return StaticUtils::ChangeRenderersSmoothness({r}, 0.9f, 0.f); },
         [&](auto&) { return r->material()->GetFloat("_Smoothness") == 0.9f; }},
        {"ChangeImageOpacity", [&](auto&) { return StaticUtils::ChangeImageOpacity(image, 0.25f, 0.f); },
         [&](auto&) { return image->color.a == 0.25f; }},
        {"ChangeImageColor", [&](auto&) { return StaticUtils::ChangeImageColor(image, red, 0.f); },
         [&](auto&) { return image->color == red; }},
        {"GraduallyStopAudio", [&](auto&) { return StaticUtils::GraduallyStopAudio(audio, 0.f); },
         [&](auto&) { return !audio->isPlaying(); }},
        {"GraduallyStartAudio", [&](auto&) { return StaticUtils::GraduallyStartAudio(audio, 0.f); },
         [&](auto&) { return audio->isPlaying() && audio->volume() == 1.f; }},
        {"GraduallyChangeAudioVolume", [&](auto&) { return StaticUtils::GraduallyChangeAudioVolume(audio, 0.3f, 0.f); },
         [&](auto&) { return audio->volume() == 0.3f; }},
    };
    for (const ZeroCase& zc : cases) {
        SCOPED_TRACE(zc.name);
        // No frame is stepped between this call and the two checks, so both the target value and
        // the end of the routine must come from the starting call itself.
        Coroutine c = Start(zc.start(*this));
        EXPECT_TRUE(zc.atTarget(*this));
        EXPECT_FALSE(Running(c));
    }
}

TEST_F(StaticUtilsTest, RoutineStartedWhilePausedHoldsItsStartValueUntilTheGameRuns) {
    auto* image = GameObject::Create("Hint")->AddComponent<Image>();
    image->color = Color(1, 1, 1, 1);
    // The time scale is static state, not part of the world, so it has to be put back before the
    // test ends. The checks in between are EXPECT and not ASSERT, because a failed ASSERT would
    // return before the reset.
    Time::timeScale = 0.f;
    Coroutine c = Start(StaticUtils::ChangeImageOpacity(image, 0.f, 0.5f));
    // Thirty frames pass while scaled time stands still. A routine that measured real time or
    // counted frames would have moved the alpha from 1 by now.
    world.StepFrames(30);
    EXPECT_EQ(image->color.a, 1.f);
    EXPECT_TRUE(Running(c));
    Time::timeScale = 1.f;
    // The half second is counted only from here: 0.25 of 0.5 s takes the alpha from 1 to 0.5, and
    // the next equal step ends the fade.
    world.Step(0.25f);
    EXPECT_NEAR(image->color.a, 0.5f, 1e-4f);
    world.Step(0.25f);
    EXPECT_EQ(image->color.a, 0.f);
    EXPECT_FALSE(Running(c));
}

TEST_F(StaticUtilsTest, RotationsTurnSphericallyToTheirTargets) {
    Transform& t = GameObject::Create("Inspector")->transform();
    // The new object looks along +Z, so this is a quarter turn, and half the time leaves 45
    // degrees on each side.
    Start(StaticUtils::RotateInDirection(&t, Vector3(1, 0, 0), 1.f));
    Advance(0.5f);
    // Halfway between looking along +Z and along +X is looking along the diagonal.
    EXPECT_NEAR(Vec3::Angle(t.forward(), Vector3(1, 0, 1)), 0.f, 0.05f);
    Advance(0.5f);
    EXPECT_NEAR(Vec3::Angle(t.forward(), Vector3(1, 0, 0)), 0.f, 1e-3f);

    Transform& seated = GameObject::Create("Passenger")->transform();
    // 170 degrees stays below a half turn, where both ways round would be equally short and the
    // direction of the turn would be ambiguous. Halfway is then clearly 85 degrees.
    const Quaternion target = Quat::Euler(0, 170, 0);
    Start(StaticUtils::RotateLocallyToTargetRot(&seated, target, 2.f));
    Advance(1.f);
    EXPECT_NEAR(Quat::Angle(seated.localRotation(), Quat::Euler(0, 85, 0)), 0.f, 0.05f);
    Advance(1.f);
    EXPECT_LT(Quat::Angle(seated.localRotation(), target), 1e-3f);
}

TEST_F(StaticUtilsTest, TwoRoutinesOnOneTargetRunSideBySideAndTheLastToEndWins) {
    auto* label = GameObject::Create("Label")->AddComponent<Label>();
    label->color = Color(0, 0, 0, 1);
    // Both routines find black at their first step, because this one has only written back its
    // start value when the second one begins. After 0.25 s it writes red 0.5, and the second then
    // overwrites it with blue 0.25 in the same frame.
    Start(StaticUtils::ChangeTMPColor(label, Color(1, 0, 0, 1), 0.5f));
    Start(StaticUtils::ChangeTMPColor(label, Color(0, 0, 1, 1), 1.f));
    world.Step(0.25f);
    // The second writes after the first each frame.
    ExpectColor(label->color, Color(0, 0, 0.25f, 1));
    // At 0.5 s the first routine writes its pure red target and ends. The second still writes
    // after it in that frame and then has the label to itself until 1 s.
    world.Step(0.25f);
    Advance(0.5f);
    ExpectColor(label->color, Color(0, 0, 1, 1), 0.f);
}

TEST_F(StaticUtilsTest, ImageOpacityKeepsTheColourItStartedWith) {
    auto* image = GameObject::Create("Hint")->AddComponent<Image>();
    image->color = Color(0.2f, 0.4f, 0.6f, 1.f);
    Start(StaticUtils::ChangeImageOpacity(image, 0.f, 1.f));
    world.Step(0.25f);
    // Only r, g and b are disturbed; the alpha is passed through. The next step writes all four
    // channels from the colour held since the start, so the white is gone again one frame later.
    image->color = Color(1, 1, 1, image->color.a);  // somebody else recolours it meanwhile
    world.Step(0.25f);
    ExpectColor(image->color, Color(0.2f, 0.4f, 0.6f, 0.5f), 1e-4f);
    Advance(0.5f);
    ExpectColor(image->color, Color(0.2f, 0.4f, 0.6f, 0.f), 0.f);
}

// ---- renderer lists -----------------------------------------------------------------------

TEST_F(StaticUtilsTest, TransparencyFadeKeepsTheCallersColourAndStartsFromTheFirstAlpha) {
    MeshRenderer* a = MakeRenderer("A", Color(0.3f, 0.3f, 0.3f, 0.8f));
    // The alpha of 0.1 differs from the first renderer's 0.8 on purpose. Halfway to 0.2 the shared
    // fade stands at (0.8 + 0.2) / 2 = 0.5, whereas a fade from this renderer's own alpha would
    // stand at 0.15.
    MeshRenderer* b = MakeRenderer("B", Color(0.9f, 0.1f, 0.1f, 0.1f));
    const Color white(1, 1, 1, 1);
    Start(StaticUtils::ChangeRenderersTransparency({a, b}, 0.2f, 1.f, white));
    // Both start from the first renderer's alpha with the caller's colour.
    ExpectColor(a->material()->color(), Color(1, 1, 1, 0.8f));
    ExpectColor(b->material()->color(), Color(1, 1, 1, 0.8f));
    Advance(0.5f);
    EXPECT_NEAR(b->material()->color().a, 0.5f, 1e-4f);
    Advance(0.5f);
    EXPECT_EQ(a->material()->color(), Color(1, 1, 1, 0.2f));
    EXPECT_EQ(b->material()->color(), Color(1, 1, 1, 0.2f));
    // Each renderer changed its own copy, never the shared material.
    EXPECT_EQ(a->sharedMaterial().get(), a->material().get());
    EXPECT_TRUE(a->HasInstance());
}

TEST_F(StaticUtilsTest, TransparencyFadeSkipsMaterialsWithoutTheLowerCaseColourButRunsItsTime) {
    const Color start(0.5f, 0.5f, 0.5f, 1.f);
    MeshRenderer* plain = MakeRenderer("Plain", start, /*fadeProperty=*/false);
    // "_Color" is not "_color": the test is exact.
    plain->material()->DefineColor("_Color", start);
    Coroutine c = Start(StaticUtils::ChangeRenderersTransparency({plain}, 0.f, 1.f, Color(1, 0, 0, 1)));
    // The checks close in on the end of the 1 s duration: still running at 0.5 s and at 0.99 s,
    // finished at 1.01 s. Having nothing to change must not shorten the routine, since callers may
    // wait on it for timing.
    Advance(0.5f);
    EXPECT_TRUE(Running(c));
    Advance(0.49f);
    EXPECT_TRUE(Running(c));
    world.Step(0.02f);
    EXPECT_FALSE(Running(c));
    EXPECT_EQ(plain->material()->color(), start);
}

TEST_F(StaticUtilsTest, ListRoutinesSkipDestroyedRenderersAndRunEmptyListsForTheirDuration) {
    using Starter = std::function<Routine(std::vector<Ref<Renderer>>)>;
    struct Case {
        const char* name;
        Starter start;
        std::function<bool(Renderer&)> onTarget;
    };
    // The transparency row passes the same r, g, b and an alpha of 0.25, so it ends on the same
    // colour as the colour row and can share its comparison.
    const Color target(0.f, 0.5f, 1.f, 0.25f);
    const std::vector<Case> cases = {
        {"ChangeRenderersTransparency",
         [](std::vector<Ref<Renderer>> l) { return StaticUtils::ChangeRenderersTransparency(l, 0.25f, 1.f, Color(0, 0.5f, 1, 1)); },
         [&](Renderer& r) { return r.material()->color() == target; }},
        {"ChangeRenderersColor",
         [&](std::vector<Ref<Renderer>> l) { return StaticUtils::ChangeRenderersColor(l, target, 1.f); },
         [&](Renderer& r) { return r.material()->color() == target; }},
        {"ChangeRenderersSmoothness",
         [](std::vector<Ref<Renderer>> l) { return StaticUtils::ChangeRenderersSmoothness(l, 0.1f, 1.f); },
         [](Renderer& r) { return r.material()->GetFloat("_Smoothness") == 0.1f; }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Runs beside the routine with the real list and shows that having no element to read a
        // start value from is no error and no reason to end early.
        Coroutine empty = Start(k.start({}));
        MeshRenderer* dead = MakeRenderer("Dead", Color(1, 1, 1, 1));
        MeshRenderer* live = MakeRenderer("Live", Color(1, 1, 1, 1));
        // The references are taken while both renderers are alive, and the first then goes stale
        // inside the list. As the dead one stands in front, the routine has to look past it for
        // its start value.
        std::vector<Ref<Renderer>> list = {dead, live};
        // Destroys at once rather than with the plain Destroy, so the renderer is already gone
        // when the routine takes its first step.
        world.DestroyImmediate(&dead->gameObject());
        Coroutine c = Start(k.start(list));
        // Two advances of 0.6 s put one check before the 1 s end and one at 1.2 s, clear of the
        // end on both sides.
        Advance(0.6f);
        EXPECT_TRUE(Running(empty));
        Advance(0.6f);
        EXPECT_FALSE(Running(empty));
        EXPECT_FALSE(Running(c));
        EXPECT_TRUE(k.onTarget(*live));
        world.DestroyImmediate(&live->gameObject());
    }

    // The particle fade too: a destroyed first renderer gives way to the next one.
    auto makeParticles = [](const char* name) {
        auto* r = GameObject::Create(name)->AddComponent<ParticleSystemRenderer>();
        auto m = std::make_shared<Material>(name);
        m->DefineColor("_BaseColor", Color(0.2f, 0.3f, 0.4f, 1.f));
        r->SetSharedMaterial(m);
        return r;
    };
    Coroutine empty = Start(StaticUtils::ChangeParticlesTransparency({}, 0.f, 1.f));
    ParticleSystemRenderer* dead = makeParticles("Dead");
    ParticleSystemRenderer* live = makeParticles("Live");
    std::vector<Ref<ParticleSystemRenderer>> list = {dead, live};
    world.DestroyImmediate(&dead->gameObject());
    Start(StaticUtils::ChangeParticlesTransparency(list, 0.f, 1.f));
    Advance(0.5f);
    EXPECT_TRUE(Running(empty));
    Advance(0.5f);
    EXPECT_FALSE(Running(empty));
    // The r, g, b of the surviving renderer are kept, so the fade took its whole start colour from
    // that renderer and changed only the alpha.
    EXPECT_EQ(live->material()->color(), Color(0.2f, 0.3f, 0.4f, 0.f));
}

TEST_F(StaticUtilsTest, RoutineWhoseTargetIsDestroyedEndsQuietly) {
    GameObject* box = GameObject::Create("Box");
    Coroutine c = Start(StaticUtils::ChangeScale(&box->transform(), Vector3(0.f), 1.f));
    world.Step(0.1f);
    // The target goes after 0.1 s of a 1 s fade and the check comes at 0.3 s, so the routine
    // cannot have ended by reaching its duration; it must have noticed the loss.
    Destroy(box);
    world.Step(0.1f);
    world.Step(0.1f);
    EXPECT_FALSE(Running(c));
}

// ---- audio --------------------------------------------------------------------------------

TEST_F(StaticUtilsTest, GraduallyStopAudioLeavesTheStoppedSourceAtItsOldVolume) {
    auto* s = GameObject::Create("Engine")->AddComponent<AudioSource>();
    // The clip is much longer than the fade, so it cannot run out by itself and be mistaken for
    // the stop under test.
    s->SetClip(AudioClip::Create("engine", 10.f));
    s->SetVolume(0.8f);
    s->Play();
    Start(StaticUtils::GraduallyStopAudio(s, 1.f));
    Advance(0.5f);
    EXPECT_NEAR(s->volume(), 0.4f, 1e-4f);
    EXPECT_TRUE(s->isPlaying());
    Advance(0.5f);
    EXPECT_FALSE(s->isPlaying());
    // The volume is back at 0.8 after falling to 0, so a later Play is heard at the usual level
    // instead of silently.
    EXPECT_EQ(s->volume(), 0.8f);
}

TEST_F(StaticUtilsTest, GraduallyStartAudioFadesUpToTheVolumeItHad) {
    auto* s = GameObject::Create("Engine")->AddComponent<AudioSource>();
    s->SetClip(AudioClip::Create("engine", 10.f));
    s->SetVolume(0.6f);
    // The source has not been played before, so the routine must do that itself. It has to read
    // the 0.6 before it silences the source, or it would have no level left to climb to.
    Start(StaticUtils::GraduallyStartAudio(s, 2.f));
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(s->volume(), 0.f);
    Advance(1.f);
    EXPECT_NEAR(s->volume(), 0.3f, 1e-4f);
    Advance(1.f);
    EXPECT_EQ(s->volume(), 0.6f);
}

TEST_F(StaticUtilsTest, RandomisersDrawInsideTheirRanges) {
    auto* s = GameObject::Create("Voice")->AddComponent<AudioSource>();
    // A fixed seed makes the 2000 draws the same on every run, so a failure can be repeated.
    Random::InitState(7);
    // With a range of 0 the random part vanishes and the centre must come back exactly.
    StaticUtils::RandomizeAudioVolume(*s, 0.7f, 0.f);
    EXPECT_EQ(s->volume(), 0.7f);
    // Both start outside any possible pitch, on the wrong side, so the first draw replaces them.
    float lowest = 10.f, highest = -10.f;
    for (int i = 0; i < 2000; ++i) {
        StaticUtils::RandomizeAudioPitch(*s, 0.9f, 1.1f);
        lowest = std::min(lowest, s->pitch());
        highest = std::max(highest, s->pitch());
        StaticUtils::RandomizeAudioVolume(*s, 0.5f, 0.2f);
        // The margin allows for rounding in 0.5 - 0.2 and 0.5 + 0.2, whose float results need not
        // equal 0.3 and 0.7.
        ASSERT_GE(s->volume(), 0.3f - 1e-6f);
        ASSERT_LE(s->volume(), 0.7f + 1e-6f);
    }
    EXPECT_GE(lowest, 0.9f);
    EXPECT_LE(highest, 1.1f);
    // The lowest 0.01 is a twentieth of the 0.2 wide range; 2000 uniform draws all missing it is
    // practically impossible, so a failure here means the range is not fully covered.
    EXPECT_LT(lowest, 0.91f);  // the whole range is used
    EXPECT_GT(highest, 1.09f);
}

// ---- text ---------------------------------------------------------------------------------

std::shared_ptr<InputActionAsset> HintActions() {
    auto asset = std::make_shared<InputActionAsset>("hints");
    asset->AddControlScheme({"Keyboard&Mouse", "Keyboard&Mouse", {DeviceKind::Keyboard, DeviceKind::Mouse}});
    asset->AddControlScheme({"Gamepad", "Gamepad", {DeviceKind::Gamepad}});
    InputActionMap& map = asset->AddActionMap("Player");
    InputAction& move = map.AddAction("Move", InputActionType::Value, "Vector2");
    // The composite itself takes binding index 0 and carries no group; its four parts follow as 1
    // to 4 and the stick as 5. The text test below addresses the parts by these indices, so a
    // binding added in front would shift them.
    move.AddComposite("2DVector", "WASD");
    move.AddCompositePart("up", "<Keyboard>/w", "Keyboard&Mouse");
    move.AddCompositePart("left", "<Keyboard>/a", "Keyboard&Mouse");
    move.AddCompositePart("down", "<Keyboard>/s", "Keyboard&Mouse");
    move.AddCompositePart("right", "<Keyboard>/d", "Keyboard&Mouse");
    move.AddBinding("<Gamepad>/leftStick", "Gamepad");
    InputAction& interact = map.AddAction("Interact");
    interact.AddBinding("<Keyboard>/e", "Keyboard&Mouse");
    interact.AddBinding("<Gamepad>/buttonSouth", "Gamepad");
    interact.AddBinding("<Mouse>/leftButton");  // no group: in no scheme
    return asset;
}

TEST_F(StaticUtilsTest, BindingsOfASchemeAreTheNonCompositesWhoseGroupsContainIt) {
    // The asset stays in a local variable for the whole test because the action used below is a
    // reference into it.
    auto asset = HintActions();
    const InputAction& move = *asset->FindAction("Player/Move");
    auto keyboard = StaticUtils::GetBindingsForControlScheme(move, "Keyboard&Mouse");
    // ASSERT, because the lines below index into the list and must not run on a shorter one.
    ASSERT_EQ(keyboard.size(), 4u);
    EXPECT_EQ(keyboard[0].path, "<Keyboard>/w");
    EXPECT_EQ(keyboard[3].path, "<Keyboard>/d");
    EXPECT_EQ(StaticUtils::GetBindingsForControlScheme(move, "Gamepad").size(), 1u);
    // A substring of the group text is enough; a binding without groups never qualifies.
    EXPECT_EQ(StaticUtils::GetBindingsForControlScheme(move, "Mouse").size(), 4u);
    EXPECT_EQ(StaticUtils::GetBindingsForControlScheme(*asset->FindAction("Player/Interact"), "").size(), 2u);
    EXPECT_TRUE(StaticUtils::GetBindingsForControlScheme(move, "gamepad").empty());  // case counts
}

TEST_F(StaticUtilsTest, CompositeDisplayStringRunsThePartsOfTheCurrentSchemeTogether) {
    auto asset = HintActions();
    PlayerInput* player;
    {
        // The asset and the default scheme are assigned before this scope closes, and the current
        // scheme is read only afterwards; it is expected to follow from that default.
        BuildScope scope;
        player = GameObject::Create("Player")->AddComponent<PlayerInput>();
        player->actions = asset;
        player->defaultControlScheme = "Keyboard&Mouse";
    }
    ASSERT_EQ(player->currentControlScheme(), "Keyboard&Mouse");
    InputActionReference move = InputActionReference::Create(asset, "Player/Move");
    InputActionReference interact = InputActionReference::Create(asset, "Player/Interact");
    const InputAction& m = *move.action();
    std::string parts;
    // Starts at 1 to leave out the composite's own binding and ends before the gamepad stick. This
    // confirms what each part displays by itself before the joined text is checked.
    for (int i = 1; i <= 4; ++i) parts += m.GetBindingDisplayString(i);
    EXPECT_EQ(parts, "WASD");
    EXPECT_EQ(StaticUtils::MakeCompositeDisplayString(move, *player), "WASD");
    // One binding in the scheme: the action's own text.
    EXPECT_EQ(StaticUtils::MakeCompositeDisplayString(interact, *player),
              interact.action()->GetBindingDisplayString());
    // A reference that names no action yields an empty text, so a caller can show the result
    // without testing the reference first.
    EXPECT_EQ(StaticUtils::MakeCompositeDisplayString(InputActionReference(), *player), "");
}

TEST_F(StaticUtilsTest, RemoveDiacriticsDropsCombiningMarksOnly) {
    struct Case {
        const char* in;
        const char* out;
    };
    // Removal depends on Unicode decomposition: "è" splits into "e" and a combining grave accent,
    // and the accent is dropped. "ß", "Ø" and "ł" have no such decomposition, so they pass through
    // unchanged.
    const Case cases[] = {
        {"", ""},
        {"Crème brûlée", "Creme brulee"},
        {"Ångström", "Angstrom"},
        {"Zoë Šťastná", "Zoe Stastna"},
        {"e\xCC\x81", "e"},          // an already decomposed accent
        {"ß Ø ł", "ß Ø ł"},          // letters of their own, not accented ones
        {"日本語 한국어", "日本語 한국어"},  // Hangul decomposes into jamo, which are not marks
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        // Recomposing before the comparison does not hide a mark that was left in: "e" followed by
        // a combining acute would come back as "é" and fail against the expected "e".
        std::string got = StaticUtils::RemoveDiacritics(c.in);
        // Hangul syllables come back decomposed (the result is not recomposed).
        EXPECT_EQ(Unicode::Normalize(got, NormalizationForm::FormC), c.out);
    }
}

// ---- UI rectangles ------------------------------------------------------------------------

struct RectTest : StaticUtilsTest {
    GameObject* canvasObject = GameObject::Create("Canvas");
    RectTest() {
        // The base fixture is complete by now, so the world exists. The screen size is set before
        // the canvas is added, so the canvas never sees another size in these tests.
        UISystem::Get().SetScreenSize({1280.f, 720.f});
        canvasObject->AddComponent<Canvas>();
    }
    // An element of the overlay canvas centred at `center` (screen pixels).
    RectTransform& Element(const char* name, Vector2 center, Vector2 size, float rotationDeg = 0.f) {
        GameObject* go = GameObject::Create(name, &canvasObject->transform());
        auto* rt = go->AddComponent<RectTransform>();
        // With both anchors on the bottom-left corner the element does not stretch with its
        // parent: the size delta is its real size and the anchored position counts pixels from
        // that corner. Other anchors would make the numbers in the tests below wrong.
        rt->SetAnchors(Vector2(0.f), Vector2(0.f));
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(center);
        // The turn is about z only, so the element stays flat in the plane of the canvas.
        go->transform().SetLocalRotation(Quat::Euler(0, 0, rotationDeg));
        return *rt;
    }
};

TEST_F(RectTest, PointInsideIncludesTheLeftAndBottomEdgesOnly) {
    RectTransform& r = Element("Box", Vector2(150, 150), Vector2(100, 100));  // x and y from 100 to 200
    struct Case {
        Vector2 p;
        bool inside;
    };
    // Leaving out the right and top edges means that of two elements side by side only one claims
    // a point on their common edge: x = 200 belongs to a box starting there, not to this one.
    const Case cases[] = {
        {{150, 150}, true}, {{100, 150}, true}, {{150, 100}, true},  {{100, 100}, true},
        {{200, 150}, false}, {{150, 200}, false}, {{199.9f, 199.9f}, true}, {{99.9f, 150}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p.x << "," << c.p.y);
        EXPECT_EQ(StaticUtils::IsPositionInsideRectTransform(c.p, r), c.inside);
    }
}

TEST_F(RectTest, WorldRectSpansBottomLeftToTopRight) {
    RectTransform& r = Element("Box", Vector2(50, 40), Vector2(20, 10));
    // The element's position is its centre, so the corner lies half a size away: 50 - 10 = 40 and
    // 40 - 5 = 35.
    Rect w = StaticUtils::GetWorldRect(r);
    EXPECT_FLOAT_EQ(w.x, 40.f);
    EXPECT_FLOAT_EQ(w.y, 35.f);
    EXPECT_FLOAT_EQ(w.width, 20.f);
    EXPECT_FLOAT_EQ(w.height, 10.f);
}

TEST_F(RectTest, RectanglesSharingAnEdgeIntersectAndARotatedNeighbourOnlyInTheBoxDoesNot) {
    RectTransform& a = Element("A", Vector2(100, 100), Vector2(100, 100));   // 50..150
    RectTransform& touching = Element("B", Vector2(200, 100), Vector2(100, 100));  // shares x = 150
    RectTransform& apart = Element("C", Vector2(251, 100), Vector2(100, 100));
    EXPECT_TRUE(StaticUtils::RectsIntersect(a, touching));
    // The reversed call checks that the answer does not depend on which rectangle is given first.
    EXPECT_TRUE(StaticUtils::RectsIntersect(touching, a));
    EXPECT_FALSE(StaticUtils::RectsIntersect(a, apart));

    // A diamond whose bounding box overlaps the square's corner but whose edges stay clear of it:
    // half-diagonal 50, centre 60 + 60 away from the corner (150, 150) along both axes.
    RectTransform& diamond = Element("D", Vector2(195, 195), Vector2(70.71f, 70.71f), 45.f);
    // The square turned by 45 degrees has a side of 70.71 and so a half-diagonal of 50; its
    // upright box begins at 195 - 50 = 145, inside the first square, which ends at 150.
    Rect box = RectTransformUtility::ScreenRect(diamond);
    ASSERT_LT(box.xMin(), 150.f);  // the boxes overlap ...
    ASSERT_LT(box.yMin(), 150.f);
    // The diagonal direction separates them. Measured along it, the square ends at 300 / 1.414 =
    // 212.1, while the diamond begins at 390 / 1.414 - 35.4 = 240.4. Testing only the x and y axes
    // would report an overlap.
    EXPECT_FALSE(StaticUtils::RectsIntersect(a, diamond));  // ... the rectangles do not
    // Moved closer, the diamond begins at 340 / 1.414 - 35.4 = 205.1 on the same diagonal, before
    // the square's end at 212.1, so no axis separates them any more.
    RectTransform& closer = Element("E", Vector2(170, 170), Vector2(70.71f, 70.71f), 45.f);
    EXPECT_TRUE(StaticUtils::RectsIntersect(a, closer));
}

TEST_F(RectTest, EdgeIsAUnitDirectionOrZeroForCoincidentPoints) {
    EXPECT_EQ(StaticUtils::GetEdge(Vector3(1, 1, 0), Vector3(1, 4, 0)), Vector3(0, 1, 0));
    // The points are about 5e-6 apart, below the 1e-5 limit, so no division by a tiny length takes
    // place. As an axis, a zero vector projects every corner to 0 and so can never separate two
    // rectangles.
    EXPECT_EQ(StaticUtils::GetEdge(Vector3(1, 1, 0), Vector3(1, 1.000005f, 0)), Vector3(0.f));
    float mn, mx;
    // Along the x axis the dot products are just the x values 3, -2, 7 and 0, whatever the y
    // values are. Both outputs start uninitialised here, so the call has to set them itself.
    StaticUtils::ProjectCorners(Vector3(1, 0, 0), {Vector3(3, 0, 0), Vector3(-2, 5, 0), Vector3(7, 1, 0), Vector3(0)},
                                mn, mx);
    EXPECT_EQ(mn, -2.f);
    EXPECT_EQ(mx, 7.f);
}

TEST_F(RectTest, ClampKeepsAnElementInsideTheArea) {
    RectTransform& area = Element("Area", Vector2(300, 200), Vector2(200, 100));  // c = (300, 200)
    // Only the size of this element enters the clamp; the position to be limited is passed
    // separately. Both elements have the same parent and anchors, so their anchored coordinates
    // can be compared directly.
    RectTransform& obj = Element("Bus", Vector2(0, 0), Vector2(40, 20));
    struct Case {
        Vector3 in, out;
    };
    const Case cases[] = {
        {{300, 200, 5}, {300, 200, 5}},
        {{100, 200, 0}, {220, 200, 0}},  // minX = 300 - 100 + 20
        {{500, 300, 0}, {380, 240, 0}},  // maxX = 300 + 100 - 20, maxY = 200 + 50 - 10
        {{300, 0, -1}, {300, 160, -1}},
    };
    // The comparison can be exact because all limits are whole numbers. It covers z as well, which
    // must come through untouched: 5, 0 and -1 in the rows above.
    for (const Case& c : cases) {
        Vector3 got = StaticUtils::ClampToRect(c.in, obj, area);
        EXPECT_EQ(got, c.out);
    }
    // Wider than the area: maxX < minX, so every x below minX gives minX and every other x maxX.
    RectTransform& wide = Element("Wide", Vector2(0, 0), Vector2(260, 20));  // minX 330, maxX 270
    EXPECT_EQ(StaticUtils::ClampToRect(Vector3(0, 200, 0), wide, area).x, 330.f);
    // 300 lies above maxX = 270 and below minX = 330 at once, so it shows that the lower limit is
    // tested first; the other order would give 270.
    EXPECT_EQ(StaticUtils::ClampToRect(Vector3(300, 200, 0), wide, area).x, 330.f);
    EXPECT_EQ(StaticUtils::ClampToRect(Vector3(335, 200, 0), wide, area).x, 270.f);
}

}  // namespace
