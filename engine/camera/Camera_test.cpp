/*
 * Checks point conversion, rays, visibility and main camera lookup on a camera at (0, 1, 0) with
 * an 800 by 600 screen, then the brain's choice, cuts, blends and shake. BrainTest builds on
 * CameraTest by adding a brain to the same object. Its tests change priorities or switch
 * components, step the world so the brain runs, and read the result from the camera's transform
 * and lens. The blend curves are tested on their own, without a world.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/camera/VirtualCameraNoise.h"
#include "engine/core/Engine.h"
#include "engine/platform/Screen.h"

using namespace engine;

namespace {

void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// Members are built in order of declaration, so the world exists before camObj is created in it
// and is destroyed after the other members.
struct CameraTest : testing::Test {
    World world;
    GameObject* camObj = GameObject::Create("Main Camera");
    Camera* cam = nullptr;
    CameraTest() {
        camObj->SetTag("MainCamera");
        cam = camObj->AddComponent<Camera>();
        Screen::ReportSize(800, 600);
        camObj->transform().SetPosition({0, 1, 0});
    }
    // The reported size is held statically and would otherwise carry over into later tests.
    ~CameraTest() override { Screen::Reset(); }
};

TEST_F(CameraTest, ScreenAndWorldPointsMapBothWays) {
    EXPECT_FLOAT_EQ(cam->aspect(), 800.f / 600.f);
    // Straight ahead lands in the middle of the screen.
    ExpectNear(cam->WorldToScreenPoint({0, 1, 10}), {400, 300, 10});
    // A point at half the vertical field of view above the axis lands on the top edge.
    float up = 10.f * std::tan(30.f * Mathf::Deg2Rad);
    // The local y is 10 * tan(30°), about 5.77, which is half the view's height at depth 10; that
    // makes viewport y 1 and screen y 600.
    ExpectNear(cam->WorldToScreenPoint({0, 1 + up, 10}), {400, 600, 10});
    // Behind the camera: negative depth.
    EXPECT_LT(cam->WorldToScreenPoint({0, 1, -5}).z, 0.f);
    // The corners, an arbitrary point and one at the near plane's depth, each with its own depth,
    // since the way back needs z to find the world point.
    const Vector3 screens[] = {{0, 0, 5}, {800, 600, 2}, {123, 456, 7.5f}, {400, 300, 0.3f}};
    for (const Vector3& s : screens) ExpectNear(cam->WorldToScreenPoint(cam->ScreenToWorldPoint(s)), s, 2e-3f);
    // Turned: the camera's own forward is the middle of the screen.
    camObj->transform().SetRotation(Quat::Euler(0, 90, 0));
    // A yaw of 90 degrees turns forward from +Z to +X, so (10, 1, 0) lies straight ahead at depth
    // 10.
    ExpectNear(cam->WorldToViewportPoint({10, 1, 0}), {0.5f, 0.5f, 10});
}

TEST_F(CameraTest, RaysThroughTheScreenStartOnTheNearPlane) {
    Ray mid = cam->ScreenPointToRay(Vector2(400, 300));
    // The origin sits at the default near distance of 0.3 ahead of the camera, not at the camera
    // itself.
    ExpectNear(mid.origin, {0, 1, 0.3f});
    ExpectNear(mid.direction, {0, 0, 1});
    Ray top = cam->ScreenPointToRay(Vector2(400, 600));
    // The top edge is half of the default 60 degree field of view away from forward.
    EXPECT_NEAR(Vec3::Angle(top.direction, Vec3::forward), 30.f, 1e-2f);
    EXPECT_GT(top.direction.y, 0.f);
    Ray corner = cam->ViewportPointToRay({0.f, 0.f});
    // Viewport (0, 0) is the bottom-left corner, so the ray leans left and down.
    EXPECT_LT(corner.direction.x, 0.f);
    EXPECT_LT(corner.direction.y, 0.f);
    // A point on the ray maps back to the screen point it came from.
    ExpectNear(cam->WorldToScreenPoint(top.GetPoint(20.f)), {400, 600, cam->WorldToScreenPoint(top.GetPoint(20.f)).z});
}

TEST_F(CameraTest, FrustumTestOfBoxes) {
    cam->farClipPlane = 100.f;
    struct Case {
        Vector3 center;
        Vector3 size;
        bool visible;
    };
    // At depth 10 the view reaches about 7.7 units to each side (5.77 * 4/3). The box of width 1
    // at x = 40 starts at 39.5 and misses it; the one of width 78 starts at x = 1 and overlaps.
    // The tiny box ends at z = 0.05, short of the near plane at 0.3.
    const Case cases[] = {
        {{0, 1, 10}, {1, 1, 1}, true},       // ahead
        {{0, 1, -10}, {1, 1, 1}, false},     // behind
        {{0, 1, 150}, {1, 1, 1}, false},     // past the far plane
        {{40, 1, 10}, {1, 1, 1}, false},     // far off to the side
        {{40, 1, 10}, {78, 1, 1}, true},     // a wide box reaching into view
        {{0, 1, 0}, {0.1f, 0.1f, 0.1f}, false},  // inside the near plane
    };
    for (const Case& k : cases)
        EXPECT_EQ(cam->IsVisible(Bounds(k.center, k.size)), k.visible) << k.center.x << "," << k.center.z;
    EXPECT_TRUE(Camera::IsVisibleToAnyCamera(Bounds({0, 1, 10}, {1, 1, 1})));
    // A disabled camera no longer counts for the any-camera test, even though the box is still in
    // front of it.
    cam->SetEnabled(false);
    EXPECT_FALSE(Camera::IsVisibleToAnyCamera(Bounds({0, 1, 10}, {1, 1, 1})));
}

TEST_F(CameraTest, MainCameraIsTheEnabledOneTaggedMain) {
    auto* other = GameObject::Create("Other")->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), cam);
    EXPECT_EQ(Camera::allCameras().size(), 2u);
    camObj->SetActive(false);
    // The other camera is still enabled but has no tag yet, so there is no main camera.
    EXPECT_EQ(Camera::main(), nullptr);
    other->gameObject().SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), other);
}

// The base fixture is built first, so camObj already carries its Camera when the brain is added.
// Cut is the default here so that a single step shows the new camera's exact pose; tests of
// blending set their own style.
struct BrainTest : CameraTest {
    CameraBrain* brain = camObj->AddComponent<CameraBrain>();
    VirtualCamera* MakeVcam(const std::string& name, int priority, Vector3 pos, float fov = 60.f) {
        auto* v = GameObject::Create(name)->AddComponent<VirtualCamera>();
        v->priority = priority;
        v->lens.fieldOfView = fov;
        v->transform().SetPosition(pos);
        return v;
    }
    BrainTest() { brain->defaultBlend.style = CameraBlendStyle::Cut; }
};

TEST_F(BrainTest, MainCameraFollowsTheVirtualCameraOfHighestPriority) {
    auto* regular = MakeVcam("regular", 1, {0, 2, 0}, 70.f);
    auto* bag = MakeVcam("bag", 0, {0, 1, 1}, 50.f);
    world.Step(1 / 60.f);
    EXPECT_EQ(brain->ActiveVirtualCamera(), regular);
    ExpectNear(camObj->transform().position(), {0, 2, 0});
    EXPECT_FLOAT_EQ(cam->fieldOfView, 70.f);

    regular->priority = 0;  // the handing state swaps the priorities
    bag->priority = 1;
    world.Step(1 / 60.f);
    EXPECT_EQ(brain->ActiveVirtualCamera(), bag);
    ExpectNear(camObj->transform().position(), {0, 1, 1});
    EXPECT_FLOAT_EQ(cam->fieldOfView, 50.f);

    auto* caught = MakeVcam("caught", 5, {3, 3, 3});
    world.Step(1 / 60.f);
    EXPECT_EQ(brain->ActiveVirtualCamera(), caught);
    // With the highest one inactive, the choice falls back to bag at priority 1, ahead of regular
    // at 0.
    caught->gameObject().SetActive(false);
    world.Step(1 / 60.f);
    EXPECT_EQ(brain->ActiveVirtualCamera(), bag);
}

TEST_F(BrainTest, EqualPrioritiesGoToTheOneEnabledLast) {
    auto* a = MakeVcam("a", 3, {1, 0, 0});
    auto* b = MakeVcam("b", 3, {2, 0, 0});
    world.Step(1 / 60.f);
    EXPECT_EQ(brain->ActiveVirtualCamera(), b);
    // Switching it off and on gives it a newer activation stamp than b, which decides the tie.
    a->SetEnabled(false);
    a->SetEnabled(true);
    world.Step(1 / 60.f);
    EXPECT_EQ(brain->ActiveVirtualCamera(), a);
}

TEST_F(BrainTest, SwitchedOffBrainLeavesTheCameraAloneAndCutsBackWhenOn) {
    MakeVcam("regular", 1, {0, 2, 0});
    // A blend of one second makes the final check meaningful: had the brain blended on its return,
    // one step of 1/60 s would leave the camera close to (9, 9, 9).
    brain->defaultBlend = {CameraBlendStyle::EaseInOut, 1.f};
    world.Step(1 / 60.f);
    brain->SetEnabled(false);
    camObj->transform().SetLocalRotation(Quat::Euler(25, 0, 0));  // tweened by hand meanwhile
    camObj->transform().SetPosition({9, 9, 9});
    world.StepFrames(10);
    ExpectNear(camObj->transform().position(), {9, 9, 9});
    brain->SetEnabled(true);
    world.Step(1 / 60.f);
    ExpectNear(camObj->transform().position(), {0, 2, 0});
    EXPECT_FALSE(brain->IsBlending());
}

TEST_F(BrainTest, BlendsFromWhereTheCameraWasOverTheBlendTime) {
    auto* a = MakeVcam("a", 2, {0, 0, 0}, 40.f);
    auto* b = MakeVcam("b", 1, {10, 0, 0}, 80.f);
    brain->defaultBlend = {CameraBlendStyle::Linear, 1.f};
    // The first step has no earlier output to blend from, so it cuts to a despite the blend
    // setting.
    world.Step(0.25f);
    ExpectNear(camObj->transform().position(), {0, 0, 0});
    b->priority = 3;
    world.Step(0.25f);
    EXPECT_TRUE(brain->IsBlending());
    // The step that starts the blend also advances it, by 0.25 of 1 s: a quarter of the way from x
    // 0 to 10 is 2.5, and from 40 to 80 degrees is 50.
    ExpectNear(camObj->transform().position(), {2.5f, 0, 0});
    EXPECT_NEAR(cam->fieldOfView, 50.f, 1e-3f);
    // This brings the elapsed time to the full second, where the blend ends and the target's own
    // state is written.
    world.StepSeconds(0.75f, 0.25f);
    EXPECT_FALSE(brain->IsBlending());
    ExpectNear(camObj->transform().position(), {10, 0, 0});
    (void)a;
}

TEST_F(BrainTest, FollowLookAtAndNoiseShakes) {
    auto* target = GameObject::Create("player");
    target->transform().SetPosition({5, 0, 0});
    auto* look = GameObject::Create("look");
    look->transform().SetPosition({5, 1, 10});
    auto* v = MakeVcam("follow", 1, {0, 0, 0});
    v->follow = &target->transform();
    v->followOffset = {0, 1, 0};
    v->lookAt = &look->transform();
    world.Step(1 / 60.f);
    // The target at (5, 0, 0) plus the offset gives (5, 1, 0). The look point shares that x and y,
    // so the camera faces +Z with no rotation, and the shake can be measured against identity.
    ExpectNear(camObj->transform().position(), {5, 1, 0});
    ExpectNear(camObj->transform().forward(), {0, 0, 1});

    auto* noise = v->gameObject().AddComponent<VirtualCameraNoise>();
    noise->amplitudeGain = 0.f;
    world.StepFrames(5);
    // Noise with zero amplitude must leave the pose alone, hence the tighter tolerance.
    ExpectNear(camObj->transform().position(), {5, 1, 0}, 1e-5f);
    noise->amplitudeGain = 2.f;
    noise->frequencyGain = 3.f;
    float moved = 0.f;
    for (int i = 0; i < 30; ++i) {
        world.Step(1 / 60.f);
        // The largest angle over 30 steps is kept, because a shake may pass close to rest on any
        // single frame.
        moved = std::max(moved, Quat::Angle(camObj->transform().rotation(), Quat::identity));
    }
    EXPECT_GT(moved, 0.5f);
    noise->amplitudeGain = 0.f;  // the shake is over
    world.Step(1 / 60.f);
    EXPECT_LT(Quat::Angle(camObj->transform().rotation(), Quat::identity), 1e-2f);
}

TEST(CameraBlendTest, StylesStartAtZeroAndEndAtOne) {
    // Cut is left out because it returns 1 even at 0.
    for (auto style : {CameraBlendStyle::EaseInOut, CameraBlendStyle::EaseIn, CameraBlendStyle::EaseOut,
                       CameraBlendStyle::HardIn, CameraBlendStyle::HardOut, CameraBlendStyle::Linear}) {
        CameraBlendDefinition d{style, 1.f};
        EXPECT_FLOAT_EQ(d.Evaluate(0.f), 0.f);
        EXPECT_FLOAT_EQ(d.Evaluate(1.f), 1.f);
        // Progress past the end is clamped, so an overshooting step stays at 1.
        EXPECT_FLOAT_EQ(d.Evaluate(2.f), 1.f);
    }
    // The curve is symmetric about its middle: 0.25 * (3 - 1) = 0.5.
    EXPECT_FLOAT_EQ((CameraBlendDefinition{CameraBlendStyle::EaseInOut, 1.f}).Evaluate(0.5f), 0.5f);
}

}  // namespace
