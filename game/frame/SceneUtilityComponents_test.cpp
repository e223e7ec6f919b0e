/*
 * Tests small scene components and helpers: followers, parenting, facing the camera, showing
 * objects on sight, debug commands and hierarchy lookups. The fixtures own a World in which the
 * objects are created; a test sets up a scene, steps the world by frames or by seconds, and then
 * reads transforms, active states or components. The work of a component is therefore checked
 * after a step, while the debug commands need no world at all.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "game/frame/ComponentExtensions.h"
#include "game/frame/CopyPositionAndRotation.h"
#include "game/frame/DebugCommand.h"
#include "game/frame/DynamicallySetParent.h"
#include "game/frame/EnableWhenSeen.h"
#include "game/frame/FixedAbsolutePosition.h"
#include "game/frame/GameObjectExtensions.h"
#include "game/frame/RotateTowardsCamera.h"

using namespace engine;

namespace {

void ExpectVec(const Vector3& got, const Vector3& want, float tol = 1e-4f) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, tol);
}

// Moves its object by one unit along x in every frame step.
struct Mover : Component {
    void Update() override { transform().Translate(Vector3(1, 0, 0), true); }
};

struct SceneUtilityTest : testing::Test {
    World world;
    void Step() { world.Step(1.f / 60.f); }
    Camera* MakeCamera(Vector3 position, Vector3 forward) {
        GameObject* go = GameObject::Create("Camera");
        go->SetTag("MainCamera");
        go->transform().SetPosition(position);
        go->transform().SetForward(forward);
        return go->AddComponent<Camera>();
    }
};

TEST_F(SceneUtilityTest, CopyFollowsTheSourceWithAnOffsetInWorldOrOwnSpace) {
    GameObject* source = GameObject::Create("Bus");
    source->transform().SetPosition(Vector3(10, 0, 0));
    source->transform().SetRotation(Quat::Euler(0, 90, 0));  // its forward is +X
    auto* world_ = GameObject::Create("WorldOffset")->AddComponent<Utils::CopyPositionAndRotation>();
    world_->objectToCopyFrom = source;
    world_->posOffset = Vector3(0, 0, 2);
    auto* local = GameObject::Create("LocalOffset")->AddComponent<Utils::CopyPositionAndRotation>();
    local->objectToCopyFrom = source;
    local->posOffset = Vector3(0, 0, 2);
    local->locally = true;
    Step();
    // The source's quarter turn about Y takes the own-space offset (0, 0, 2) to (2, 0, 0), giving
    // (12, 0, 0); the world offset is added unturned, giving (10, 0, 2).
    ExpectVec(world_->transform().position(), Vector3(10, 0, 2));
    ExpectVec(local->transform().position(), Vector3(12, 0, 0));
    EXPECT_LT(Quat::Angle(local->transform().rotation(), source->transform().rotation()), 1e-3f);
}

TEST_F(SceneUtilityTest, CopyAfterTheFrameWorkSeesThisFramesMoves) {
    GameObject* source = GameObject::Create("Source");
    auto* inStep = GameObject::Create("InStep")->AddComponent<Utils::CopyPositionAndRotation>();
    inStep->objectToCopyFrom = source;
    auto* late = GameObject::Create("Late")->AddComponent<Utils::CopyPositionAndRotation>();
    late->objectToCopyFrom = source;
    late->_copyAfterFrameWork = true;
    source->AddComponent<Mover>();  // made after the copies, so it moves after their frame step
    Step();
    // The source goes from 0 to 1 within the step: the copy made during the frame step had read 0,
    // the one made after the frame work reads 1.
    EXPECT_EQ(source->transform().position().x, 1.f);
    EXPECT_EQ(inStep->transform().position().x, 0.f);
    EXPECT_EQ(late->transform().position().x, 1.f);
}

TEST_F(SceneUtilityTest, CopyWhoseSourceIsGoneRemovesItself) {
    GameObject* source = GameObject::Create("Source");
    GameObject* follower = GameObject::Create("Follower");
    auto* copy = follower->AddComponent<Utils::CopyPositionAndRotation>();
    copy->objectToCopyFrom = source;
    Step();
    world.DestroyImmediate(source);
    // The check after the step goes through a Ref, because the raw pointer must not be used once
    // the component is gone.
    Ref<Utils::CopyPositionAndRotation> ref = copy;
    Step();
    EXPECT_FALSE(ref);
    EXPECT_NE(world.Find("Follower"), nullptr);  // only the component goes
}

TEST_F(SceneUtilityTest, DynamicParentIsTakenAgainEveryFrame) {
    GameObject* seat = GameObject::Create("Seat");
    seat->transform().SetPosition(Vector3(3, 1, 0));
    seat->transform().SetRotation(Quat::Euler(0, 45, 0));
    GameObject* rider = GameObject::Create("Rider");
    rider->AddComponent<Utils::DynamicallySetParent>()->parent = &seat->transform();
    Step();
    EXPECT_EQ(rider->transform().parent(), &seat->transform());
    ExpectVec(rider->transform().position(), Vector3(3, 1, 0));
    // Undoing the parenting by hand shows that it is applied per frame and not just once; the
    // rider also comes back from (-5, 0, 0) to the seat's origin.
    rider->transform().SetParent(nullptr);
    rider->transform().SetPosition(Vector3(-5, 0, 0));
    Step();
    EXPECT_EQ(rider->transform().parent(), &seat->transform());
    ExpectVec(rider->transform().localPosition(), Vector3(0.f));
}

TEST_F(SceneUtilityTest, FixedAbsolutePositionIgnoresTheParentsRotation) {
    GameObject* parent = GameObject::Create("Passenger");
    parent->transform().SetPosition(Vector3(1, 0, 1));
    GameObject* icon = GameObject::Create("Icon", &parent->transform());
    icon->AddComponent<Utils::FixedAbsolutePosition>()->offset = Vector3(0, 2, 0.5f);
    parent->transform().SetRotation(Quat::Euler(0, 90, 30));
    Step();
    // Parent (1, 0, 1) plus offset (0, 2, 0.5); had the parent's rotation been applied, the offset
    // would point elsewhere.
    ExpectVec(icon->transform().position(), Vector3(1, 2, 1.5f));
}

TEST_F(SceneUtilityTest, RotateTowardsCameraFacesTheMainCamera) {
    // Made before the component, whose Start looks the main camera up once.
    MakeCamera(Vector3(0, 0, -10), Vec3::forward);
    GameObject* sign = GameObject::Create("Sign");
    sign->transform().SetPosition(Vector3(10, 0, 0));
    sign->AddComponent<Utils::RotateTowardsCamera>();
    Step();
    // Camera (0, 0, -10) minus sign (10, 0, 0), which is about (-0.707, 0, -0.707) at length 1.
    ExpectVec(sign->transform().forward(), Vec3::Normalized(Vector3(-10, 0, -10)));
}

// The base's World is built before these members, so their initialisers can already create objects
// in it. The starting scene meets the conditions for being seen: the camera is 3 from the board,
// under the limit of 5, and looks straight at its front.
struct EnableWhenSeenTest : SceneUtilityTest {
    Camera* cam = MakeCamera(Vector3(0, 0, -3), Vec3::forward);
    GameObject* hint = GameObject::Create("Hint");
    Utils::EnableWhenSeen* seen = nullptr;

    // A board at the origin whose front faces the camera (its forward points at -Z).
    EnableWhenSeenTest() {
        hint->SetActive(false);
        BuildScope scope;
        GameObject* board = GameObject::Create("Board");
        board->transform().SetForward(Vec3::back);
        seen = board->AddComponent<Utils::EnableWhenSeen>();
        seen->showIndicatorAngle = 40.f;
        seen->showDistance = 5.f;
        seen->objectsToEnable = {hint};
    }
};

TEST_F(EnableWhenSeenTest, WithNoDelayTheObjectsAppearInTheNextFrameWhenTimeHasMoved) {
    Step();  // first frame seen: the timer is set to now and must be passed strictly
    EXPECT_FALSE(hint->activeSelf());
    Time::timeScale = 0.f;
    world.StepFrames(3);  // game time stands still
    EXPECT_FALSE(hint->activeSelf());
    Time::timeScale = 1.f;
    Step();
    EXPECT_TRUE(hint->activeSelf());
}

TEST_F(EnableWhenSeenTest, DelaysRunOnTheirOwnTimersAndRestartWhenSightChanges) {
    seen->timeToEnable = 0.5f;
    seen->timeToDisable = 0.25f;
    // 0.4 is short of the 0.5 delay; the next 0.2 makes 0.6 and passes it.
    world.StepSeconds(0.4f);
    EXPECT_FALSE(hint->activeSelf());
    world.StepSeconds(0.2f);
    EXPECT_TRUE(hint->activeSelf());

    cam->transform().SetPosition(Vector3(0, 0, -6));  // too far
    world.StepSeconds(0.2f);
    EXPECT_TRUE(hint->activeSelf());
    cam->transform().SetPosition(Vector3(0, 0, -3));  // seen again before the delay ran out
    // By the end of this step 0.4 has gone by since sight was lost, more than the delay of 0.25,
    // so a timer left running would have hidden the hint.
    world.StepSeconds(0.2f);
    EXPECT_TRUE(hint->activeSelf());
    cam->transform().SetPosition(Vector3(0, 0, -6));
    world.StepSeconds(0.3f);
    EXPECT_FALSE(hint->activeSelf());
}

TEST_F(EnableWhenSeenTest, OnlyALookAtTheFrontWithinTheAngleCounts) {
    struct Case {
        const char* name;
        Vector3 position, forward;
        bool shown;
    };
    // The limit is 40 degrees. The sideways forwards are sine and cosine pairs: 0.5 and 0.866 for
    // 30 degrees, 0.766 and 0.643 for 50. The downward look is 45 degrees off in full, but its
    // horizontal part points straight at the board, so it passes. The last position is 5.5 away
    // against a limit of 5.
    const Case cases[] = {
        {"straight at the front", {0, 0, -3}, {0, 0, 1}, true},
        {"30 degrees off", {0, 0, -3}, {0.5f, 0, 0.866f}, true},
        {"50 degrees off", {0, 0, -3}, {0.766f, 0, 0.643f}, false},
        {"looking down at it", {0, 2, -2}, {0, -0.7f, 0.7f}, true},  // only the horizontal part counts
        {"from behind", {0, 0, 3}, {0, 0, -1}, false},
        {"beyond the distance", {0, 0, -5.5f}, {0, 0, 1}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting from the opposite state makes the component do the change in each case, even
        // when two cases in a row expect the same.
        hint->SetActive(!c.shown);
        cam->transform().SetPosition(c.position);
        cam->transform().SetForward(c.forward);
        world.StepFrames(3);
        EXPECT_EQ(hint->activeSelf(), c.shown);
    }
}

TEST(DebugCommandTest, CommandsRunTheirActions) {
    int money = 0;
    Utils::DebugCommand<> reset("reset", "Resets the money", "reset", [&] { money = 0; });
    Utils::DebugCommand<int> add("add_money", "Adds money", "add_money <amount>", [&](int v) { money += v; });
    add.Invoke(25);
    add.Invoke(5);
    EXPECT_EQ(money, 30);
    reset.Invoke();
    EXPECT_EQ(money, 0);
    // Through the base the texts can be read without knowing the argument type.
    const Utils::DebugCommandBase& base = add;
    EXPECT_EQ(base.CommandId(), "add_money");
    EXPECT_EQ(base.CommandDescription(), "Adds money");
    EXPECT_EQ(base.CommandFormat(), "add_money <amount>");
}

// Has no behaviour; the lookups below just count it.
struct Marker : Component {};

TEST_F(SceneUtilityTest, HierarchyLookupsLeaveTheObjectItselfOut) {
    GameObject* root = GameObject::Create("Root");
    GameObject* mid = GameObject::Create("Mid", &root->transform());
    GameObject* leaf = GameObject::Create("Leaf", &mid->transform());
    GameObject* hidden = GameObject::Create("Hidden", &mid->transform());
    for (GameObject* g : {root, mid, leaf, hidden}) g->AddComponent<Marker>();
    hidden->SetActive(false);

    using Utils::GameObjectExtensions;
    // Root holds Mid, and Mid holds Leaf and the inactive Hidden. Below Mid the lookup finds Leaf,
    // and with the flag Hidden too; below Root it finds Mid and Leaf.
    EXPECT_EQ(GameObjectExtensions::GetComponentsInChildrenOnly<Marker>(*mid).size(), 1u);
    EXPECT_EQ(GameObjectExtensions::GetComponentsInChildrenOnly<Marker>(*mid, true).size(), 2u);
    EXPECT_EQ(GameObjectExtensions::GetComponentsInChildrenOnly<Marker>(*root).size(), 2u);
    auto up = Utils::ComponentExtensions::GetComponentsInParentsOnly<Marker>(*leaf->GetComponent<Marker>());
    ASSERT_EQ(up.size(), 2u);
    EXPECT_EQ(&up[0]->gameObject(), mid);  // nearest first
    EXPECT_EQ(&up[1]->gameObject(), root);
    EXPECT_TRUE(GameObjectExtensions::GetComponentsInParentsOnly<Marker>(*root).empty());

    GameObject* plain = GameObject::Create("Plain");
    Mover* m = GameObjectExtensions::GetOrAddComponent<Mover>(*plain);
    // The second call must give back the component just added, not another one.
    EXPECT_EQ(GameObjectExtensions::GetOrAddComponent<Mover>(*plain), m);

    // Counts Mid, Leaf and Hidden: inactive objects are included here without a flag, and Root
    // keeps its own marker.
    EXPECT_EQ(GameObjectExtensions::DestroyComponentsInChildren<Marker>(*root), 3);
    Step();
    EXPECT_NE(root->GetComponent<Marker>(), nullptr);
    EXPECT_EQ(mid->GetComponent<Marker>(), nullptr);
    EXPECT_EQ(hidden->GetComponent<Marker>(), nullptr);
}

}  // namespace
