// One simulated frame of a busy bus: 40 agents walking about a bus-sized floor with seats,
// and four ragdolls of ten bones each kept tumbling by kicks. The same scene runs once
// through the engine layer (World::Step with NavMeshAgent, Rigidbody, CharacterJoint) and
// once on Detour's crowd and Bullet called directly, and the layer's overhead is printed as a
// ratio. Halves for navigation alone and physics alone show where the overhead sits.

#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>
#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/geom/Mesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavMeshLink.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Rigidbody.h"

using namespace engine;

namespace {

// Times a frame of one shared scene description played by two classes with the same shape: a
// constructor taking the nav and physics flags, and Frame(). RunFrames builds either scene, lets
// its constructor warm it up, clears the shared work counters and then times Frame() alone. Tuning
// values, boxes, bones and walks come from common constants and tables, so a change there reaches
// both sides. RatioReporter keeps the CPU time of each run by benchmark name, and main divides
// layer by direct once all the runs are over. A separate benchmark times a path query after moving
// links.
constexpr int kAgents = 40;
constexpr int kRagdolls = 4;
constexpr float kFrame = 1.f / 60.f;
// Physics step of the direct scene. Six frames of 1/60 s hold five such steps, so some frames run
// no physics at all.
constexpr float kFixed = 0.02f;
constexpr float kRadius = 0.25f;
constexpr float kSpeed = 1.5f;
constexpr float kAccel = 8.f;
constexpr float kHeight = 1.8f;
// A kick of 6 on a mass of 3 adds 2 units per second of upward speed to each bone.
constexpr float kBoneMass = 3.f;
constexpr float kKick = 6.f;  // upward impulse per bone, every second per ragdoll, staggered
constexpr float kArrive = 0.3f;
// Seconds before a goal is dropped. At kSpeed a walker covers at most 7.5 units in that time while
// goals can lie 11 apart in x, so long walks are cut short as well as blocked ones.
constexpr float kGiveUp = 5.f;

// Work done, so the two runs can be seen to do the same: goals handed out, and the height of
// the first bone of each ragdoll summed over the frames.
long g_goals = 0;
double g_boneHeight = 0.0;

// ---- the shared scene description ------------------------------------------------------

struct BoxDesc {
    // Full extents, not halves, in world space and unrotated. The floor at y -0.1 with height 0.2
    // has its top at 0, the height of the walkers' starts.
    Vector3 center, size;
};
// The bus: a 12 x 2.5 floor inside four walls and a roof, and four seat blocks along one side.
const std::vector<BoxDesc>& BusBoxes() {
    static const std::vector<BoxDesc> boxes = {
        {{0, -0.1f, 0}, {12.f, 0.2f, 2.5f}},
        {{0, 1.25f, 1.35f}, {12.4f, 2.5f, 0.2f}},
        {{0, 1.25f, -1.35f}, {12.4f, 2.5f, 0.2f}},
        {{6.1f, 1.25f, 0}, {0.2f, 2.5f, 2.5f}},
        {{-6.1f, 1.25f, 0}, {0.2f, 2.5f, 2.5f}},
        {{0, 2.6f, 0}, {12.4f, 0.2f, 2.9f}},
        {{-4.f, 0.25f, -0.95f}, {0.8f, 0.5f, 0.6f}},
        {{-1.5f, 0.25f, -0.95f}, {0.8f, 0.5f, 0.6f}}, {{1.f, 0.25f, -0.95f}, {0.8f, 0.5f, 0.6f}},
        {{3.5f, 0.25f, -0.95f}, {0.8f, 0.5f, 0.6f}},
    };
    return boxes;
}

struct BoneDesc {
    const char* name;
    Vector3 offset;  // from the ragdoll's root
    float radius, height;
    int direction;
    // Both scenes look the parent up among the bodies made so far, so a parent must stand before
    // its children in the table.
    int parent;      // index, -1 for the pelvis
    Vector3 anchor;  // joint point in the bone's frame (towards the parent)
};
const std::vector<BoneDesc>& Bones() {
    // Parent numbers are positions in this list: ForearmR names 4, which is UpperArmR. Inserting
    // or reordering a bone means renumbering them, and the pelvis must stay first because its
    // height is the one summed.
    static const std::vector<BoneDesc> bones = {
        {"Pelvis", {0, 1.0f, 0}, 0.12f, 0.35f, 0, -1, {0, 0, 0}},
        {"Spine", {0, 1.35f, 0}, 0.12f, 0.4f, 1, 0, {0, -0.2f, 0}},
        {"UpperArmL", {-0.35f, 1.5f, 0}, 0.06f, 0.3f, 0, 1, {0.15f, 0, 0}},
        {"ForearmL", {-0.65f, 1.5f, 0}, 0.05f, 0.3f, 0, 2, {0.15f, 0, 0}},
        {"UpperArmR", {0.35f, 1.5f, 0}, 0.06f, 0.3f, 0, 1, {-0.15f, 0, 0}},
        {"ForearmR", {0.65f, 1.5f, 0}, 0.05f, 0.3f, 0, 4, {-0.15f, 0, 0}},
        {"ThighL", {-0.1f, 0.6f, 0}, 0.07f, 0.4f, 1, 0, {0, 0.2f, 0}},
        {"ShinL", {-0.1f, 0.2f, 0}, 0.06f, 0.4f, 1, 6, {0, 0.2f, 0}},
        {"ThighR", {0.1f, 0.6f, 0}, 0.07f, 0.4f, 1, 0, {0, 0.2f, 0}},
        {"ShinR", {0.1f, 0.2f, 0}, 0.06f, 0.4f, 1, 8, {0, 0.2f, 0}},
    };
    return bones;
}
// Roots stand at x -4.5, -1.5, 1.5 and 4.5. With y 0.2 the lower end of a shin (offset 0.2, half
// height 0.2) starts 0.2 above the floor, so the ragdolls begin with a short drop.
Vector3 RagdollRoot(int i) { return {-4.5f + 3.f * static_cast<float>(i), 0.2f, 0.5f}; }

// Start points and goals for the walkers, the same in both runs.
struct Plan {
    std::vector<Vector3> starts, goals;
};
const Plan& Walks() {
    static const Plan plan = [] {
        Plan p;
        std::mt19937 rng(7);
        // These ranges keep points clear of the obstacles: seats end at z -0.65 and the wall
        // begins at 1.25, which leaves 0.35 on either side, more than kRadius.
        std::uniform_real_distribution<float> x(-5.5f, 5.5f), z(-0.3f, 0.9f);
        // Starts and goals draw from one generator in turn, so changing kAgents also changes every
        // goal after them.
        for (int i = 0; i < kAgents; ++i) p.starts.push_back({x(rng), 0.f, z(rng)});
        for (int i = 0; i < 256; ++i) p.goals.push_back({x(rng), 0.f, z(rng)});
        return p;
    }();
    return plan;
}

// ---- through the engine layer --------------------------------------------------------------

struct Wanderer final : Component {
    // Update uses this without a check, so it must be set before the first step.
    NavMeshAgent* agent = nullptr;
    int next = 0;
    float since = 0.f;
    void Update() override {
        since += Time::deltaTime;
        const Vector3 goal = agent->destination();
        // A new goal is given on timeout, on arrival, or when there is neither a path nor a
        // pending request. Arrival counts only while a path exists.
        if (since > kGiveUp || (agent->hasPath() && Vec3::Distance(agent->nextPosition(), goal) < kArrive) ||
            (!agent->hasPath() && !agent->pathPending())) {
            const auto& goals = Walks().goals;
            agent->SetDestination(goals[static_cast<std::size_t>(next) % goals.size()]);
            // 7 shares no factor with the 256 goals, so a walker visits all of them before
            // repeating one. Walker 3 starts at 15 and goes on to 22, 29 and so on. Retarget steps
            // the same way.
            next += 7;
            ++g_goals;
            since = 0.f;
        }
    }
};

struct Kicker final : Component {
    std::vector<Rigidbody*> bones;
    float phase = 0.f;
    void Update() override {
        // front() needs a filled list, so the scene hands over the bones before its first step.
        g_boneHeight += bones.front()->transform().position().y;
        phase += Time::deltaTime;
        if (phase < 1.f) return;
        // Subtracting keeps the part of the frame beyond the second, so kicks do not drift later.
        // Zeroing would lose it each time.
        phase -= 1.f;
        for (Rigidbody* b : bones) b->AddForce(Vector3(0, kKick, 0), ForceMode::Impulse);
    }
};

class LayerScene {
public:
    LayerScene(bool nav, bool physics) {
        // GameObject::Create takes no world argument, so the world is made before any object.
        world_ = std::make_unique<World>();
        {
            BuildScope scope;
            GameObject* bus = GameObject::Create("Bus");
            auto* surface = bus->AddComponent<NavMeshSurface>();
            surface->agentRadius = kRadius;
            // Radius and voxel size must match the settings in DirectScene::BuildNav, or the two
            // runs walk on different meshes.
            surface->voxelSize = 0.08f;
            for (const BoxDesc& b : BusBoxes()) {
                GameObject* go = GameObject::Create("Box", &bus->transform());
                go->transform().SetPosition(b.center);
                go->AddComponent<BoxCollider>()->SetSize(b.size);
            }
            if (nav)
                for (int i = 0; i < kAgents; ++i) {
                    GameObject* go = GameObject::Create("Walker");
                    go->transform().SetPosition(Walks().starts[static_cast<std::size_t>(i)]);
                    auto* a = go->AddComponent<NavMeshAgent>();
                    a->SetRadius(kRadius);
                    a->SetSpeed(kSpeed);
                    a->SetAcceleration(kAccel);
                    a->SetHeight(kHeight);
                    auto* w = go->AddComponent<Wanderer>();
                    w->agent = a;
                    w->next = i * 5;
                }
            if (physics)
                for (int r = 0; r < kRagdolls; ++r) {
                    GameObject* root = GameObject::Create("Ragdoll");
                    root->transform().SetPosition(RagdollRoot(r));
                    auto* kicker = root->AddComponent<Kicker>();
                    // The phases start at 0, 0.25, 0.5 and 0.75 s, so the ragdolls are kicked in
                    // turn instead of all in one frame.
                    kicker->phase = 0.25f * static_cast<float>(r);
                    std::vector<Rigidbody*> bodies;
                    for (const BoneDesc& s : Bones()) {
                        // Bones are siblings under the root. Only the joints tie them together,
                        // which lets offsets be given from the root.
                        GameObject* go = GameObject::Create(s.name, &root->transform());
                        go->transform().SetLocalPosition(s.offset);
                        auto* body = go->AddComponent<Rigidbody>();
                        body->SetMass(kBoneMass);
                        auto* c = go->AddComponent<CapsuleCollider>();
                        c->SetRadius(s.radius);
                        c->SetHeight(s.height);
                        c->SetDirection(s.direction);
                        if (s.parent >= 0) {
                            auto* j = go->AddComponent<CharacterJoint>();
                            j->SetConnectedBody(bodies[static_cast<std::size_t>(s.parent)]);
                            j->SetAnchor(s.anchor);
                            // Swing of 45 degrees and twist from -30 to 30 are the same limits as
                            // the pi/4 and pi/6 passed to Bullet in the direct scene.
                            j->SetSwing1Limit(45.f);
                            j->SetSwing2Limit(45.f);
                            j->SetLowTwistLimit(-30.f);
                            j->SetHighTwistLimit(30.f);
                        }
                        bodies.push_back(body);
                    }
                    kicker->bones = bodies;
                }
        }
        // One simulated second lets things settle before timing. It must come after the build
        // block, when the kickers have their bones and the walkers their agents.
        for (int i = 0; i < 60; ++i) world_->Step(kFrame);
    }
    void Frame() { world_->Step(kFrame); }

private:
    std::unique_ptr<World> world_;
};

// ---- on Detour and Bullet directly -------------------------------------------------------------

class DirectScene {
public:
    // A half that is not built leaves its pointer null, and Frame and the destructor test those
    // pointers instead of the flags.
    DirectScene(bool nav, bool physics) {
        if (nav) BuildNav();
        if (physics) BuildPhysics();
        for (int i = 0; i < 60; ++i) Frame();
    }
    ~DirectScene() {
        if (dyn_) {
            // Bullet's world keeps raw pointers, while the joints, bodies and shapes are destroyed
            // before it because they are declared later. They are taken out here first,
            // constraints before the bodies they refer to. Counting down keeps each index valid as
            // the arrays shrink.
            for (int i = dyn_->getNumConstraints() - 1; i >= 0; --i) dyn_->removeConstraint(dyn_->getConstraint(i));
            for (int i = dyn_->getNumCollisionObjects() - 1; i >= 0; --i)
                dyn_->removeCollisionObject(dyn_->getCollisionObjectArray()[i]);
        }
        // The body of the destructor runs before the members go, so the crowd is freed while the
        // navigation mesh it was given still exists.
        if (crowd_) dtFreeCrowd(crowd_);
    }

    void Frame() {
        if (crowd_) {
            for (int i = 0; i < kAgents; ++i) {
                Walker& w = walkers_[static_cast<std::size_t>(i)];
                const dtCrowdAgent* ag = crowd_->getAgent(w.idx);
                w.since += kFrame;
                const bool arrived = dtVdist(ag->npos, w.goal) < kArrive;
                // Counterpart of the test in Wanderer::Update. NONE and FAILED stand for a walker
                // with nothing to follow, and a pending request is neither, so it is left alone.
                if (w.since > kGiveUp || arrived || ag->targetState == DT_CROWDAGENT_TARGET_NONE ||
                    ag->targetState == DT_CROWDAGENT_TARGET_FAILED) {
                    Retarget(w);
                }
            }
            // Goals are handed out before the update so that new requests are taken up in this
            // same frame.
            crowd_->update(kFrame, nullptr);
            for (int i = 0; i < kAgents; ++i) {
                const dtCrowdAgent* ag = crowd_->getAgent(walkers_[static_cast<std::size_t>(i)].idx);
                positions_[static_cast<std::size_t>(i)] = Vector3(ag->npos[0], ag->npos[1], ag->npos[2]);
            }
        }
        if (dyn_) {
            for (Ragdoll& r : ragdolls_) {
                g_boneHeight += r.bones.front()->getWorldTransform().getOrigin().y();
                r.phase += kFrame;
                if (r.phase < 1.f) continue;
                r.phase -= 1.f;
                for (btRigidBody* b : r.bones) {
                    // Bullet puts resting bodies to sleep and an impulse alone does not wake them,
                    // so without this a settled ragdoll would ignore its kick.
                    b->activate(true);
                    b->applyCentralImpulse(btVector3(0, kKick, 0));
                }
            }
            accumulator_ += kFrame;
            // Two frames give 0.0333, which pays for one step and leaves 0.0133; a single first
            // frame pays for none. The small tolerance lets a sum rounded just below kFixed still
            // count.
            while (accumulator_ + 1e-9 >= kFixed) {
                accumulator_ -= kFixed;
                // Zero substeps makes Bullet advance by exactly the time given, in one step. Its
                // own accumulator and interpolation stay out of the way, as the loop here already
                // does that job.
                dyn_->stepSimulation(kFixed, 0, kFixed);
            }
            benchmark::DoNotOptimize(ragdolls_[0].bones[0]->getWorldTransform().getOrigin().y());
        }
    }

private:
    struct Walker {
        int idx = -1;
        int next = 0;
        float since = 0.f;
        // The goal after snapping to the mesh, which is what arrival is measured against.
        float goal[3] = {0, 0, 0};
    };
    struct Ragdoll {
        std::vector<btRigidBody*> bones;
        float phase = 0.f;
    };

    void BuildNav() {
        NavBuildGeometry geometry;
        for (const BoxDesc& b : BusBoxes()) {
            const auto mesh = Mesh::CreateBox(b.size);
            std::vector<Vector3> verts;
            // Box meshes are moved to their world place by the centre alone, which is enough
            // because no box is rotated.
            for (const Vector3& v : mesh->vertices()) verts.push_back(v + b.center);
            geometry.Append(verts, mesh->triangles(), NavAreas::Walkable, true);
        }
        NavBuildSettings settings;
        settings.agentRadius = kRadius;
        settings.voxelSize = 0.08f;
        NavTiledMesh tiles;
        std::string error;
        data_ = std::make_unique<NavMeshData>();
        // The second call runs only if the first succeeds, so error holds the message of whichever
        // failed. Without a mesh there is nothing to time, so the program aborts.
        if (!BuildNavTiles(geometry, settings, tiles, error) || !data_->Init(std::move(tiles), error)) {
            std::fprintf(stderr, "direct navigation mesh: %s\n", error.c_str());
            std::abort();
        }
        crowd_ = dtAllocCrowd();
        crowd_->init(NavMeshData::kMaxAgents, NavMeshData::kMaxAgentRadius, data_->nav());
        // Detour's filter accepts a polygon that shares at least one flag with this mask, so any
        // polygon with a flag set can be walked.
        crowd_->getEditableFilter(0)->setIncludeFlags(0xffff);
        walkers_.resize(kAgents);
        positions_.resize(kAgents);
        // Half extents: the search reaches 1 unit sideways and 2 up and down from the start point.
        const float ext[3] = {1.f, 2.f, 1.f};
        for (int i = 0; i < kAgents; ++i) {
            const Vector3& s = Walks().starts[static_cast<std::size_t>(i)];
            const float p[3] = {s.x, s.y, s.z};
            dtPolyRef ref = 0;
            float snapped[3];
            data_->query()->findNearestPoly(p, ext, crowd_->getFilter(0), &ref, snapped);
            // Zeroing also picks query filter 0 and obstacle avoidance setting 0. Filter 0 is the
            // one opened above and used for the snapping.
            dtCrowdAgentParams params{};
            params.radius = kRadius;
            params.height = kHeight;
            params.maxSpeed = kSpeed;
            params.maxAcceleration = kAccel;
            // With radius 0.25 this gives a range of 3 for neighbours and 7.5 for path
            // optimisation on the next line.
            params.collisionQueryRange = kRadius * 12.f;
            params.pathOptimizationRange = kRadius * 30.f;
            params.separationWeight = 2.f;
            params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                                 DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
            Walker& w = walkers_[static_cast<std::size_t>(i)];
            w.idx = crowd_->addAgent(snapped, &params);
            w.next = i * 5;
            // The first goal is given at once, so next already points at the second when the
            // frames begin. The goal counted here is cleared by RunFrames.
            Retarget(w);
        }
    }

    void Retarget(Walker& w) {
        const auto& goals = Walks().goals;
        const Vector3& g = goals[static_cast<std::size_t>(w.next) % goals.size()];
        w.next += 7;
        ++g_goals;
        w.since = 0.f;
        const float p[3] = {g.x, g.y, g.z};
        const float ext[3] = {5.f, 5.f, 5.f};
        dtPolyRef ref = 0;
        data_->query()->findNearestPoly(p, ext, crowd_->getFilter(0), &ref, w.goal);
        // If no polygon lies within reach, ref stays 0 and nothing is requested. The walker has
        // still moved on in the list, so its next retarget tries another goal.
        if (ref) crowd_->requestMoveTarget(w.idx, ref, w.goal);
    }

    void BuildPhysics() {
        config_ = std::make_unique<btDefaultCollisionConfiguration>();
        dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
        broadphase_ = std::make_unique<btDbvtBroadphase>();
        solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
        dyn_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                         config_.get());
        dyn_->setGravity(btVector3(0, -9.81f, 0));
        for (const BoxDesc& b : BusBoxes()) {
            // Bullet takes half extents, hence the 0.5 on the full sizes.
            shapes_.push_back(std::make_unique<btBoxShape>(btVector3(b.size.x, b.size.y, b.size.z) * 0.5f));
            // Mass 0 makes the body static. There is no motion state, so positions are read from
            // the body's own transform.
            btRigidBody::btRigidBodyConstructionInfo info(0.f, nullptr, shapes_.back().get());
            info.m_startWorldTransform.setOrigin(btVector3(b.center.x, b.center.y, b.center.z));
            bodies_.push_back(std::make_unique<btRigidBody>(info));
            dyn_->addRigidBody(bodies_.back().get());
        }
        ragdolls_.resize(kRagdolls);
        for (int r = 0; r < kRagdolls; ++r) {
            const Vector3 root = RagdollRoot(r);
            ragdolls_[static_cast<std::size_t>(r)].phase = 0.25f * static_cast<float>(r);
            for (const BoneDesc& s : Bones()) {
                // Half the straight part of the capsule: Bullet's height leaves out the round
                // caps, while the table gives the total. The pelvis has 0.35 / 2 - 0.12 = 0.055,
                // so a cylinder of 0.11 plus two caps of 0.12 makes 0.35 again. A bone shorter
                // than its caps becomes a sphere.
                const float half = std::max(0.f, s.height * 0.5f - s.radius);
                btCollisionShape* shape = nullptr;
                if (s.direction == 0) shape = new btCapsuleShapeX(s.radius, 2.f * half);
                else if (s.direction == 1) shape = new btCapsuleShape(s.radius, 2.f * half);
                else shape = new btCapsuleShapeZ(s.radius, 2.f * half);
                shapes_.emplace_back(shape);
                btVector3 inertia;
                // A dynamic body needs its inertia as well as its mass. Left at zero, Bullet would
                // not let the bone rotate.
                shape->calculateLocalInertia(kBoneMass, inertia);
                btRigidBody::btRigidBodyConstructionInfo info(kBoneMass, nullptr, shape, inertia);
                const Vector3 p = root + s.offset;
                info.m_startWorldTransform.setOrigin(btVector3(p.x, p.y, p.z));
                info.m_angularDamping = 0.05f;
                bodies_.push_back(std::make_unique<btRigidBody>(info));
                btRigidBody* body = bodies_.back().get();
                dyn_->addRigidBody(body);
                auto& bones = ragdolls_[static_cast<std::size_t>(r)].bones;
                if (s.parent >= 0) {
                    btRigidBody* parent = bones[static_cast<std::size_t>(s.parent)];
                    const BoneDesc& ps = Bones()[static_cast<std::size_t>(s.parent)];
                    btTransform inChild = btTransform::getIdentity();
                    inChild.setOrigin(btVector3(s.anchor.x, s.anchor.y, s.anchor.z));
                    const Vector3 world = p + s.anchor;
                    // The joint point must be the same place seen from both bones. Since nothing
                    // is rotated at the start, subtraction is enough: for the spine 1.35 - 0.2 -
                    // 1.0 puts it 0.15 above the pelvis centre.
                    const Vector3 inParentPos = world - (root + ps.offset);
                    btTransform inParent = btTransform::getIdentity();
                    inParent.setOrigin(btVector3(inParentPos.x, inParentPos.y, inParentPos.z));
                    auto joint = std::make_unique<btConeTwistConstraint>(*parent, *body, inParent, inChild);
                    joint->setLimit(SIMD_PI / 4, SIMD_PI / 4, SIMD_PI / 6);
                    // The true turns off collision between the two linked bones. Thigh and shin
                    // meet end to end at their joint, so they would otherwise push each other
                    // apart.
                    dyn_->addConstraint(joint.get(), true);
                    joints_.push_back(std::move(joint));
                }
                bones.push_back(body);
            }
        }
    }

    std::unique_ptr<NavMeshData> data_;
    dtCrowd* crowd_ = nullptr;
    std::vector<Walker> walkers_;
    std::vector<Vector3> positions_;

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    // Declared after the four parts it was built from, so it is destroyed before them.
    std::unique_ptr<btDiscreteDynamicsWorld> dyn_;
    std::vector<std::unique_ptr<btCollisionShape>> shapes_;
    std::vector<std::unique_ptr<btRigidBody>> bodies_;
    std::vector<std::unique_ptr<btConeTwistConstraint>> joints_;
    std::vector<Ragdoll> ragdolls_;
    double accumulator_ = 0.0;
};

template <class Scene>
void RunFrames(benchmark::State& state, bool nav, bool physics) {
    // Building and warming up happen outside the timed loop.
    Scene scene(nav, physics);
    // Cleared only after the scene exists, since its warm-up frames have already added to both
    // totals.
    g_goals = 0;
    g_boneHeight = 0.0;
    for (auto _ : state) scene.Frame();
    const double frames = static_cast<double>(state.iterations());
    state.counters["goals/frame"] = static_cast<double>(g_goals) / frames;
    // Mean pelvis height over all frames and ragdolls. Close values in the layer and direct runs
    // suggest that both simulate the same motion.
    if (physics) state.counters["bone_y"] = g_boneHeight / (frames * kRagdolls);
}

// The names matter: main puts together BM_, the part and _Layer or _Direct to find the times.
void BM_Frame_Layer(benchmark::State& s) { RunFrames<LayerScene>(s, true, true); }
void BM_Frame_Direct(benchmark::State& s) { RunFrames<DirectScene>(s, true, true); }
void BM_Nav_Layer(benchmark::State& s) { RunFrames<LayerScene>(s, true, false); }
void BM_Nav_Direct(benchmark::State& s) { RunFrames<DirectScene>(s, true, false); }
void BM_Physics_Layer(benchmark::State& s) { RunFrames<LayerScene>(s, false, true); }
void BM_Physics_Direct(benchmark::State& s) { RunFrames<DirectScene>(s, false, true); }

// A stop re-aims its kerb-to-door links at every arrival: all four links of a 40 m kerb move
// and the next query sees them.
void BM_LinkReaim(benchmark::State& state) {
    World world;
    GameObject* street = GameObject::Create("Street");
    auto* surface = street->AddComponent<NavMeshSurface>();
    surface->agentRadius = kRadius;
    surface->voxelSize = 0.08f;
    GameObject* ground = GameObject::Create("Ground", &street->transform());
    ground->transform().SetPosition(Vector3(0, -0.1f, 0));
    ground->AddComponent<BoxCollider>()->SetSize(Vector3(40.f, 0.2f, 8.f));
    GameObject* kerb = GameObject::Create("Kerb", &street->transform());
    // The kerb spans y -0.2 to 0.5 and z 2 to 4, so its top is half a unit above the ground, which
    // is the height the links start from.
    kerb->transform().SetPosition(Vector3(0, 0.15f, 3.f));
    kerb->AddComponent<BoxCollider>()->SetSize(Vector3(40.f, 0.7f, 2.f));
    // Called once the colliders are in place and outside the loop, so only moving the links and
    // the query are timed.
    surface->BuildNavMesh();
    GameObject* stop = GameObject::Create("Stop");
    std::vector<NavMeshLink*> links;
    for (int i = 0; i < 4; ++i) links.push_back(stop->AddComponent<NavMeshLink>());
    NavMeshPath path;
    float shift = 0.f;
    for (auto _ : state) {
        // Sweeps along the kerb in steps of 0.37 and jumps back to -10 after passing 10. The last
        // link sits 9 further on, at most 19.37, still on a kerb that ends at 20.
        shift = shift > 10.f ? -10.f : shift + 0.37f;
        for (int i = 0; i < 4; ++i) {
            const float x = shift + 3.f * static_cast<float>(i);
            links[static_cast<std::size_t>(i)]->startPoint = Vector3(x, 0.5f, 2.5f);
            links[static_cast<std::size_t>(i)]->endPoint = Vector3(x, 0.f, 1.2f);
        }
        NavMesh::CalculatePath(Vector3(0, 0.5f, 3.f), Vector3(0, 0, -2.f), NavMesh::AllAreas, path);
        benchmark::DoNotOptimize(path.corners().size());
    }
    // Tells the outcome of the last query only.
    state.counters["complete"] = path.status() == NavMeshPathStatus::PathComplete ? 1 : 0;
}

BENCHMARK(BM_LinkReaim)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame_Layer)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_Frame_Direct)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_Nav_Layer)->Unit(benchmark::kMicrosecond)->MinTime(0.5);
BENCHMARK(BM_Nav_Direct)->Unit(benchmark::kMicrosecond)->MinTime(0.5);
BENCHMARK(BM_Physics_Layer)->Unit(benchmark::kMicrosecond)->MinTime(0.5);
BENCHMARK(BM_Physics_Direct)->Unit(benchmark::kMicrosecond)->MinTime(0.5);

// Prints as usual and keeps the time per frame of each run for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration && r.iterations > 0) {
                const std::string name = r.benchmark_name();
                // The library adds settings to the name, as in BM_Frame_Layer/min_time:1.000, so
                // it is cut at the first slash. With repetitions the last run wins. The time is
                // per iteration in the benchmark's own unit.
                cpu[name.substr(0, name.find('/'))] = r.GetAdjustedCPUTime();
            }
        // The base class does the printing, so without this call the usual table would be lost.
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> cpu;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto ratio = [&](const char* what) {
        const std::string layer = std::string("BM_") + what + "_Layer", direct = std::string("BM_") + what + "_Direct";
        // A filter on the command line may leave out one side of a pair, and then its line is
        // skipped. count is asked first because operator[] would insert a zero.
        if (!reporter.cpu.count(layer) || !reporter.cpu.count(direct) || reporter.cpu[direct] <= 0.0) return;
        // The us label holds because every benchmark of a pair is registered in microseconds. A
        // layer time of 300 against 200 direct prints 1.50.
        std::printf("%-8s layer %8.1f us  direct %8.1f us  overhead ratio %.2f\n", what, reporter.cpu[layer],
                    reporter.cpu[direct], reporter.cpu[layer] / reporter.cpu[direct]);
    };
    // The counts and rates are fixed text: 40 bones are 4 ragdolls of 10. Changing the constants
    // means changing this line too.
    std::printf("\n40 agents on a bus-sized floor and 40 ragdoll bones, one 60 Hz frame (50 Hz physics):\n");
    ratio("Frame");
    ratio("Nav");
    ratio("Physics");
    benchmark::Shutdown();
    return 0;
}
