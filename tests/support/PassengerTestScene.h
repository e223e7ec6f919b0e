/*
 * Builds a two-part stage in which path finding and physics are kept apart: the shadow bus alone
 * gets a navigation mesh, while the moving bus has only colliders and a body. BusScene::Build must
 * run first, since AddSeat and MakePassenger attach to the bus, crowd, socket and shadow agent
 * prefab it sets up. Each passenger shares the scene's one socket, through which it reaches the
 * fake crowd. MakePassenger returns bare pointers to the parts it wired, and Board then steps the
 * world and puts the passenger on the moving bus.
 */
#pragma once
// A small bus for the passenger tests: a shadow bus with a navigation floor at the origin, a
// moving bus far from it (kinematic body, floor, inside trigger, seats), a crowd-service stand-in
// and passengers built from plain engine parts (main capsule, five jointed box bones).

#include <memory>
#include <vector>

#include "engine/anim/AnimationEventReceiver.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Prefab.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Rigidbody.h"
#include "game/bus/Seat.h"
#include "game/frame/RandomNavMeshPoint.h"
#include "game/frame/ShadowAgentTieToObject.h"
#include "game/passengers/Passenger.h"
#include "game/passengers/PassengerAI.h"
#include "game/passengers/PassengerAnimations.h"
#include "game/passengers/PassengerRagdollController.h"
#include "game/passengers/RagdollBone.h"
#include "tests/support/FakePassengersManager.h"
#include "tests/support/NavTestScene.h"

namespace Passengers::testscene {

// Layer indices, turned into masks with LayerMask::Layer where a component asks for one. On the
// moving bus only the inside trigger is on the bus layer; its floor is on the ground layer, which
// the ground and obstacle masks look for.
inline constexpr int kBusLayer = 10;
inline constexpr int kPassengerLayer = 11;
inline constexpr int kGroundLayer = 12;
inline constexpr int kBonesLayer = 24;
inline constexpr int kBusFloorArea = 3;

/// The crowd service as the passenger sees it: seats, removals and the regular state.
struct FakeCrowd : testing_support::FakePassengersManager {
    // Passengers in order of removal. Their objects have been handed to Destroy, so use the
    // pointers for counting and identity, not for access.
    std::vector<Passenger*> removed;
    int regularStates = 0;
    void RemovePassenger(Passenger* p, bool) override {
        removed.push_back(p);
        engine::Destroy(&p->gameObject());
    }
    void ActivateRegularState(bool) override { ++regularStates; }
};

/// Moves its object along x after all other per-frame work, as the route driver moves the bus.
struct Drive : engine::Component {
    // Distance per second along world x: at 3, a frame of 1/60 s moves the object 0.05. Build adds
    // no Drive, so the bus stands still until a test adds one and sets this.
    float speed = 0.f;
    void LateUpdate() override {
        transform().SetPosition(transform().position() + engine::Vector3(speed * engine::Time::deltaTime, 0, 0));
    }
};

// The three vectors run in parallel in the order of the bone table in MakePassenger: 0 hips, 1
// spine, 2 head, 3 left leg, 4 right leg. Nothing here owns the objects.
struct PassengerParts {
    Passenger* passenger = nullptr;
    PassengerAI* ai = nullptr;
    PassengerAnimations* anims = nullptr;
    PassengerRagdollController* ragdoll = nullptr;
    engine::Rigidbody* mainBody = nullptr;
    engine::Collider* mainCollider = nullptr;
    std::vector<engine::Rigidbody*> bones;
    std::vector<engine::Collider*> boneColliders;
    std::vector<RagdollBone*> ragdollBones;
};

class BusScene {
public:
    // The length runs along the bus's local x and the width along z, for both buses and in
    // InsideBus.
    static constexpr float kBusLength = 10.f;
    static constexpr float kBusWidth = 2.5f;

    engine::GameObject* bus = nullptr;
    engine::NavMeshSurface* shadowBus = nullptr;
    FakeCrowd* crowd = nullptr;
    // Exists from construction, but its Instance is set only at the end of Build.
    std::shared_ptr<PassengersManagerSocket> socket = std::make_shared<PassengersManagerSocket>();
    engine::Prefab shadowAgentPrefab;

    /// Builds both buses; the moving one stands at `busAt`.
    void Build(const engine::Vector3& busAt) {
        using namespace engine;
        {
            // This scope closes before BuildNavMesh, so the surface and its floor are finished
            // when the mesh is built from them. A second scope covers the rest.
            BuildScope scope;
            shadowBus = navtest::Surface("ShadowBus", 0.25f, kBusFloorArea, 0.08f);
            navtest::Floor(shadowBus, Vector3(0.f), kBusLength, kBusWidth);
        }
        shadowBus->BuildNavMesh();
        BuildScope scope;
        GameObject::Create("RandomPoints")->AddComponent<Frame::RandomNavMeshPoint>();
        shadowAgentPrefab = Prefab{"ShadowAgent", [] {
                                       GameObject* go = GameObject::Create("ShadowAgent");
                                       go->AddComponent<NavMeshAgent>()->SetAcceleration(12.f);
                                       return go;
                                   }};
        bus = GameObject::Create("Bus");
        bus->transform().SetPosition(busAt);
        bus->AddComponent<Rigidbody>()->SetIsKinematic(true);
        GameObject* floor = GameObject::Create("BusFloor", &bus->transform());
        floor->SetLayer(kGroundLayer);
        // Half of the 0.5 thickness down, so the top of the floor lies at bus-local y = 0, the
        // same height as the top of the shadow floor. A point therefore has the same height above
        // either floor.
        floor->transform().SetLocalPosition(Vector3(0, -0.25f, 0));
        floor->AddComponent<BoxCollider>()->SetSize(Vector3(kBusLength, 0.5f, kBusWidth));
        GameObject* inside = GameObject::Create("Inside", &bus->transform());
        inside->SetLayer(kBusLayer);
        // Centred at 1.5 with a height of 3, the trigger reaches from the floor top at 0 up to 3,
        // the upper limit InsideBus uses.
        inside->transform().SetLocalPosition(Vector3(0, 1.5f, 0));
        auto* trigger = inside->AddComponent<BoxCollider>();
        trigger->SetSize(Vector3(kBusLength, 3.f, kBusWidth));
        trigger->SetIsTrigger(true);
        crowd = GameObject::Create("Crowd")->AddComponent<FakeCrowd>();
        socket->Instance = static_cast<IPassengersManager*>(crowd);
    }

    /// A seat at bus-local x, walking point beside it, sitting point on it.
    Bus::Seats::Seat* AddSeat(float x) {
        using namespace engine;
        // Both points are children of the seat, so their offsets add to its own: the walking point
        // ends at bus-local z = -0.8 + 0.4 = -0.4, towards the middle, and the sitting point 0.1
        // above the floor.
        BuildScope scope;
        GameObject* go = GameObject::Create("Seat", &bus->transform());
        go->transform().SetLocalPosition(Vector3(x, 0, -0.8f));
        auto* seat = go->AddComponent<Bus::Seats::Seat>();
        GameObject* goTo = GameObject::Create("GoTo", &go->transform());
        goTo->transform().SetLocalPosition(Vector3(0, 0, 0.4f));
        GameObject* sit = GameObject::Create("SitDown", &go->transform());
        sit->transform().SetLocalPosition(Vector3(0, 0.1f, 0));
        seat->goToLocation = &goTo->transform();
        seat->sitDownLocation = &sit->transform();
        crowd->seats.push_back(seat);
        return seat;
    }

    /// A passenger standing at world `at`, its parts wired as a template would.
    PassengerParts MakePassenger(const engine::Vector3& at, PayingMethods method = PayingMethods::Wait,
                                 DesireToSit wish = DesireToSit::Stand) {
        using namespace engine;
        // The given position is where the feet are: the capsule is centred 0.9 up with a height of
        // 1.8, so its lowest point is at 0. Build must have run, as the prefab, socket and shadow
        // bus are used below.
        PassengerParts parts;
        BuildScope scope;
        GameObject* root = GameObject::Create("Passenger");
        root->SetLayer(kPassengerLayer);
        root->transform().SetPosition(at);
        parts.mainBody = root->AddComponent<Rigidbody>();
        parts.mainBody->SetMass(60.f);
        parts.mainBody->SetConstraints(RigidbodyConstraints::FreezeRotation);
        auto* cap = root->AddComponent<CapsuleCollider>();
        cap->SetCenter(Vector3(0, 0.9f, 0));
        cap->SetRadius(0.3f);
        cap->SetHeight(1.8f);
        parts.mainCollider = cap;

        // The parent is an index into the same table, or -1 for the root. A parent must stand
        // before its children, because its object and body are looked up among those already made.
        // Positions are offsets from the passenger's feet, not from the parent bone.
        struct BoneDef {
            const char* name;
            int parent;
            Vector3 pos;
            Vector3 size;
        };
        const BoneDef defs[] = {{"Hips", -1, {0, 1.0f, 0}, {0.35f, 0.25f, 0.2f}},
                                {"Spine", 0, {0, 1.35f, 0}, {0.35f, 0.4f, 0.2f}},
                                {"Head", 1, {0, 1.75f, 0}, {0.2f, 0.25f, 0.2f}},
                                {"LegL", 0, {-0.1f, 0.5f, 0}, {0.12f, 0.7f, 0.12f}},
                                {"LegR", 0, {0.1f, 0.5f, 0}, {0.12f, 0.7f, 0.12f}}};
        std::vector<GameObject*> made;
        for (const BoneDef& d : defs) {
            Transform* parent = d.parent < 0 ? &root->transform() : &made[std::size_t(d.parent)]->transform();
            GameObject* b = GameObject::Create(d.name, parent);
            b->transform().SetPosition(at + d.pos);
            b->SetLayer(kBonesLayer);
            // Authored as the animated body has it: bones kinematic and out of the simulation.
            auto* box = b->AddComponent<BoxCollider>();
            box->SetSize(d.size);
            box->SetEnabled(false);
            auto* rb = b->AddComponent<Rigidbody>();
            rb->SetMass(2.f);
            rb->SetIsKinematic(true);
            rb->SetUseGravity(false);
            rb->SetDetectCollisions(false);
            auto* bone = b->AddComponent<RagdollBone>();
            bone->busMask = LayerMask::Layer(kBusLayer);
            if (d.parent >= 0) {
                auto* j = b->AddComponent<CharacterJoint>();
                j->SetConnectedBody(parts.bones[std::size_t(d.parent)]);
                // Puts the joint at the end nearest the parent. A leg hangs from its top, 0.35
                // being half of its 0.7 height, so it turns at 0.5 + 0.35 = 0.85; the others turn
                // at their bottom, the spine at 1.35 - 0.2 = 1.15. The choice goes by the first
                // letter, so a new bone whose name starts with L gets the leg anchor.
                j->SetAnchor(Vector3(0, d.name[0] == 'L' ? 0.35f : -d.size.y / 2, 0));
                j->SetSwing1Limit(30.f);
                j->SetSwing2Limit(30.f);
            }
            made.push_back(b);
            parts.bones.push_back(rb);
            parts.boneColliders.push_back(box);
            parts.ragdollBones.push_back(bone);
        }

        auto* animator = root->AddComponent<Animator>();
        // Loaded through the assets root, so a test that uses passengers needs a root that holds
        // this controller.
        animator->SetController(Assets::Load<AnimatorController>("animators/passenger"));
        auto* tie = root->AddComponent<Frame::ShadowAgentTieToObject>();
        tie->shadowAgentPrefab = shadowAgentPrefab;

        auto* ragdoll = root->AddComponent<PassengerRagdollController>();
        auto* ai = root->AddComponent<PassengerAI>();
        auto* anims = root->AddComponent<PassengerAnimations>();
        auto* passenger = root->AddComponent<Passenger>();

        // Wiring waits until all the components exist, because they refer to each other in
        // circles: the ragdoll needs the AI and the passenger, and both of those need the ragdoll.
        ragdoll->animator = animator;
        // Entry 0 must remain the hips, the one bone without a joint to another.
        ragdoll->ragdollRoot = &made[0]->transform();
        ragdoll->mainRigidbody = parts.mainBody;
        ragdoll->mainCollider = cap;
        ragdoll->regularController = passenger;
        ragdoll->aiController = ai;
        ragdoll->timeToTransitionBones = 0.3f;
        ragdoll->obstaclesMask = LayerMask::Layer(kGroundLayer);

        ai->regularController = passenger;
        ai->animationsController = anims;
        ai->shadowAgentTieToObject = tie;
        ai->ragdollController = ragdoll;
        ai->passengersManagerSocket = socket;
        ai->SetShadowBus(&shadowBus->gameObject());
        ai->shadowAgentSpeed = 1.5f;
        ai->shadowAgentRadius = 0.3f;
        ai->shadowAgentStoppingDistance = 0.2f;
        ai->toSeatStoppingDistance = 0.3f;
        // Must be the area the shadow surface was given in Build.
        ai->busFloorAreaType = kBusFloorArea;
        ai->distToGroundToStandInitial = 0.5f;
        ai->distToGroundIncrement = 0.2f;
        ai->groundMask = LayerMask::Layer(kGroundLayer);
        ai->mayGetHitCooldown = 0.5f;
        ai->transitionToSittingTime = 0.3f;
        ai->SetPayingMethod(method);
        ai->SetDesireToSit(wish);

        anims->animator = animator;
        anims->aiController = ai;
        anims->regularController = passenger;

        // The same socket the AI got above, so both reach the same crowd.
        passenger->passengersManagerSocket = socket;
        passenger->busMask = LayerMask::Layer(kBusLayer);
        passenger->passengersMask = LayerMask::Layer(kPassengerLayer);
        passenger->destroyDelay = 0.2f;
        passenger->aiController = ai;
        passenger->animationsController = anims;
        passenger->ragdollController = ragdoll;
        passenger->rb = parts.mainBody;
        passenger->standInteractionDistance = 1.2f;
        passenger->sitInteractionDistance = 0.9f;

        parts.passenger = passenger;
        parts.ai = ai;
        parts.anims = anims;
        parts.ragdoll = ragdoll;
        return parts;
    }

    /// Lets the passenger start beside the bus, then walks it in at bus-local `local`.
    void Board(engine::World& world, PassengerParts& p, const engine::Vector3& local = engine::Vector3(0, 0.02f, 0)) {
        // The bus-local point is converted only after these two frames, so a bus that moved
        // meanwhile is still met where it now stands. The position is then set directly, without a
        // path, and two more frames let the passenger react. The default height of 0.02 starts the
        // feet just above the floor top. For a start outside the bus, create the passenger away
        // from it.
        world.StepFrames(2);
        p.passenger->transform().SetPosition(bus->transform().TransformPoint(local));
        world.StepFrames(2);
    }

    /// Bus-local position of an object.
    engine::Vector3 Local(const engine::Transform& t) const { return bus->transform().InverseTransformPoint(t.position()); }
    // Takes a bus-local point, such as Local returns. The limits are 5 either way in x and 1.25 in
    // z, so (0, 0, 1.2) is inside and (0, 0, 1.3) is not; the 0.3 below the floor top leaves room
    // for a body that has sunk in a little.
    bool InsideBus(const engine::Vector3& local) const {
        return std::fabs(local.x) < kBusLength / 2 && std::fabs(local.z) < kBusWidth / 2 && local.y > -0.3f &&
               local.y < 3.f;
    }
};

}  // namespace Passengers::testscene
