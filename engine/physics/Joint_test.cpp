#include <gtest/gtest.h>

#include "engine/physics/CharacterJoint.h"
#include "engine/physics/ConfigurableJoint.h"
#include "tests/support/PhysicsTestKit.h"

using namespace engine;
using namespace engine::testkit;

namespace {

// Twist about `axis` and the swing left over, in degrees, of rotation `q`.
void SwingTwist(const Quaternion& q, const Vector3& axis, float& swing, float& twist) {
    Vector3 v(q.x, q.y, q.z);
    Vector3 proj = axis * glm::dot(v, axis);
    Quaternion t = glm::normalize(Quaternion(q.w, proj.x, proj.y, proj.z));
    if (glm::dot(proj, proj) < 1e-12f && std::fabs(q.w) < 1e-6f) t = Quat::identity;
    Quaternion s = q * glm::inverse(t);
    twist = 2.f * std::atan2(glm::dot(Vector3(t.x, t.y, t.z), axis), t.w) * Mathf::Rad2Deg;
    if (twist > 180.f) twist -= 360.f;
    if (twist < -180.f) twist += 360.f;
    swing = 2.f * std::acos(Mathf::Clamp(std::fabs(s.w), 0.f, 1.f)) * Mathf::Rad2Deg;
}

// Turns its body with a constant angular acceleration every fixed step.
struct Push : Component {
    Rigidbody* rb = nullptr;
    Vector3 torque{0.f};
    void FixedUpdate() override { rb->AddTorque(torque, ForceMode::Acceleration); }
};

struct JointTest : testing::Test {
    World world;

    struct Link {
        GameObject* go;
        Rigidbody* rb;
        CharacterJoint* joint;
    };

    // A chain of links 0.5 long along +X, each a child of the one before (as ragdoll bones are).
    std::vector<Link> Chain(int n, const Vector3& start, float swing, float twist) {
        std::vector<Link> links;
        Transform* parent = nullptr;
        for (int i = 0; i < n; ++i) {
            GameObject* go = GameObject::Create("link" + std::to_string(i), parent);
            go->transform().SetPosition(start + Vector3(0.25f + 0.5f * float(i), 0, 0));
            auto* cap = go->AddComponent<CapsuleCollider>();
            cap->SetDirection(0);
            cap->SetRadius(0.1f);
            cap->SetHeight(0.5f);
            auto* rb = go->AddComponent<Rigidbody>();
            rb->SetMass(i == 0 ? 5.f : 1.f);
            CharacterJoint* j = nullptr;
            if (i > 0) {
                j = go->AddComponent<CharacterJoint>();
                j->SetConnectedBody(links.back().rb);
                j->SetAnchor(Vector3(-0.25f, 0, 0));
                j->SetSwing1Limit(swing);
                j->SetSwing2Limit(swing);
                j->SetLowTwistLimit(-twist);
                j->SetHighTwistLimit(twist);
            }
            links.push_back({go, rb, j});
            parent = &go->transform();
        }
        return links;
    }

    struct PushedArm {
        GameObject* anchor;
        GameObject* arm;
        CharacterJoint* joint;
    };

    // A 1 m arm along +X, held at its left end by a character joint to a fixed anchor at the
    // origin and turned with the constant angular acceleration `torque` (no gravity, angular drag 2).
    PushedArm ArmPushedBy(const Vector3& torque) {
        GameObject* anchorGo = Box("anchor", Vector3(0, 0, 0), Vector3(0.2f, 0.2f, 0.2f));
        auto* anchor = anchorGo->AddComponent<Rigidbody>();
        anchor->SetIsKinematic(true);
        GameObject* arm = Box("arm", Vector3(0.6f, 0, 0), Vector3(1, 0.2f, 0.2f));
        auto* rb = arm->AddComponent<Rigidbody>();
        rb->SetUseGravity(false);
        rb->SetAngularDrag(2.f);
        auto* j = arm->AddComponent<CharacterJoint>();
        j->SetConnectedBody(anchor);
        j->SetAnchor(Vector3(-0.5f, 0, 0));
        auto* push = arm->AddComponent<Push>();
        push->rb = rb;
        push->torque = torque;
        return {anchorGo, arm, j};
    }

    // Removes the arm and its anchor before the next case.
    void Remove(const PushedArm& a) {
        Destroy(a.anchor);
        Destroy(a.arm);
        world.Step(0.02f);
    }
};

TEST_F(JointTest, ChainDrapedOverAnEdgeComesToRestWithinItsLimits) {
    Box("table", Vector3(-1.5f, 0.5f, 0), Vector3(3, 1, 3));
    Box("floor", Vector3(0, -0.5f, 0), Vector3(30, 1, 30));
    // Two links on the table, four hanging over its edge at x = 0.
    auto links = Chain(6, Vector3(-1.f, 1.11f, 0), 20.f, 10.f);
    std::vector<Quaternion> rest;
    for (std::size_t i = 1; i < links.size(); ++i)
        rest.push_back(glm::inverse(links[i - 1].go->transform().rotation()) * links[i].go->transform().rotation());
    world.StepSeconds(8.f);
    float maxSwing = 0.f;
    for (std::size_t i = 1; i < links.size(); ++i) {
        Transform& p = links[i - 1].go->transform();
        Transform& c = links[i].go->transform();
        Quaternion rel = glm::inverse(rest[i - 1]) * (glm::inverse(p.rotation()) * c.rotation());
        float swing, twist;
        SwingTwist(rel, Vec3::right, swing, twist);
        EXPECT_LE(swing, 20.f + 3.f) << "joint " << i;
        EXPECT_LE(std::fabs(twist), 10.f + 3.f) << "joint " << i;
        maxSwing = std::max(maxSwing, swing);
        // The joint holds together: the child's start lies on the parent's end.
        Vector3 childStart = c.TransformPoint(Vector3(-0.25f, 0, 0));
        Vector3 parentEnd = p.TransformPoint(Vector3(0.25f, 0, 0));
        EXPECT_LT(glm::length(childStart - parentEnd), 0.03f) << "joint " << i;
        // At rest.
        EXPECT_LT(glm::length(links[i].rb->velocity()), 0.05f) << "link " << i;
    }
    // Gravity bent the overhang as far as the limits allow: the limits were what held it.
    EXPECT_GT(maxSwing, 15.f);
    EXPECT_GT(links.back().go->transform().position().y, 0.1f);  // not hanging straight down to the floor
}

TEST_F(JointTest, FallingChainStaysJoinedAndSettles) {
    Box("floor", Vector3(0, -0.5f, 0), Vector3(30, 1, 30));
    auto links = Chain(4, Vector3(0, 3, 0), 30.f, 15.f);
    links[2].rb->AddForce(Vector3(0, 0, 3), ForceMode::VelocityChange);  // a kick so it lands bent
    world.StepSeconds(6.f);
    for (std::size_t i = 1; i < links.size(); ++i) {
        Vector3 childStart = links[i].go->transform().TransformPoint(Vector3(-0.25f, 0, 0));
        Vector3 parentEnd = links[i - 1].go->transform().TransformPoint(Vector3(0.25f, 0, 0));
        EXPECT_LT(glm::length(childStart - parentEnd), 0.03f) << "joint " << i;
        EXPECT_LT(links[i].go->transform().position().y, 0.3f);
        EXPECT_TRUE(links[i].rb->IsSleeping() || glm::length(links[i].rb->velocity()) < 0.05f) << "link " << i;
    }
}

TEST_F(JointTest, CollisionBetweenJoinedBodiesCanBeSwitched) {
    auto make = [&](const std::string& name, const Vector3& pos) {
        GameObject* go = Box(name, pos, Vector3(1, 1, 1));
        auto* rb = go->AddComponent<Rigidbody>();
        rb->SetUseGravity(false);
        return rb;
    };
    Rigidbody* a = make("a", Vector3(0, 0, 0));
    Rigidbody* b = make("b", Vector3(0.5f, 0, 0));                // half inside a
    auto* j = b->gameObject().AddComponent<ConfigurableJoint>();  // every axis free: only the collision matters
    j->SetConnectedBody(a);
    world.StepSeconds(0.5f);
    EXPECT_NEAR(b->position().x - a->position().x, 0.5f, 1e-3f);  // they pass through each other
    j->SetEnableCollision(true);
    world.StepSeconds(0.5f);
    EXPECT_GT(b->position().x - a->position().x, 0.9f);  // now they push apart
    j->SetEnableCollision(false);
    b->SetPosition(a->position() + Vector3(0.3f, 0, 0));
    b->SetVelocity(Vector3(0.f));
    a->SetVelocity(Vector3(0.f));
    world.StepSeconds(0.5f);
    EXPECT_NEAR(b->position().x - a->position().x, 0.3f, 1e-3f);
}

struct DragPin : Component {
    ConfigurableJoint* joint = nullptr;
    Vector3 point{0.f};
    void Update() override {
        point += Vector3(1.f, 0, 0) * Time::deltaTime;
        joint->SetConnectedAnchor(point);
    }
};

TEST_F(JointTest, BodyPinnedToAMovingPointFollowsIt) {
    GameObject* go = Ball("held", Vector3(0, 2, 0), 0.2f);
    go->AddComponent<Rigidbody>();  // with gravity
    auto* j = go->AddComponent<ConfigurableJoint>();
    for (auto m : {&ConfigurableJoint::SetXMotion, &ConfigurableJoint::SetYMotion, &ConfigurableJoint::SetZMotion})
        (j->*m)(ConfigurableJointMotion::Locked);
    auto* drag = go->AddComponent<DragPin>();
    drag->joint = j;
    drag->point = Vector3(0, 2, 0);
    world.StepSeconds(2.f);
    Vector3 p = go->transform().position();
    EXPECT_NEAR(p.x, drag->point.x, 0.06f);
    EXPECT_NEAR(p.y, 2.f, 0.03f);
    EXPECT_GT(p.x, 1.8f);
    EXPECT_NEAR(j->connectedAnchor().x, drag->point.x, 1e-5f);
}

TEST_F(JointTest, ConfigurableJointLimitsAHingeAngle) {
    GameObject* door = Box("door", Vector3(0.5f, 1, 0), Vector3(1, 2, 0.1f));
    auto* rb = door->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    auto* j = door->AddComponent<ConfigurableJoint>();
    j->SetAnchor(Vector3(-0.5f, 0, 0));
    j->SetAxis(Vector3(0, 1, 0));  // hinge about the vertical edge
    j->SetSecondaryAxis(Vector3(1, 0, 0));
    for (auto m : {&ConfigurableJoint::SetXMotion, &ConfigurableJoint::SetYMotion, &ConfigurableJoint::SetZMotion,
                   &ConfigurableJoint::SetAngularYMotion, &ConfigurableJoint::SetAngularZMotion})
        (j->*m)(ConfigurableJointMotion::Locked);
    j->SetAngularXMotion(ConfigurableJointMotion::Limited);
    j->SetLowAngularXLimit(-30.f);
    j->SetHighAngularXLimit(30.f);
    rb->SetAngularVelocity(Vector3(0, 3, 0));
    world.StepSeconds(2.f);
    float yaw = Vec3::SignedAngle(Vec3::right, door->transform().right(), Vec3::up);
    EXPECT_NEAR(std::fabs(yaw), 30.f, 4.f);
    // The hinge edge stayed where it was.
    EXPECT_LT(glm::length(door->transform().TransformPoint(Vector3(-0.5f, 0, 0)) - Vector3(0, 1, 0)), 0.02f);
}

TEST_F(JointTest, JointToADisabledBodyWaitsAndComesBack) {
    GameObject* anchorGo = Box("anchor", Vector3(0, 3, 0), Vector3(0.2f, 0.2f, 0.2f));
    auto* anchor = anchorGo->AddComponent<Rigidbody>();
    anchor->SetIsKinematic(true);
    GameObject* weight = Ball("weight", Vector3(0, 2, 0), 0.2f);
    weight->AddComponent<Rigidbody>();
    auto* j = weight->AddComponent<CharacterJoint>();
    j->SetConnectedBody(anchor);
    j->SetAnchor(Vector3(0, 1, 0));
    world.StepSeconds(1.f);
    EXPECT_NEAR(weight->transform().position().y, 2.f, 0.05f);  // hangs
    anchor->SetEnabled(false);
    world.StepSeconds(0.3f);
    EXPECT_LT(weight->transform().position().y, 1.8f);  // falls freely
    anchor->SetEnabled(true);
    world.StepSeconds(2.f);
    EXPECT_LT(glm::length(weight->transform().TransformPoint(Vector3(0, 1, 0)) - Vector3(0, 3, 0)), 0.05f);
    Destroy(anchorGo);
    world.StepSeconds(0.3f);  // no fault when the connected body goes, and no pull towards the world
    EXPECT_EQ(j->connectedBody(), nullptr);
    EXPECT_LT(weight->transform().position().y, 1.7f);
}

}  // namespace

namespace {
TEST_F(JointTest, TwistRangeNeedNotBeSymmetric) {
    struct Case {
        float spin;      // turning effort about the twist axis (rad/s²)
        float expected;  // where the twist stops, degrees
    };
    for (Case c : {Case{6.f, 60.f}, Case{-6.f, -15.f}}) {
        PushedArm a = ArmPushedBy(Vector3(c.spin, 0, 0));  // pressed against one end of the range
        a.joint->SetLowTwistLimit(-15.f);
        a.joint->SetHighTwistLimit(60.f);
        a.joint->SetSwing1Limit(5.f);
        a.joint->SetSwing2Limit(5.f);
        world.StepSeconds(2.f);
        float swing, twist;
        SwingTwist(a.arm->transform().rotation(), Vec3::right, swing, twist);
        EXPECT_NEAR(twist, c.expected, 4.f) << c.spin;
        Remove(a);
    }
}
}  // namespace

namespace {
TEST_F(JointTest, SwingLimitsBelongToTheirAxes) {
    struct Case {
        Vector3 torque;
        float expected;  // swing where it stops, degrees
    };
    // swing 1 (about the swing axis, Y) allows 10 degrees, swing 2 (about Z) allows 45.
    for (Case c : {Case{Vector3(0, 8, 0), 10.f}, Case{Vector3(0, 0, 8), 45.f}}) {
        PushedArm a = ArmPushedBy(c.torque);
        a.joint->SetSwing1Limit(10.f);
        a.joint->SetSwing2Limit(45.f);
        world.StepSeconds(2.f);
        float swing, twist;
        SwingTwist(a.arm->transform().rotation(), Vec3::right, swing, twist);
        EXPECT_NEAR(swing, c.expected, 4.f) << c.expected;
        Remove(a);
    }
}
}  // namespace
