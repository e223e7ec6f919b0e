/*
 * Checks the controller by stepping a small world and looking at where the player ends up, which
 * flags it holds and which events were logged. The fixture lays a floor whose top is at y = 0;
 * tests add obstacles, spawn the player and set a wish direction, which a driver component turns
 * into one Move per Update. Spawn has to come before any use of the player, controller or driver
 * pointers, which are null until then.
 */
#include <gtest/gtest.h>

#include "engine/physics/CharacterController.h"
#include "tests/support/PhysicsTestKit.h"

using namespace engine;
using namespace engine::testkit;

namespace {

// Walks like the player: a wish direction at a speed, and gravity of its own.
struct Walker : Component {
    CharacterController* cc = nullptr;
    Vector3 wish{0.f};
    float speed = 2.f;
    float gravity = -20.f;
    float vy = 0.f;
    int hits = 0;
    void Update() override {
        // Clearing the fall speed on the ground and then adding one frame of gravity presses the
        // capsule down slightly each frame: at 1/60 s, 20 / 60 / 60 is about 5.6 mm. Without that
        // downward part a Move on flat ground would not report Below.
        if (cc->isGrounded()) vy = 0.f;
        vy += gravity * Time::deltaTime;
        cc->Move((wish * speed + Vector3(0, vy, 0)) * Time::deltaTime);
    }
};

struct ControllerTest : testing::Test {
    std::vector<std::string> log;
    World world;
    GameObject* player = nullptr;
    CharacterController* cc = nullptr;
    Walker* walker = nullptr;

    void SetUp() override { Box("floor", Vector3(0, -0.5f, 0), Vector3(40, 1, 40))->SetLayer(8); }
    void Spawn(const Vector3& feet) {
        player = GameObject::Create("player");
        player->transform().SetPosition(feet);
        cc = player->AddComponent<CharacterController>();
        cc->SetRadius(0.4f);
        cc->SetHeight(1.8f);
        // Half the height, so the transform sits at the bottom of the capsule and Feet() can read
        // its y directly.
        cc->SetCenter(Vector3(0, 0.9f, 0));
        cc->SetSkinWidth(0.02f);
        walker = player->AddComponent<Walker>();
        walker->cc = cc;
    }
    float Feet() const { return player->transform().position().y; }
};

TEST_F(ControllerTest, FallsAndStandsOnTheFloor) {
    Spawn(Vector3(0, 2, 0));
    // After 0.2 s it has fallen about 0.4 of the 2 units, so it is still in the air; the whole
    // fall takes about 0.45 s.
    world.StepSeconds(0.2f);
    EXPECT_FALSE(cc->isGrounded());
    world.StepSeconds(1.5f);
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_TRUE(Any(cc->collisionFlags(), CollisionFlags::Below));
    EXPECT_NEAR(Feet(), 0.02f, 0.01f);  // the skin is kept between the feet and the floor
    // It stays put: no sinking, no jitter.
    float y = Feet();
    for (int i = 0; i < 60; ++i) {
        world.Step(1 / 60.f);
        ASSERT_TRUE(cc->isGrounded()) << i;
        ASSERT_NEAR(Feet(), y, 1e-3f) << i;
    }
}

TEST_F(ControllerTest, SlidesAlongAWallItWalksInto) {
    Box("wall", Vector3(2, 1, 0), Vector3(1, 2, 40));  // its face at x = 1.5
    Spawn(Vector3(0, 0.05f, 0));
    walker->wish = glm::normalize(Vector3(1, 0, 1));
    // Each axis gets 2 * 0.707 = 1.41 units per second, so x reaches its stop at 1.08 in under 0.8
    // s and the rest is sliding.
    world.StepSeconds(3.f);
    Vector3 p = player->transform().position();
    EXPECT_NEAR(p.x, 1.5f - 0.4f - 0.02f, 0.01f);  // against the wall, never in it
    // It kept sliding along the wall at the speed its along-wall share allows.
    EXPECT_GT(p.z, 2.f * 3.f * std::sqrt(0.5f) * 0.9f);
    EXPECT_TRUE(Any(cc->collisionFlags(), CollisionFlags::Sides));
    EXPECT_TRUE(cc->isGrounded());
}

TEST_F(ControllerTest, StopsInACornerWithoutJitter) {
    Box("wallX", Vector3(2, 1, 0), Vector3(1, 2, 40));
    Box("wallZ", Vector3(0, 1, 2), Vector3(40, 2, 1));
    Spawn(Vector3(0, 0.05f, 0));
    walker->wish = glm::normalize(Vector3(1, 0, 1));
    world.StepSeconds(2.f);
    Vector3 p = player->transform().position();
    world.StepSeconds(0.5f);
    // Both walls already hold it after 2 s, so half a second more of pushing must not shift it.
    EXPECT_LT(glm::length(player->transform().position() - p), 1e-3f);
    EXPECT_LE(p.x, 1.5f - 0.4f);
    EXPECT_LE(p.z, 1.5f - 0.4f);
}

struct StepCase {
    float height;
    bool climbs;
};

class ControllerStepTest : public ControllerTest, public testing::WithParamInterface<StepCase> {};

TEST_P(ControllerStepTest, ClimbsLedgesUpToTheStepOffset) {
    const StepCase c = GetParam();
    // Centred at half its height, so the ledge stands on the floor with its top at c.height.
    Box("ledge", Vector3(7, c.height / 2, 0), Vector3(10, c.height, 4));  // near face at x = 2
    Spawn(Vector3(0, 0.05f, 0));
    cc->SetStepOffset(0.3f);
    walker->wish = Vector3(1, 0, 0);
    // Unblocked, 2.5 s covers about 5 units, well past the ledge's near face and short of its far
    // end at x = 12.
    world.StepSeconds(2.5f);
    Vector3 p = player->transform().position();
    if (c.climbs) {
        EXPECT_GT(p.x, 2.5f);
        EXPECT_NEAR(p.y, c.height + 0.02f, 0.02f);
    } else {
        EXPECT_NEAR(p.x, 2.f - 0.4f - 0.02f, 0.01f);
        EXPECT_NEAR(p.y, 0.02f, 0.02f);
    }
}

INSTANTIATE_TEST_SUITE_P(Ledges, ControllerStepTest,
                         testing::Values(StepCase{0.2f, true}, StepCase{0.28f, true}, StepCase{0.5f, false}));

struct SlopeCase {
    float degrees;
    bool climbs;
};

class ControllerSlopeTest : public ControllerTest, public testing::WithParamInterface<SlopeCase> {};

TEST_P(ControllerSlopeTest, WalksUpSlopesUpToTheLimit) {
    const SlopeCase c = GetParam();
    // A long ramp rising along +X from x = 1.
    GameObject* ramp = Box("ramp", Vector3(0, 0, 0), Vector3(20, 0.2f, 6));
    ramp->transform().SetRotation(Quat::AngleAxis(c.degrees, Vec3::forward));
    float cosA = std::cos(c.degrees * Mathf::Deg2Rad), sinA = std::sin(c.degrees * Mathf::Deg2Rad);
    // Puts the lower edge of the ramp's top face at x = 1, y = 0: the local corner (-10, 0.1),
    // once rotated, cancels everything here but the 1. The ramp thus meets the floor without a
    // lip.
    ramp->transform().SetPosition(Vector3(1 + 10 * cosA + 0.1f * sinA, 10 * sinA - 0.1f * cosA, 0));
    Spawn(Vector3(0, 0.05f, 0));
    cc->SetSlopeLimit(45.f);
    cc->SetStepOffset(0.05f);
    walker->wish = Vector3(1, 0, 0);
    world.StepSeconds(3.f);
    float y = Feet();
    if (c.climbs) EXPECT_GT(y, 1.f);
    else EXPECT_LT(y, 0.3f);
}

INSTANTIATE_TEST_SUITE_P(Slopes, ControllerSlopeTest, testing::Values(SlopeCase{25.f, true}, SlopeCase{60.f, false}));

TEST_F(ControllerTest, ReportsWhatItTouchesAndPassesThroughTriggers) {
    GameObject* zone = Box("zone", Vector3(3, 1, 0), Vector3(1, 2, 4));
    zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
    zone->AddComponent<Recorder>()->log = &log;
    Box("wall", Vector3(6, 1, 0), Vector3(1, 2, 4))->SetLayer(9);
    Spawn(Vector3(0, 0.05f, 0));
    std::vector<int> layers;
    cc->colliderHit.Add([&](const ControllerColliderHit& h) {
        // Records a layer only when it differs from the last one, so repeated floor contacts do
        // not fill the list.
        if (layers.empty() || layers.back() != h.gameObject().layer()) layers.push_back(h.gameObject().layer());
    });
    walker->wish = Vector3(1, 0, 0);
    world.StepSeconds(4.f);
    EXPECT_NEAR(player->transform().position().x, 5.5f - 0.42f, 0.01f);  // the trigger did not stop it
    EXPECT_EQ(Count(log, "zone TriggerEnter player"), 1);
    EXPECT_EQ(Count(log, "zone TriggerExit player Separated"), 1);
    EXPECT_EQ(layers.front(), 8);  // the floor first
    EXPECT_NE(std::find(layers.begin(), layers.end(), 9), layers.end());
}

TEST_F(ControllerTest, IgnoredLayersDoNotBlockIt) {
    Box("glass", Vector3(2, 1, 0), Vector3(1, 2, 4))->SetLayer(10);
    Spawn(Vector3(0, 0.05f, 0));
    player->SetLayer(11);
    Physics::IgnoreLayerCollision(10, 11);
    walker->wish = Vector3(1, 0, 0);
    world.StepSeconds(2.f);
    // The glass spans x from 1.5 to 2.5; had it blocked, the player would have stopped near 1.08.
    EXPECT_GT(player->transform().position().x, 3.f);
}

TEST_F(ControllerTest, DynamicBodiesAreObstaclesAndBumpIntoIt) {
    Spawn(Vector3(0, 0.05f, 0));
    world.StepSeconds(0.5f);
    GameObject* crate = Box("crate", Vector3(3, 1, 0), Vector3(1, 1, 1));
    auto* rb = crate->AddComponent<Rigidbody>();
    rb->SetVelocity(Vector3(-3, 0, 0));
    world.StepSeconds(1.f);
    // The crate ran into the standing controller and stopped short of it.
    EXPECT_GT(crate->transform().position().x, 0.4f + 0.5f - 0.05f);
    // No wish moves the player, and dynamic bodies are left out of its overlap push, so the crate
    // cannot displace it.
    EXPECT_NEAR(player->transform().position().x, 0.f, 1e-3f);
}

// A body yanked deep into the controller (a ragdoll pulled by a force) is the solver's to push
// off; the controller giving way to it would be shoved through the thin wall behind it.
TEST_F(ControllerTest, ABodyDrivenIntoItNeverShovesItThroughAWall) {
    Spawn(Vector3(0, 0.05f, 0));
    // The wall starts at 0.41 and the capsule ends at 0.4. That 0.01 gap equals half the 0.02
    // skin, so the overlap probe barely touches the wall and the player stays at x = 0.
    Box("wall", Vector3(0.43f, 1, 0), Vector3(0.04f, 2, 4));  // its near face just beyond the capsule
    world.StepSeconds(0.3f);
    ASSERT_NEAR(player->transform().position().x, 0.f, 1e-3f);
    // Spans x from -0.95 to 0.05, about 0.45 deep into the capsule, whose left side is at -0.4.
    GameObject* body = Box("body", Vector3(-0.45f, 1, 0), Vector3(1, 1, 1));
    auto* rb = body->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    for (int i = 0; i < 30; ++i) {
        world.Step(1 / 60.f);
        ASSERT_LT(player->transform().position().x, 0.41f) << "through the wall at frame " << i;
    }
}

}  // namespace

namespace {
// The player rides the bus as its child: carried by it, standing on its floor, inside its trigger.
TEST_F(ControllerTest, RidesAMovingBusAndEntersItsTrigger) {
    GameObject* bus = GameObject::Create("bus");
    bus->transform().SetPosition(Vector3(0, 3, 0));
    bus->AddComponent<Rigidbody>()->SetIsKinematic(true);
    // Its top is at y = 3, the height of the bus origin, so a standing player has a local y of
    // about one skin.
    Box("busFloor", Vector3(0, 2.75f, 0), Vector3(4, 0.5f, 12), &bus->transform());
    GameObject* inside = Box("inside", Vector3(0, 4.5f, 0), Vector3(4, 3, 12), &bus->transform());
    inside->GetComponent<BoxCollider>()->SetIsTrigger(true);
    inside->AddComponent<Recorder>()->log = &log;
    Spawn(Vector3(0, 3.05f, 0));
    player->transform().SetParent(&bus->transform(), true);
    // The parent bus has a body, but a controller does not attach to one above it.
    EXPECT_EQ(cc->attachedRigidbody(), nullptr);
    for (int i = 0; i < 120; ++i) {
        // Moving 0.2 per step for 120 steps makes 24 units, twice the length of the trigger, so a
        // player left behind would show up as an exit.
        bus->transform().Translate(Vector3(0, 0, 0.2f), false);
        world.Step(1 / 60.f);
    }
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(player->transform().localPosition().y, 0.02f, 0.02f);
    EXPECT_NEAR(player->transform().localPosition().z, 0.f, 0.01f);
    EXPECT_EQ(Count(log, "inside TriggerEnter player"), 1);
    EXPECT_EQ(Count(log, "inside TriggerExit player Separated"), 0);
}
}  // namespace
