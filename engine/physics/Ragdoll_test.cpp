// A character with an animated body and a ragdoll, riding a moving bus: the switches between the
// two bodies, as the passengers and inspectors make them, seen through the bus trigger.

#include <gtest/gtest.h>

#include "engine/physics/CharacterJoint.h"
#include "tests/support/PhysicsTestKit.h"

using namespace engine;
using namespace engine::testkit;

namespace {

// The recorders keep the address of `log`. It is declared before `world`, so it is destroyed after
// it and outlives them while the world is torn down.
struct RagdollTest : testing::Test {
    std::vector<std::string> log;
    World world;
    GameObject* bus = nullptr;
    GameObject* character = nullptr;
    Rigidbody* mainBody = nullptr;
    Collider* mainCollider = nullptr;
    // `bones` and `boneColliders` share the order hips, spine, head, legL, legR. The hips have no
    // joint, so joints[i] belongs to bones[i + 1].
    std::vector<Rigidbody*> bones;
    std::vector<Collider*> boneColliders;
    std::vector<CharacterJoint*> joints;

    void SetUp() override {
        BuildScope scope;
        bus = GameObject::Create("bus");
        bus->AddComponent<Rigidbody>()->SetIsKinematic(true);
        Box("busFloor", Vector3(0, -0.25f, 0), Vector3(4, 0.5f, 12), &bus->transform());
        GameObject* inside = Box("inside", Vector3(0, 1.5f, 0), Vector3(4, 3, 12), &bus->transform());
        inside->GetComponent<BoxCollider>()->SetIsTrigger(true);
        inside->AddComponent<Recorder>()->log = &log;

        character = GameObject::Create("character", &bus->transform());
        character->transform().SetLocalPosition(Vector3(0, 0.05f, 0));
        mainBody = character->AddComponent<Rigidbody>();
        mainBody->SetConstraints(RigidbodyConstraints::FreezeRotation);
        auto* cap = character->AddComponent<CapsuleCollider>();
        // Half the height of 1.8 puts the capsule's lower end at the character's own origin, which
        // starts 0.05 above the floor's top at y = 0.
        cap->SetCenter(Vector3(0, 0.9f, 0));
        cap->SetRadius(0.3f);
        cap->SetHeight(1.8f);
        mainCollider = cap;
        // Hips, spine, head stacked; two legs hanging from the hips.
        struct BoneDef {
            const char* name;
            int parent;
            Vector3 pos;
            Vector3 size;
        };
        // A parent index must refer to an earlier row, because `made` and `bones` are read while
        // the loop is still filling them.
        const BoneDef defs[] = {{"hips", -1, {0, 1.0f, 0}, {0.35f, 0.25f, 0.2f}},
                                {"spine", 0, {0, 1.35f, 0}, {0.35f, 0.4f, 0.2f}},
                                {"head", 1, {0, 1.75f, 0}, {0.2f, 0.25f, 0.2f}},
                                {"legL", 0, {-0.1f, 0.5f, 0}, {0.12f, 0.7f, 0.12f}},
                                {"legR", 0, {0.1f, 0.5f, 0}, {0.12f, 0.7f, 0.12f}}};
        std::vector<GameObject*> made;
        for (const BoneDef& d : defs) {
            Transform* parent = d.parent < 0 ? &character->transform() : &made[std::size_t(d.parent)]->transform();
            GameObject* b = GameObject::Create(d.name, parent);
            // This sets a world position, so the heights in the table count from the world origin
            // and not from the parent bone.
            b->transform().SetPosition(d.pos);
            b->SetLayer(24);
            auto* box = b->AddComponent<BoxCollider>();
            box->SetSize(d.size);
            // The bones start in the state that Switch(false) restores: collider off, kinematic,
            // no gravity and no collision detection.
            box->SetEnabled(false);
            auto* rb = b->AddComponent<Rigidbody>();
            rb->SetIsKinematic(true);
            rb->SetUseGravity(false);
            rb->SetDetectCollisions(false);
            b->AddComponent<Recorder>()->log = &log;
            if (d.parent >= 0) {
                auto* j = b->AddComponent<CharacterJoint>();
                j->SetConnectedBody(bones[std::size_t(d.parent)]);
                // The names starting with 'l' are the legs, held at their top, half of 0.7 above
                // their centre. Spine and head are held at their bottom, 0.2 and 0.125 below.
                j->SetAnchor(Vector3(0, d.name[0] == 'l' ? 0.35f : -d.size.y / 2, 0));
                j->SetSwing1Limit(30.f);
                j->SetSwing2Limit(30.f);
                joints.push_back(j);
            }
            made.push_back(b);
            bones.push_back(rb);
            boneColliders.push_back(box);
        }
        character->AddComponent<Recorder>()->log = &log;
    }

    // As the ragdoll controller switches: to the ragdoll, or back to the animated body.
    void Switch(bool toRagdoll) {
        // Turning the colliders off ends their trigger pairs during this call, with the cause
        // ColliderDisabled. The tests read those exits from the log before any further step.
        mainCollider->SetEnabled(!toRagdoll);
        mainBody->SetDetectCollisions(!toRagdoll);
        mainBody->SetUseGravity(!toRagdoll);
        mainBody->SetIsKinematic(toRagdoll);
        for (CharacterJoint* j : joints) j->SetEnableCollision(toRagdoll);
        for (Collider* c : boneColliders) c->SetEnabled(toRagdoll);
        for (Rigidbody* rb : bones) {
            rb->SetIsKinematic(!toRagdoll);
            rb->SetDetectCollisions(toRagdoll);
            rb->SetUseGravity(toRagdoll);
            rb->SetVelocity(Vector3(0.f));
        }
    }

    // Moves the bus through its transform before each step, as a vehicle script would. A dz of 0.1
    // at 60 steps a second is 6 units per second.
    void Drive(int frames, float dz) {
        for (int i = 0; i < frames; ++i) {
            bus->transform().Translate(Vector3(0, 0, dz), false);
            world.Step(1 / 60.f);
        }
    }

    // One real leave counts twice here, since the recorders on both sides of the pair write a
    // line.
    int ExitsSeparated() const {
        int n = 0;
        for (const auto& l : log)
            n += l.find("TriggerExit") != std::string::npos && l.find("Separated") != std::string::npos;
        return n;
    }
};

TEST_F(RagdollTest, SwitchingBodiesAboardIsNeverALeaveAndTheRagdollRidesAlong) {
    Drive(60, 0.1f);
    EXPECT_EQ(Count(log, "inside TriggerEnter character"), 1);
    EXPECT_EQ(Count(log, "inside TriggerEnter hips"), 0);  // bones are off while animated
    log.clear();

    // A hit: the ragdoll takes over.
    Switch(true);
    // The cause is what tells a change of body from walking out: the capsule vanished inside the
    // bus, it did not move away from it.
    EXPECT_EQ(Count(log, "character TriggerExit inside ColliderDisabled"), 1);
    bones[1]->AddForce(Vector3(0, 0, 3), ForceMode::Impulse);  // knocked backwards
    Drive(180, 0.1f);
    for (const char* b : {"hips", "spine", "head", "legL", "legR"})
        EXPECT_EQ(Count(log, std::string(b) + " TriggerEnter inside"), 1) << b;
    EXPECT_EQ(ExitsSeparated(), 0);
    // The fallen body lies on the bus floor, inside the bus, however far the bus went.
    for (Rigidbody* rb : bones) {
        // The bus has travelled 24 units by now, so positions mean something only in its own
        // space. There the floor's top is y = 0 and the ends are at z = -6 and 6.
        Vector3 local = bus->transform().InverseTransformPoint(rb->transform().position());
        EXPECT_GT(local.y, -0.05f) << rb->gameObject().name();
        EXPECT_LT(local.y, 1.0f) << rb->gameObject().name();
        EXPECT_LT(std::fabs(local.z), 6.f) << rb->gameObject().name();
    }
    log.clear();

    // Standing up: back to the animated body.
    Switch(false);
    for (const char* b : {"hips", "spine", "head", "legL", "legR"})
        EXPECT_EQ(Count(log, std::string(b) + " TriggerExit inside ColliderDisabled"), 1) << b;
    Drive(30, 0.1f);
    EXPECT_EQ(Count(log, "character TriggerEnter inside"), 1);
    EXPECT_EQ(ExitsSeparated(), 0);
    EXPECT_FALSE(mainBody->isKinematic());
    for (Rigidbody* rb : bones) EXPECT_TRUE(rb->isKinematic());

    // Walking out through the door is a real leave, once.
    log.clear();
    // Detached first, so that the bus transform no longer carries the character. Then x = 10 lies
    // well outside the trigger, whose half width is 2.
    character->transform().SetParent(nullptr, true);
    character->transform().SetPosition(Vector3(10, 0.05f, bus->transform().position().z));
    world.StepFrames(3);
    EXPECT_EQ(Count(log, "character TriggerExit inside Separated"), 1);
    EXPECT_EQ(Count(log, "inside TriggerExit character Separated"), 1);
    // Both lines come from the character's single pair with the trigger; the bones are switched
    // off and must add none.
    EXPECT_EQ(ExitsSeparated(), 2);
}

TEST_F(RagdollTest, PushSpreadOverTheBonesGivesEachItsShare) {
    Switch(true);
    world.Step(0.02f);
    const Vector3 push(0, 0, 25);
    // The push of 25 over five bones is 5 each. The velocities are read with no step in between,
    // so an impulse has to take effect at the call.
    for (Rigidbody* rb : bones) rb->AddForce(push / float(bones.size()), ForceMode::Impulse);
    // Every bone got its share at once (mass 1 each).
    for (Rigidbody* rb : bones) EXPECT_NEAR(rb->velocity().z, 5.f, 1e-3f) << rb->gameObject().name();
    world.StepSeconds(0.5f);
    // They went off together: the joints held the body in one piece.
    for (std::size_t i = 1; i < bones.size(); ++i)
        EXPECT_LT(glm::length(bones[i]->transform().position() - bones[0]->transform().position()), 1.f)
            << bones[i]->gameObject().name();
    // Free flight at 5 units per second would cover 2.5 in this half second; the low bound leaves
    // room for friction and the pull of the joints.
    EXPECT_GT(bones[0]->transform().position().z, 0.5f);
}

TEST_F(RagdollTest, DraggedBoneMovedEachStepDragsTheRest) {
    Switch(true);
    world.StepSeconds(1.f);
    Rigidbody* head = bones[2];
    // As a kinematic body the head follows its target whatever hangs on it, so the joints have to
    // move the other bones instead.
    head->SetIsKinematic(true);
    head->SetUseGravity(false);
    // The target is accumulated in its own field rather than read back from the body, so an error
    // in one step's position does not carry into the next.
    struct Drag : Component {
        Rigidbody* rb = nullptr;
        Vector3 target{0.f};
        void FixedUpdate() override {
            target += Vector3(0, 0.03f, 0.02f);
            rb->MovePosition(target);
        }
    };
    auto* drag = head->gameObject().AddComponent<Drag>();
    drag->rb = head;
    // Starting from the head's present place avoids a jump on the first step; the default target
    // is the world origin.
    drag->target = head->transform().position();
    world.StepSeconds(1.f);
    // The tolerance is far below the 0.03 rise of one step, so the head must have reached the
    // latest target, not the one before it.
    EXPECT_NEAR(head->transform().position().y, drag->target.y, 1e-3f);
    // The spine followed through its joint.
    Vector3 spineTop = bones[1]->transform().TransformPoint(Vector3(0, 0.2f, 0));
    Vector3 headBottom = head->transform().TransformPoint(Vector3(0, -0.125f, 0));
    EXPECT_LT(glm::length(spineTop - headBottom), 0.1f);
    // The bones had a full second to fall before the drag began, so a spine above y = 1 shows that
    // the head pulled it up.
    EXPECT_GT(bones[1]->transform().position().y, 1.f);
}

}  // namespace
