/*
 * Builds the passenger templates in code, along with the cash, bank card and travel pass they hand
 * over and the factories that make those items. A passenger grows in two stages: BuildPersonBody
 * makes the physical figure from a PassengerLook, and BuildPassenger adds behaviour, effects,
 * sounds, icons and triggers, then links the parts to each other. Creation order matters there,
 * because later parts take pointers and renderer lists that earlier ones have filled. Each
 * template is registered once, on the first call of its accessor, and RegisterPassengerPrefabs
 * makes those calls together. The cash and travel pass factories outlive an asset store, so their
 * sockets are fetched again on every request.
 */
#include "game/scenes/prefabs/PassengerPrefabs.h"
#include "game/scenes/prefabs/ItemPrefabs.h"

#include <map>
#include <tuple>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/anim/ParticleSystemRenderer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/geom/Material.h"
#include "engine/geom/Mesh.h"
#include "engine/geom/MeshRenderer.h"
#include "engine/geom/Outline.h"
#include "engine/geom/Renderer.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/ObjectBuilder.h"
#include "engine/scene/UiBuilder.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/frame/EnableWhenSeen.h"
#include "game/frame/IMoneyManager.h"
#include "game/frame/IPassengersManager.h"
#include "game/frame/IShopkeeperManager.h"
#include "game/frame/Layers.h"
#include "game/frame/RotateTowardsCamera.h"
#include "game/frame/ShadowAgentTieToObject.h"
#include "game/frame/SoundController.h"
#include "game/passengers/CardFactory.h"
#include "game/passengers/CardUnit.h"
#include "game/passengers/CashFactory.h"
#include "game/passengers/CashUnit.h"
#include "game/passengers/Passenger.h"
#include "game/passengers/PassengerAI.h"
#include "game/passengers/PassengerAnimations.h"
#include "game/passengers/PassengerFight.h"
#include "game/passengers/PassengerHand.h"
#include "game/passengers/PassengerIndicatorIcons.h"
#include "game/passengers/PassengerMaterial.h"
#include "game/passengers/PassengerParticles.h"
#include "game/passengers/PassengerPhrase.h"
#include "game/passengers/PassengerRagdollController.h"
#include "game/passengers/PassengerSounds.h"
#include "game/passengers/PassengerStealTrigger.h"
#include "game/passengers/RagdollBone.h"
#include "game/passengers/TravelPassFactory.h"
#include "game/passengers/TravelPassUnit.h"
#include "game/scenes/kit/VertexColoured.h"
#include "game/scenes/prefabs/AvatarPhotos.h"
#include "game/scenes/prefabs/TravelPassCard.h"

namespace Scenes {

using namespace engine;
using namespace Passengers;

namespace {

constexpr const char* kAnimatorController = "animators/passenger";

// The scaled copies of the passengers' controller, kept per world as the controller itself is.
struct ControllersBySize {
    // The key is compared exactly, which works because it is the unmodified size from a
    // PassengerLook and never a computed value. Two looks of the same size share one controller.
    std::map<float, std::shared_ptr<const AnimatorController>> bySize;
};

// The clips are authored for a grown man; a smaller body moves its bones by less.
std::shared_ptr<const AnimatorController> ControllerFor(float size) {
    auto& bySize = Assets::Shared<ControllersBySize>("passenger controllers")->bySize;
    auto it = bySize.find(size);
    if (it != bySize.end()) return it->second;
    auto base = Assets::Load<AnimatorController>(kAnimatorController);
    // Size 1 uses the loaded asset itself, without a copy. A controller that fails to load is
    // stored as null too, so later calls for that size return null without another attempt;
    // BuildPassenger checks for this before it looks up clips.
    if (!base || size == 1.f) return bySize[size] = base;
    // The scaling is done on a copy, since the loaded controller is shared and changing it would
    // shrink the motion of bodies of other sizes as well.
    auto scaled = std::make_shared<AnimatorController>(*base);
    for (AnimationClip& clip : scaled->clips)
        for (ClipCurve& c : clip.curves) {
            // Only positions are lengths. Rotations and other curves hold for a body of any size
            // and stay as authored.
            if (c.property != ClipProperty::LocalPosition) continue;
            std::vector<Keyframe> keys = c.curve.keys();
            for (Keyframe& k : keys) {
                k.value *= size;
                // The tangents are slopes of the value over time, so they must shrink with it, or
                // the curve would bulge between its keys. For size 0.68 a position key of 0.95
                // becomes 0.646, which is the height at which BuildPersonBody puts the hips of
                // that size.
                k.inTangent *= size;
                k.outTangent *= size;
            }
            c.curve = AnimationCurve(std::move(keys));
        }
    return bySize[size] = scaled;
}

// The opaque and the translucent form of the same body surface. Parts are built with the opaque
// one, and PassengerMaterial gets both so that it can exchange them.
std::shared_ptr<const Material> BodyMaterial(bool translucent) {
    return VertexColourMaterial("PassengerBody", 0.f, translucent);
}


// A drawn part of the body, recorded for the material part.
ObjectBuilder& BodyPart(ObjectBuilder& b, PrimitiveType type, const Color& color, PersonBody& body,
                        const std::shared_ptr<const Material>& material) {
    // The colour is put into the mesh and not the material, so skin, hair and clothes can all
    // share one material, and exchanging that material keeps their colours.
    b.Mesh(ColouredPrimitive(type, color));
    auto* r = b.go()->GetOrAddComponent<MeshRenderer>();
    r->SetSharedMaterial(material);
    // The order of calls decides the order of this list. A drawn part that does not come through
    // here is not handed to PassengerMaterial later.
    body.bodyRenderers.push_back(r);
    return b;
}

// A single-colour material whose transparency follows from the alpha: the Stinky effect with alpha
// 0.9 becomes transparent, while Knockout with alpha 1 stays opaque. A new object is made on every
// call.
std::shared_ptr<const Material> Flat(const char* name, const Color& color, const char* shader = "Unlit") {
    auto m = std::make_shared<Material>(name, shader);
    m->DefineColor("_BaseColor", color);
    m->transparent = color.a < 1.f;
    return m;
}

constexpr Color kDoneColor(0.25f, 0.85f, 0.3f, 1.f);
constexpr Color kOwedColor(0.9f, 0.2f, 0.2f, 1.f);

// A white picture on a clear ground, tinted, drawn over its quad's see-through corners.
std::shared_ptr<const Material> IconMaterial(const char* name, const char* picture, const Color& color) {
    auto m = std::make_shared<Material>(name, "Unlit");
    m->DefineColor("_BaseColor", color);
    m->DefineTexture("_BaseMap", picture);
    // Set outright and not derived from the alpha as in Flat: both icon tints have alpha 1, and
    // would otherwise count as opaque and show the clear corners of the picture.
    m->transparent = true;
    return m;
}

// One effect: looping for the status marks, a single burst for mood changes and teleports.
ParticleSystem* Effect(Transform* parent, const char* name, const Vector3& at, const Color& color, bool loop,
                       PassengerHandle& h) {
    // Pointing up, so the dots rise off the body; the colour is the renderer's, which fades.
    auto fx = Make(name, parent).Local(at).Euler({-90.f, 0.f, 0.f});
    // A looping effect emits 14 particles a second that live 1.5 seconds, so about 21 exist at
    // once, well below the limit of 60. The single kind has a rate of zero and gets its 12
    // particles from one burst at the start.
    auto* ps = fx.Add<ParticleSystem>([&](ParticleSystem& p) {
        p.main.loop = loop;
        p.main.duration = loop ? 2.f : 0.5f;
        p.main.startLifetime = loop ? 1.5f : 0.8f;
        p.main.startSpeed = loop ? 0.35f : 1.2f;
        p.main.startSize = loop ? 0.13f : 0.1f;
        p.main.maxParticles = 60;
        p.emission.rateOverTime = loop ? 14.f : 0.f;
        if (!loop) p.emission.bursts = {{0.f, 12}};
        p.shape.radius = 0.18f;
        p.shape.spread = loop ? 0.35f : 0.8f;
    });
    // The renderer is also recorded in the handle, because PassengerMaterial takes its particle
    // list from there. Effects must therefore be made before that part is.
    h.particleRenderers.push_back(fx.Add<ParticleSystemRenderer>([&](ParticleSystemRenderer& r) {
        r.SetSharedMaterial(Flat(name, color, "Particles"));
    }));
    return ps;
}

// Each sound gets a child object with a source of its own, so one clip can play over another and
// keep its own pitch and volume. All of them go through the effects mixer group.
AudioSource* Voice(Transform* parent, const char* name, const char* clip, float volume = 1.f) {
    return Make(name, parent).Add<AudioSource>([&](AudioSource& s) {
        s.SetClip(AudioClips::Get(clip));
        s.outputAudioMixerGroup = Utils::soundController::EffectsGroup();
        s.SetVolume(volume);
        s.spatialBlend = 1.f;
    });
}

struct Joint {
    // Used symmetrically: Limb sets the low limit to minus this value and the high limit to plus
    // it, so 20 lets the bone turn from -20 to 20 degrees.
    float twist;
    float swing1;  // forward and back
    float swing2;  // sideways
};

// One limb: a kinematic bone on the bone layer with its capsule, body and joint, and a painted
// capsule drawn where the bone is.
struct BoneSpec {
    const char* name;
    int parent;            // index into the bones made so far; -1 for the hips
    Vector3 local;         // pivot in the parent's frame (the hips: in the root's)
    float radius;
    float length;          // along the bone's -Y from its pivot (the hips and head: centred or upward)
    int direction;         // capsule axis
    Vector3 centre;        // capsule centre in the bone's frame
    float mass;
    Joint joint;
};

// Makes one bone under its parent and appends its body to the list, so a bone's index in that list
// equals its row in the table. The spec holds lengths for a body of size 1; k scales them here,
// and callers must not scale them beforehand.
GameObject* Limb(const BoneSpec& s, Transform* parent, float k, const Color& color, PersonBody& body,
                 const PersonBodyOptions& o, std::vector<Rigidbody*>& bodies) {
    auto bone = Make(s.name, parent).Local(s.local * k).Layer(Layers::kRagdollBones);
    auto* cap = bone.Add<CapsuleCollider>([&](CapsuleCollider& c) {
        c.SetDirection(s.direction);
        c.SetRadius(s.radius * k);
        c.SetHeight(s.length * k);
        c.SetCenter(s.centre * k);
        // The animated body carries the passenger until the ragdoll takes over.
        c.SetEnabled(false);
    });
    (void)cap;
    auto* rb = bone.Add<Rigidbody>([&](Rigidbody& r) {
        // Mass grows with the square of the size: hips of 12 weigh about 5.55 at size 0.68. All
        // bones shrink by the same factor, so the ratios between jointed bodies stay the same for
        // every passenger.
        r.SetMass(s.mass * k * k);
        // Kinematic and without gravity or collisions, the bone follows the animated pose. A
        // dynamic body would be pulled away from it by physics.
        r.SetIsKinematic(true);
        r.SetUseGravity(false);
        r.SetDetectCollisions(false);
        r.SetAngularDrag(0.3f);
    });
    // The hook runs when the bone has its collider and body but not yet its joint, and once per
    // bone in table order. It may be left empty.
    if (o.onBone) o.onBone(*bone.go());
    // The hips are the top of the chain and have nothing to be joined to.
    if (s.parent >= 0) {
        bone.Add<CharacterJoint>([&](CharacterJoint& j) {
            // The parent's body must already be in the list, which is why a table row may only
            // name an earlier row as its parent.
            j.SetConnectedBody(bodies[std::size_t(s.parent)]);
            j.SetAnchor(Vector3(0.f));
            // The twist axis runs along the bone's length and the swing axis points sideways, so
            // the first swing limit is the forward and backward bend. Turning these axes would
            // change the meaning of every limit in the table.
            j.SetAxis(Vector3(0, 1, 0));
            j.SetSwingAxis(Vector3(1, 0, 0));
            j.SetLowTwistLimit(-s.joint.twist);
            j.SetHighTwistLimit(s.joint.twist);
            j.SetSwing1Limit(s.joint.swing1);
            j.SetSwing2Limit(s.joint.swing2);
        });
    }
    // Appended for the hips too, although they have no joint, or the indices of all later bones
    // would shift by one.
    bodies.push_back(rb);
    // The drawn limb: a capsule primitive is one unit wide and two long.
    const float w = 2.f * s.radius * k;
    // The primitive is two units long, so its scale is half the wanted length: the spine at size 1
    // is 0.52 long and gets 0.26. The picture sits on a child of its own, which keeps this uneven
    // scale away from the bones further down.
    const float l = s.length * k;
    auto look = Make("Look", bone).Local(s.centre * k);
    BodyPart(look, PrimitiveType::Capsule, color, body, o.material);
    // A capsule stands along Y by default, so the one with direction 0, the hips, is laid on its
    // side. The depth is cut to 0.8 of the width to make limbs and trunk flatter than they are
    // wide.
    if (s.direction == 0) look.Euler(Vector3(0, 0, 90)).Scale(Vector3(w, l / 2.f, w * 0.8f));
    else look.Scale(Vector3(w, l / 2.f, w * 0.8f));
    return bone;
}

}  // namespace

// Makes the part of a person that has no behaviour: root physics, navigation agent, jointed bones,
// drawn parts and animator. Layer, material, controller and extra bone components come in through
// the options, so the caller decides what kind of person it becomes.
PersonBody BuildPersonBody(const PassengerLook& look, const PersonBodyOptions& o) {
    const float k = look.size;
    // Build only changes the girth of hips, trunk and thighs and the distance between the
    // shoulders and between the legs. Heights and limb lengths depend on size alone, so a broad
    // figure still stands on the ground.
    const float b = look.build;
    PersonBody h;
    auto root = Make(look.prefabName).Layer(o.rootLayer);
    h.root = root;
    h.mainBody = root.Add<Rigidbody>([](Rigidbody& r) {
        r.SetMass(60.f);
        // With rotation frozen, collisions can push the upright capsule but cannot tip it over.
        r.SetConstraints(RigidbodyConstraints::FreezeRotation);
    });
    h.mainCollider = root.Add<CapsuleCollider>([&](CapsuleCollider& c) {
        // The centre is half the height, so the capsule's bottom is at the root's origin, where
        // the feet are. At size 0.68 it is 1.224 high with its centre at 0.612.
        c.SetCenter(Vector3(0, 0.9f * k, 0));
        c.SetRadius(0.28f * k);
        c.SetHeight(1.8f * k);
    });
    h.ownAgent = root.Add<NavMeshAgent>([&](NavMeshAgent& a) {
        a.SetRadius(0.28f * k);
        a.SetHeight(1.8f * k);
        a.SetSpeed(1.4f);
        a.SetAcceleration(8.f);
        // This agent walks on ordinary ground and at bus stops but not on the bus floor, which is
        // the area of the separate agent from ShadowAgentPrefab.
        a.SetAreaMask(Layers::MaskOf(Layers::kWalkableArea) | Layers::MaskOf(Layers::busStopAreaType));
        // Starts disabled, so a new figure is not placed on or moved along the navigation mesh
        // before something asks for it.
        a.SetEnabled(false);
    });

    // Hips 0.95 m up; spine, head and arms above, legs below. Limits in degrees; 6-DOF joints
    // go wrong past 90 on the middle axis, so no swing reaches it.
    const BoneSpec specs[] = {
        {"Hips", -1, {0, 0.95f, 0}, 0.13f * b, 0.34f * b, 0, {0, 0, 0}, 12.f, {0, 0, 0}},
        {"Spine", 0, {0, 0.08f, 0}, 0.15f * b, 0.52f, 1, {0, 0.26f, 0}, 15.f, {20, 30, 20}},
        {"Head", 1, {0, 0.54f, 0}, 0.11f, 0.26f, 1, {0, 0.13f, 0}, 5.f, {40, 40, 30}},
        {"UpperArmL", 1, {-0.2f * b, 0.46f, 0}, 0.05f, 0.3f, 1, {0, -0.15f, 0}, 2.5f, {40, 80, 70}},
        {"LowerArmL", 3, {0, -0.3f, 0}, 0.045f, 0.28f, 1, {0, -0.14f, 0}, 1.5f, {10, 70, 10}},
        {"UpperArmR", 1, {0.2f * b, 0.46f, 0}, 0.05f, 0.3f, 1, {0, -0.15f, 0}, 2.5f, {40, 80, 70}},
        {"LowerArmR", 5, {0, -0.3f, 0}, 0.045f, 0.28f, 1, {0, -0.14f, 0}, 1.5f, {10, 70, 10}},
        {"UpperLegL", 0, {-0.1f * b, -0.04f, 0}, 0.07f * b, 0.46f, 1, {0, -0.23f, 0}, 7.f, {15, 60, 30}},
        {"LowerLegL", 7, {0, -0.46f, 0}, 0.06f, 0.45f, 1, {0, -0.225f, 0}, 4.f, {5, 70, 10}},
        {"UpperLegR", 0, {0.1f * b, -0.04f, 0}, 0.07f * b, 0.46f, 1, {0, -0.23f, 0}, 7.f, {15, 60, 30}},
        {"LowerLegR", 9, {0, -0.46f, 0}, 0.06f, 0.45f, 1, {0, -0.225f, 0}, 4.f, {5, 70, 10}},
    };
    // One colour for each row of the table, matched by index: sleeves take the top's colour and
    // forearms the skin's. A new bone needs an entry at the same place here, or the loop would
    // read the wrong colour or run past the end.
    const Color colors[] = {look.legs, look.top, look.skin, look.top, look.skin, look.top,
                            look.skin, look.legs, look.legs, look.legs, look.legs};
    std::vector<Rigidbody*> bodies;
    std::vector<GameObject*> made;
    // Parents come before children, so made already holds the object each row refers to. At size 1
    // the legs end exactly at the ground: 0.95 for the hips, minus 0.04, 0.46 and 0.45, gives 0.
    for (std::size_t i = 0; i < std::size(specs); ++i) {
        const BoneSpec& s = specs[i];
        Transform* parent = s.parent < 0 ? root.tr() : &made[std::size_t(s.parent)]->transform();
        made.push_back(Limb(s, parent, k, colors[i], h, o, bodies));
    }
    // Callers pick bones by position in this list: 0 is the hips, 2 the head, 4 the left forearm
    // and 6 the right one. Reordering the table would hang the hair, the items and the stolen
    // money on other limbs.
    h.bones = made;
    h.hips = &made[0]->transform();
    GameObject* head = made[2];
    // Hair, nose and skirt are only drawn. They have no collider or body, so they follow their
    // bone and do not affect the ragdoll.
    auto hair = Make("Hair", head).Local(Vector3(0, 0.19f, -0.02f) * k).Scale(Vector3(0.25f, 0.14f, 0.26f) * k);
    BodyPart(hair, PrimitiveType::Sphere, look.hair, h, o.material);
    auto nose = Make("Nose", head).Local(Vector3(0, 0.11f, 0.11f) * k).Scale(Vector3(0.04f, 0.05f, 0.05f) * k);
    BodyPart(nose, PrimitiveType::Cube, look.skin, h, o.material);
    if (look.skirt) {
        // Hangs from the hips and not from a leg, so it stays level while the legs swing beneath
        // it. It takes the colour of the top.
        auto skirt = Make("Skirt", made[0]).Local(Vector3(0, -0.14f, 0) * k).Scale(Vector3(0.4f * b, 0.14f, 0.3f) * k);
        BodyPart(skirt, PrimitiveType::Cylinder, look.top, h, o.material);
    }
    h.animator = root.Add<Animator>([&](Animator& a) { a.SetController(o.animatorController); });
    h.shadowAgentTie = root.Add<Frame::ShadowAgentTieToObject>(
        [](Frame::ShadowAgentTieToObject& t) { t.shadowAgentPrefab = ShadowAgentPrefab().untyped(); });
    return h;
}

namespace {

// Turns the plain body into a complete passenger. The parts point at each other in circles, so
// they are first created and then linked, partly at once and partly at the end, when the last ones
// exist. The handle returned gives access to each of them.
PassengerHandle BuildPassenger(const PassengerLook& look) {
    const float k = look.size;
    auto controller = ControllerFor(k);
    PersonBodyOptions options;
    options.rootLayer = Layers::kPassenger;
    options.material = BodyMaterial(false);
    options.animatorController = controller;
    std::vector<RagdollBone*> bones;
    // The hook holds a reference to the local list, which is valid because it is called only
    // inside BuildPersonBody, while this function is still running.
    options.onBone = [&bones](GameObject& bone) {
        bones.push_back(bone.AddComponent<RagdollBone>());
        bones.back()->busMask = Layers::kBusMask;
    };
    PersonBody body = BuildPersonBody(look, options);
    PassengerHandle h;
    h.root = body.root;
    h.mainBody = body.mainBody;
    h.mainCollider = body.mainCollider;
    h.ownAgent = body.ownAgent;
    h.hips = body.hips;
    // These are the RagdollBone components gathered by the hook, while body.bones holds the
    // objects themselves. Both are in table order.
    h.bones = bones;
    h.bodyRenderers = body.bodyRenderers;
    h.animator = body.animator;
    h.shadowAgentTie = body.shadowAgentTie;
    ObjectBuilder root = ObjectBuilder::On(body.root);
    const std::vector<GameObject*>& made = body.bones;
    GameObject* head = made[2];
    auto lookAt = Make("LookAtLevel", head).Local(Vector3(0, 0.12f, 0) * k);
    // The forearm is 0.28 long and the point lies at 0.32, just past its end, where the hand would
    // be. The travel item goes to the right arm and the extra item to the left.
    auto itemPoint = Make("ItemSpawnLocation", made[6]).Local(Vector3(0, -0.32f, 0.05f) * k);
    auto extraPoint = Make("AdditionalItemSpawnLocation", made[4]).Local(Vector3(0, -0.32f, 0.05f) * k);
    h.itemSpawnLocation = itemPoint.tr();
    h.additionalItemSpawnLocation = extraPoint.tr();
    // The position follows the body's size but the notes do not shrink, so a child holds the same
    // bundle as an adult. It starts hidden and is handed to Passenger further down.
    auto stolen = Make("StolenMoney", made[4]).Local(Vector3(0, -0.3f, 0.06f) * k)
                      .Scale(Vector3(0.12f, 0.02f, 0.07f)).Mesh(PrimitiveType::Cube).Paint(Color(0.35f, 0.7f, 0.35f, 1));
    stolen.Active(false);

    // The ragdoll first: it collects its bones and records the stand-up poses at creation.
    h.ragdoll = root.Add<PassengerRagdollController>([&](PassengerRagdollController& r) {
        r.animator = h.animator;
        r.ragdollRoot = h.hips;
        r.mainRigidbody = h.mainBody;
        r.mainCollider = h.mainCollider;
        // Without a controller both clips keep their defaults. The clips come from the controller
        // scaled for this size, so their bone positions fit the body that has to stand up.
        if (controller) {
            if (const AnimationClip* c = controller->FindClip("StandUpFromBack")) r.standUpFromBackClip = *c;
            if (const AnimationClip* c = controller->FindClip("StandUpFromFront")) r.standUpFromFrontClip = *c;
        }
        r.timeToTransitionBones = 0.5f;
        r.obstaclesMask = Layers::kObstaclesMask | Layers::kGroundMask;
        // Includes the bus, unlike the obstacle mask above it, so bones can make a sound against
        // the bus without it counting as an obstacle.
        r.bonesCollisionSoundMask = Layers::kGroundMask | Layers::kObstaclesMask | Layers::kBusMask;
        r.slipperyReleaseTime = 1.f;
        r.wetReleaseTime = 1.5f;
        r.mouthwashedReleaseTime = 2.f;
        r.borschedReleaseTime = 2.f;
        r.cantHitControllerTime = 1.f;
    });
    // Created with empty fields first, because each of these three needs a pointer to one of the
    // others. Their fields are filled below.
    h.ai = root.Add<PassengerAI>();
    h.animations = root.Add<PassengerAnimations>();
    h.passenger = root.Add<Passenger>();
    // One socket object shared by every part that needs the passengers manager.
    auto passengers = Assets::Shared<PassengersManagerSocket>();

    // The ragdoll was made before these two existed, so its links to them can only be set now.
    h.ragdoll->regularController = h.passenger;
    h.ragdoll->aiController = h.ai;

    PassengerAI& ai = *h.ai;
    ai.regularController = h.passenger;
    ai.animationsController = h.animations;
    ai.ragdollController = h.ragdoll;
    ai.shadowAgentTieToObject = h.shadowAgentTie;
    ai.ownAgent = h.ownAgent;
    ai.passengersManagerSocket = passengers;
    ai.moneyDropPrefab = MoneyDropPrefab();
    ai.shadowAgentSpeed = 1.5f;
    // Slightly narrower than the body's own 0.28. The ShadowAgent template sets no speed, radius
    // or stopping distance, which is why these values travel with the passenger.
    ai.shadowAgentRadius = 0.25f * k;
    ai.shadowAgentStoppingDistance = 0.2f;
    ai.toSeatStoppingDistance = 0.3f;
    ai.busFloorAreaType = Layers::busFloorAreaType;
    ai.busStopAreaType = Layers::busStopAreaType;
    ai.distToGroundToStandInitial = 0.5f;
    ai.distToGroundIncrement = 0.2f;
    ai.groundMask = Layers::kGroundMask;
    ai.mayGetHitCooldown = 0.5f;
    ai.transitionToSittingTime = 0.4f;
    ai.resetBusBehaviourInterval = 20.f;
    ai.mouthwashedPassOutTime = 5.f;
    ai.borschedPassOutTime = 5.f;

    h.animations->animator = h.animator;
    h.animations->aiController = h.ai;
    h.animations->regularController = h.passenger;

    Passenger& p = *h.passenger;
    p.passengersManagerSocket = passengers;
    p.moneyManagerSocket = Assets::Shared<Player::MoneyManagerSocket>();
    p.suddenRulesManagerSocket = Assets::Shared<SuddenRules::SuddenRulesManagerSocket>();
    p.busMask = Layers::kBusMask;
    p.passengersMask = Layers::kPassengersMask;
    p.destroyDelay = 1.f;
    p.flyOutPower = 6.f;
    p.aiController = h.ai;
    p.animationsController = h.animations;
    p.ragdollController = h.ragdoll;
    p.rb = h.mainBody;
    p.bonesOutOfBusPercentToFlyOut = 0.5f;
    p.rotateSpeed = 6.f;
    p.lookAtLevel = lookAt.tr();
    p.standInteractionDistance = 1.6f;
    p.sitInteractionDistance = 1.2f;
    p.itemSpawnLocation = itemPoint.tr();
    p.additionalItemSpawnLocation = extraPoint.tr();
    // Discontent runs from 0 to 1: a few hits make a passenger furious, waiting drifts it slowly.
    p.discontentUpdateInterval = 1.f;
    p.discontentRadius = 1.5f;
    // Four increments of 0.15 from zero add up to the phrase threshold of 0.6, and being served
    // takes back 0.3, the worth of two of them.
    p.discontentIncrement = 0.15f;
    p.discontentRelaxDecrement = 0.02f;
    p.discontentRelaxIncrement = 0.01f;
    p.discontentWasServedDecrement = 0.3f;
    p.discontentPhraseThreshold = 0.6f;
    p.discontentIncreaseBufferRefreshTime = 3.f;
    // One increment of 0.15 exceeds this threshold. Three relax steps of 0.02, one a second over
    // the three-second refresh time, come to 0.06 and stay below it, so slow drift is kept apart
    // from sudden changes.
    p.discontentIncreaseBufferParticlesThreshold = 0.1f;
    p.discontentDecreaseBufferRefreshTime = 3.f;
    p.discontentDecreaseBufferParticlesThreshold = 0.1f;
    p.stolenMoneyObj = stolen.go();
    p.quickOutline = root.Add<Outline>([](Outline& o) { o.SetEnabled(false); });

    // Effects: the mood puffs and the status marks around the body, the knock-out stars over the head.
    Transform* fxRoot = Make("Particles", root).tr();
    // The chest and overhead heights follow the body's size, while the feet stay at a fixed 0.1
    // above the ground for everyone.
    const Vector3 chest(0, 1.3f * k, 0), over(0, 1.95f * k, 0), feet(0, 0.1f, 0);
    // Besides setting the fields, each call of Effect adds a renderer to the handle, which the
    // material part below reads. The two discontent effects and the teleport are single bursts;
    // the others loop.
    h.particles = root.Add<PassengerParticles>([&](PassengerParticles& pp) {
        pp.decreaseDiscontentParticles =
            Effect(fxRoot, "DecreaseDiscontent", over, Color(0.4f, 0.9f, 0.4f, 1), false, h);
        pp.increaseDiscontentParticles =
            Effect(fxRoot, "IncreaseDiscontent", over, Color(0.95f, 0.25f, 0.2f, 1), false, h);
        pp.knockoutParticles = Effect(fxRoot, "Knockout", over, Color(1.f, 0.9f, 0.3f, 1), true, h);
        pp.valuableItemParticles = Effect(fxRoot, "ValuableItem", chest, Color(1.f, 0.85f, 0.2f, 1), true, h);
        pp.stinkyParticles = Effect(fxRoot, "Stinky", chest, Color(0.4f, 0.75f, 0.1f, 0.9f), true, h);
        pp.sandyParticles = Effect(fxRoot, "Sandy", chest, Color(0.9f, 0.8f, 0.5f, 1), true, h);
        pp.slipperyParticles = Effect(fxRoot, "Slippery", feet, Color(0.9f, 0.95f, 1.f, 0.8f), true, h);
        pp.wetParticles = Effect(fxRoot, "Wet", chest, Color(0.15f, 0.4f, 1.f, 0.9f), true, h);
        pp.mouthwashedParticles = Effect(fxRoot, "Mouthwashed", over, Color(0.5f, 0.95f, 0.85f, 1), true, h);
        pp.borschedParticles = Effect(fxRoot, "Borsched", chest, Color(0.75f, 0.15f, 0.25f, 1), true, h);
        pp.teleportParticles = Effect(fxRoot, "Teleport", chest, Color(0.6f, 0.4f, 1.f, 1), false, h);
    });

    Transform* voices = Make("Sounds", root).Local(Vector3(0, 1.5f * k, 0)).tr();
    // The minimum and maximum pitches lie around 1, so repeated sounds can vary a little. The
    // three ragdoll hits get louder with strength, at volumes of 0.5, 0.7 and 1.
    h.sounds = root.Add<PassengerSounds>([&](PassengerSounds& snd) {
        snd.stepSound = Voice(voices, "Step", "passengerStep", 0.6f);
        snd.stepMinPitch = 0.9f;
        snd.stepMaxPitch = 1.1f;
        snd.stepVolumeRange = 0.1f;
        snd.getHitSound = Voice(voices, "GetHit", "passengerGetHit");
        snd.getHitMinPitch = 0.9f;
        snd.getHitMaxPitch = 1.1f;
        snd.standUpSound = Voice(voices, "StandUp", "passengerStandUp");
        snd.standUpMinPitch = 0.95f;
        snd.standUpMaxPitch = 1.05f;
        snd.interactSound = Voice(voices, "Interact", "passengerInteract");
        snd.interactFightSound = Voice(voices, "InteractFight", "passengerInteractFight");
        snd.wasServedSound = Voice(voices, "WasServed", "passengerWasServed");
        snd.scammerWasServedSound = Voice(voices, "ScammerWasServed", "passengerScammerWasServed");
        snd.hmmSound = Voice(voices, "Hmm", "passengerHmm");
        snd.hmmMinPitch = 0.85f;
        snd.hmmMaxPitch = 1.15f;
        snd.punchSound = Voice(voices, "Punch", "passengerPunch");
        snd.blockSound = Voice(voices, "Block", "passengerBlock");
        snd.getHitFightSound = Voice(voices, "GetHitFight", "passengerGetHitFight");
        snd.hitWeakSound = Voice(voices, "HitWeak", "ragdollHitWeak", 0.5f);
        snd.hitMediumSound = Voice(voices, "HitMedium", "ragdollHitMedium", 0.7f);
        snd.hitStrongSound = Voice(voices, "HitStrong", "ragdollHitStrong");
        snd.playingHitSoundsLimit = 3;
        snd.pickedUpSound = Voice(voices, "PickedUp", "passengerPickedUp");
        snd.letGoSound = Voice(voices, "LetGo", "passengerLetGo");
        snd.discontentIncreaseSound = Voice(voices, "DiscontentIncrease", "discontentIncrease");
        snd.discontentDecreaseSound = Voice(voices, "DiscontentDecrease", "discontentDecrease");
        snd.shrinkSound = Voice(voices, "Shrink", "passengerShrink");
        snd.passOutSound = Voice(voices, "PassOut", "passengerPassOut");
    });

    // Must come after the body and the effects, since it copies both renderer lists as they are
    // now; a renderer recorded later would be left out. The stolen money and the icons are not in
    // these lists, so they are not handed to this part.
    h.material = root.Add<PassengerMaterial>([&](PassengerMaterial& m) {
        m.passengersManagerSocket = passengers;
        m.regularController = h.passenger;
        for (Renderer* r : h.bodyRenderers) m.meshRenderers.emplace_back(r);
        for (ParticleSystemRenderer* r : h.particleRenderers) m.particleSystemRenderers.emplace_back(r);
        m.defaultMat = BodyMaterial(false);
        m.translucentMat = BodyMaterial(true);
        m.timeToTransparent = 0.3f;
        m.timeToOpaque = 0.3f;
        m.maxTransparency = 0.2f;
        m.hideDistance = 2.5f;
        m.getHitColor = Color(1.f, 0.35f, 0.35f, 1);
        m.getHitSmoothness = 0.8f;
        m.getHitDurationToTarget = 0.08f;
        m.getHitDurationToOriginal = 0.25f;
        m.xrayPositiveColor = Color(0.35f, 1.f, 0.45f, 1);
        m.xrayNegativeColor = Color(1.f, 0.3f, 0.3f, 1);
        m.sandyColor = Color(0.95f, 0.85f, 0.6f, 1);
        m.mouthwashedColor = Color(0.65f, 0.95f, 0.9f, 1);
        m.borschedColor = Color(0.9f, 0.45f, 0.5f, 1);
        m.slipperySmoothness = 0.9f;
        m.wetSmoothness = 0.7f;
    });

    // Takes the material and sound parts as they are, so it has to be created after both.
    h.fight = root.Add<PassengerFight>([&](PassengerFight& f) {
        f.regularController = h.passenger;
        f.animationsController = h.animations;
        f.materialController = h.material;
        f.aiController = h.ai;
        f.soundsController = h.sounds;
        // Health and threshold are the type's, given at generation.
        f.aggressivenessIncrement = 1.f;
        f.getHitStunTime = 0.3f;
        f.deathFlyOutPower = 8.f;
    });

    // The paid and ticket icons float over the head, hidden until the camera looks at the passenger.
    auto icons = Make("IndicatorIcons", root).Local(Vector3(0, 2.05f * k, 0));
    auto iconController = Assets::Load<AnimatorController>("animators/indicator_icon");
    // The pair turns to the camera; a quad shows its face against its forward, so each is turned round.
    auto billboard = Make("Billboard", icons);
    billboard.Add<Utils::RotateTowardsCamera>();
    // Makes one icon, hidden at first, and returns its renderer, through which the picture can be
    // exchanged between the done and the owed material.
    auto icon = [&](const char* name, float x) {
        auto o = Make(name, billboard).Local(Vector3(x, 0, 0)).Euler({0.f, 180.f, 0.f}).Scale(0.18f)
                     .Mesh(PrimitiveType::Quad);
        o.Add<Animator>([&](Animator& a) { a.SetController(iconController); });
        o.Active(false);
        return static_cast<Renderer*>(o.go()->GetOrAddComponent<MeshRenderer>());
    };
    // Seen from the camera the paid icon is on the left: the pair's right is the viewer's left.
    Renderer* paidIcon = icon("PaidIcon", 0.12f);
    Renderer* ticketIcon = icon("TicketIcon", -0.12f);
    // Sits on the parent of the icons, which stays active, and switches only the two icon objects.
    // On an icon itself it would be switched off together with it and could not bring it back.
    auto* seen = icons.Add<Utils::EnableWhenSeen>([&](Utils::EnableWhenSeen& e) {
        e.showIndicatorAngle = 60.f;
        e.showDistance = 4.f;
        e.timeToEnable = 0.2f;
        e.timeToDisable = 0.4f;
        e.objectsToEnable = {&paidIcon->gameObject(), &ticketIcon->gameObject()};
    });
    h.indicatorIcons = root.Add<PassengerIndicatorIcons>([&](PassengerIndicatorIcons& ic) {
        ic.passengersManagerSocket = passengers;
        ic.shopkeeperManagerSocket = Assets::Shared<Shopkeepers::ShopkeeperManagerSocket>();
        ic.regularController = h.passenger;
        ic.aiController = h.ai;
        ic.paidIconRenderer = paidIcon;
        ic.ticketIconRenderer = ticketIcon;
        // A coin and a ticket, green once done, red until then.
        static const auto yesPaid = IconMaterial("IconYesPaid", "sprites/IndicatorPaid", kDoneColor);
        // These materials are static, so all passengers share the same four, and a change to one
        // of them would show on every passenger. An icon is changed by giving its renderer another
        // material.
        static const auto yesTicket = IconMaterial("IconYesTicket", "sprites/IndicatorTicket", kDoneColor);
        static const auto noPaid = IconMaterial("IconNoPaid", "sprites/IndicatorPaid", kOwedColor);
        static const auto noTicket = IconMaterial("IconNoTicket", "sprites/IndicatorTicket", kOwedColor);
        ic.yesPaidMat = yesPaid;
        ic.yesTicketMat = yesTicket;
        ic.noPaidMat = noPaid;
        ic.noTicketMat = noTicket;
        ic.enableWhenSeen = seen;
    });
    // A new passenger has neither paid nor received a ticket, so both icons begin with the owed
    // picture. This reads the material from the part just made and must follow it.
    paidIcon->SetSharedMaterial(h.indicatorIcons->noPaidMat);
    ticketIcon->SetSharedMaterial(h.indicatorIcons->noTicketMat);

    // The open hand the ticket and the change are dropped on, where the held-out hand reaches; on
    // only while handing. Outside the ragdoll, which switches every collider under the hips, and
    // on a kinematic body of its own, so that its trigger events are not the passenger's.
    auto hand = Make("Hand", root).Local(Vector3(0.12f, 1.f, 0.38f) * k).Layer(Layers::kInteractable);
    hand.Add<Rigidbody>([](Rigidbody& r) {
        r.SetIsKinematic(true);
        r.SetUseGravity(false);
    });
    // The trigger starts disabled and is passed to PassengerHand, which needs it to open and close
    // the hand.
    auto* handBox = hand.Add<BoxCollider>([&](BoxCollider& c) {
        c.SetSize(Vector3(0.14f, 0.05f, 0.16f) * k);
        c.SetIsTrigger(true);
        c.SetEnabled(false);
    });
    h.hand = hand.Add<PassengerHand>([&](PassengerHand& ph) { ph.boxCollider = handBox; });

    // A ring around the passenger; its own kinematic body keeps its events off the passenger's.
    auto steal = Make("StealTrigger", root).Local(Vector3(0, 0.9f * k, 0)).Layer(Layers::kIgnoreRaycast);
    steal.Add<Rigidbody>([](Rigidbody& r) {
        r.SetIsKinematic(true);
        r.SetUseGravity(false);
    });
    steal.Add<SphereCollider>([](SphereCollider& c) {
        // The radius is the same for every size, so a child can reach as far as an adult; only the
        // height of the centre follows the body.
        c.SetRadius(1.1f);
        c.SetIsTrigger(true);
    });
    h.stealTrigger = steal.Add<PassengerStealTrigger>([&](PassengerStealTrigger& st) {
        st.passengersManagerSocket = passengers;
        st.moneyManagerSocket = Assets::Shared<Player::MoneyManagerSocket>();
        st.passenger = h.passenger;
        st.playerMask = Layers::kPlayerMask;
        st.minAmountToSteal = 5;
        st.maxAmountToSteal = 21;
        st.stealCooldown = 30.f;
        // This source hangs on the trigger itself and not under the Sounds object, and it is not
        // part of PassengerSounds.
        st.stealSound = Voice(steal.tr(), "StealSound", "passengerSteal");
    });

    h.phrase = root.Add<PassengerPhrase>([](PassengerPhrase& ph) {
        ph.localizationManagerSocket = Assets::Shared<Localization::LocalizationManagerSocket>();
    });
    // The remaining links, for parts that did not exist when the fields of Passenger and
    // PassengerAI were filled above. A new part they should know has to be linked here too, or
    // their pointer to it stays unset.
    p.phraseController = h.phrase;
    p.particlesController = h.particles;
    p.materialController = h.material;
    p.fightController = h.fight;
    p.indicatorIconsController = h.indicatorIcons;
    p.passengerHand = h.hand;
    ai.particlesController = h.particles;
    return h;
}

// A flat card lying in the hand, with a world canvas on its face.
ObjectBuilder CardBody(const std::string& name, const Vector3& size, const Color& color) {
    // The root keeps a scale of 1 and only the drawn child is stretched, so the face and the
    // collider added to the card later are not distorted.
    auto card = Make(name).Layer(Layers::kInteractable);
    Make("Look", card).Scale(size).Mesh(PrimitiveType::Cube).Paint(color);
    return card;
}

// The size in pixels times the metres per pixel gives the real size: 200 by 130 at 0.0005 covers a
// card of 0.1 by 0.065. The quarter turn about X lays the canvas flat. The height should be a
// little more than half the thickness, such as 0.0025 for a card 0.004 thick, or the face would
// flicker against the surface or vanish inside it.
GameObject* CardFace(GameObject* card, const Vector2& pixels, float metresPerPixel, float above) {
    auto face = Make("Face", card).Local(Vector3(0, above, 0)).Euler(Vector3(90, 0, 0)).Scale(metresPerPixel);
    face.Add<Canvas>()->renderMode = RenderMode::WorldSpace;
    face.go()->GetOrAddComponent<RectTransform>()->SetSizeDelta(pixels);
    return face.go();
}

}  // namespace

// The list is made once and keeps its address, so references to it stay valid. The name serves as
// the key in PassengerPrefab and has to be unique, since a second entry with the same name would
// replace the first.
const std::vector<PassengerLook>& PassengerLooks() {
    static const std::vector<PassengerLook> looks = {
        {"PassengerMan", 1.f, 1.05f, Color(0.93f, 0.76f, 0.62f, 1), Color(0.25f, 0.17f, 0.1f, 1),
         Color(0.2f, 0.35f, 0.65f, 1), Color(0.2f, 0.2f, 0.24f, 1), false},
        {"PassengerWoman", 0.95f, 0.92f, Color(0.96f, 0.8f, 0.68f, 1), Color(0.55f, 0.3f, 0.12f, 1),
         Color(0.75f, 0.2f, 0.3f, 1), Color(0.3f, 0.22f, 0.3f, 1), true},
        {"PassengerBoy", 0.68f, 0.95f, Color(0.9f, 0.72f, 0.58f, 1), Color(0.85f, 0.65f, 0.3f, 1),
         Color(0.25f, 0.65f, 0.3f, 1), Color(0.25f, 0.3f, 0.55f, 1), false},
        {"PassengerGirl", 0.64f, 0.9f, Color(0.96f, 0.8f, 0.7f, 1), Color(0.35f, 0.2f, 0.1f, 1),
         Color(0.95f, 0.6f, 0.2f, 1), Color(0.9f, 0.5f, 0.65f, 1), true},
        {"PassengerOldMan", 0.96f, 1.1f, Color(0.88f, 0.72f, 0.62f, 1), Color(0.82f, 0.82f, 0.8f, 1),
         Color(0.45f, 0.35f, 0.22f, 1), Color(0.35f, 0.33f, 0.3f, 1), false},
        {"PassengerOldWoman", 0.9f, 1.f, Color(0.9f, 0.76f, 0.66f, 1), Color(0.88f, 0.88f, 0.9f, 1),
         Color(0.5f, 0.35f, 0.6f, 1), Color(0.3f, 0.25f, 0.35f, 1), true},
    };
    return looks;
}

// The first call registers the templates of all looks, whichever name is asked for. An unknown
// name gives null, so callers have to check; any other pointer stays valid, because the map is
// static and never changes afterwards.
const PrefabOf<PassengerHandle>* PassengerPrefab(const std::string& prefabName) {
    static const std::map<std::string, PrefabOf<PassengerHandle>> prefabs = [] {
        std::map<std::string, PrefabOf<PassengerHandle>> m;
        for (const PassengerLook& look : PassengerLooks())
            m[look.prefabName] =
                Prefabs::Register<PassengerHandle>(look.prefabName, [look] { return BuildPassenger(look); });
        return m;
    }();
    auto it = prefabs.find(prefabName);
    return it == prefabs.end() ? nullptr : &it->second;
}

// An invisible walker restricted to the bus floor, with a height of 1.8 for passengers of every
// size. The handle is the agent component itself.
const PrefabOf<NavMeshAgent*>& ShadowAgentPrefab() {
    static const auto prefab = Prefabs::Register<NavMeshAgent*>("ShadowAgent", [] {
        return Make("ShadowAgent").Add<NavMeshAgent>([](NavMeshAgent& a) {
            a.SetAcceleration(12.f);
            a.SetAngularSpeed(360.f);
            a.SetHeight(1.8f);
            a.SetAreaMask(Layers::MaskOf(Layers::busFloorAreaType));
        });
    });
    return prefab;
}

// A bundle of notes with its amount printed on top. The unit keeps pointers to the collider, the
// renderer and the label, and all three sit on child objects.
const PrefabOf<CashUnit*>& CashBundlePrefab() {
    static const auto prefab = Prefabs::Register<CashUnit*>("CashBundle", [] {
        auto bundle = Make("CashBundle").Layer(Layers::kInteractable);
        auto notes = Make("Look", bundle).Scale(Vector3(0.15f, 0.02f, 0.07f)).Mesh(PrimitiveType::Cube)
                         .Paint(Color(0.45f, 0.72f, 0.45f, 1));
        auto* unit = bundle.Add<CashUnit>();
        unit->unitCollider = Make("Hold", bundle).Scale(Vector3(0.15f, 0.02f, 0.07f)).Box(true).go()->GetComponent<BoxCollider>();
        unit->itemRenderer = notes.go()->GetComponent<Renderer>();
        unit->animationTime = 0.2f;
        // 150 by 70 pixels at a millimetre each match the notes' 0.15 by 0.07, and 0.0105 lifts
        // the face half a millimetre above their top at 0.01.
        auto face = CardFace(bundle, {150, 70}, 0.001f, 0.0105f);
        // The label starts empty; its text depends on the amount, which the template does not
        // know.
        unit->valueTMP = MakeUi("Value", face).Fill().AddLabel("", 40.f, TextAnchor::MiddleCenter);
        return unit;
    });
    return prefab;
}

const PrefabOf<CardUnit*>& BankCardPrefab() {
    static const auto prefab = Prefabs::Register<CardUnit*>("BankCard", [] {
        auto card = CardBody("BankCard", Vector3(0.085f, 0.004f, 0.054f), Color(0.15f, 0.3f, 0.6f, 1));
        auto* unit = card.Add<CardUnit>();
        // The collider is 0.01 high around a card only 0.004 thick, which makes the thin card
        // easier to hit.
        unit->unitCollider = Make("Hold", card).Scale(Vector3(0.085f, 0.01f, 0.054f)).Box(true).go()->GetComponent<BoxCollider>();
        // The child is found by the name CardBody gives it, and the result is used without a
        // check, so the two names must stay the same.
        unit->itemRenderer = card.go()->transform().Find("Look")->gameObject().GetComponent<Renderer>();
        unit->animationTime = 0.2f;
        unit->invalidColorToTarget = 0.15f;
        unit->invalidColorToOriginal = 0.35f;
        auto face = CardFace(card, {85, 54}, 0.001f, 0.0025f);
        MakeUi("Chip", face).Rect({0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {8, 4}, {16, 12}).AddImage(Color(0.9f, 0.8f, 0.3f, 1));
        auto invalid = MakeUi("Invalid", face);
        invalid.Fill().AddImage(Color(0.8f, 0.1f, 0.1f, 0.6f));
        MakeUi("Sign", invalid.go()).Fill().AddLabel("X", 40.f, TextAnchor::MiddleCenter);
        // The red sheet with its X covers the whole face and is added after the chip, so it lies
        // over it. It starts hidden, and the unit gets the object to show for an invalid card.
        invalid.go()->SetActive(false);
        unit->invalidCanvas = invalid.go();
        return unit;
    });
    return prefab;
}

const PrefabOf<TravelPassUnit*>& TravelPassCardPrefab() {
    static const auto prefab = Prefabs::Register<TravelPassUnit*>("TravelPassCard", [] {
        // The sprite table belongs to the world the card is made in.
        RegisterAvatarSprites();
        auto card = CardBody("TravelPassCard", Vector3(0.1f, 0.004f, 0.065f), Color(0.95f, 0.95f, 0.9f, 1));
        auto* unit = card.Add<TravelPassUnit>();
        unit->unitCollider = Make("Hold", card).Scale(Vector3(0.1f, 0.01f, 0.065f)).Box(true).go()->GetComponent<BoxCollider>();
        unit->itemRenderer = card.go()->transform().Find("Look")->gameObject().GetComponent<Renderer>();
        unit->animationTime = 0.2f;
        // The same kind of face as on the bank card but at half the metres per pixel, which gives
        // the small text and the photo twice the resolution.
        auto face = CardFace(card, {200, 130}, 0.0005f, 0.0025f);
        // The unit holds the pass as an item, and this second component has the photo and the text
        // lines of its face. It reaches the unit through its pass pointer.
        auto* view = card.Add<TravelPassCard>();
        view->pass = unit;
        view->photo = MakeUi("Photo", face).Rect({0, 1}, {0, 1}, {0, 1}, {8, -8}, {72, 90}).AddImage();
        // One text line to the right of the photo. The photo ends at 8 + 72 = 80 pixels and the
        // text runs from 88 to 194 of the 200. The lines are 34 apart and 26 high, which leaves
        // gaps of 8.
        auto line = [&](const char* name, float y, float size) {
            return MakeUi(name, face).Rect({0, 1}, {0, 1}, {0, 1}, {88, y}, {106, 26}).AddLabel("", size);
        };
        view->fullName = line("FullName", -10.f, 16.f);
        view->dateOfBirth = line("DateOfBirth", -44.f, 16.f);
        view->expireDate = line("ExpireDate", -78.f, 16.f);
        return unit;
    });
    return prefab;
}

// Every caller gets the same factory. Its template is set once, but the socket is replaced on each
// call, and that also reaches those who kept the pointer from an earlier call.
std::shared_ptr<const CashFactory> CashFactoryAsset() {
    static const auto factory = [] {
        auto f = std::make_shared<CashFactory>();
        f->itemPrefab = CashBundlePrefab().untyped();
        return f;
    }();
    // The socket of the asset store now: a new store (a new data folder) has new sockets.
    factory->moneyManagerSocket = Assets::Shared<Player::MoneyManagerSocket>();
    return factory;
}

// Needs no socket, so unlike the cash and travel pass factories nothing has to be renewed after
// the first call.
std::shared_ptr<const CardFactory> CardFactoryAsset() {
    static const auto factory = [] {
        auto f = std::make_shared<CardFactory>();
        f->itemPrefab = BankCardPrefab().untyped();
        return f;
    }();
    return factory;
}

std::shared_ptr<const TravelPassFactory> TravelPassFactoryAsset() {
    static const auto factory = [] {
        auto f = std::make_shared<TravelPassFactory>();
        f->itemPrefab = TravelPassCardPrefab().untyped();
        f->fSexKey = "sex_female";
        f->mSexKey = "sex_male";
        f->childAgeKey = "age_child";
        f->adultAgeKey = "age_adult";
        f->olderAgeKey = "age_older";
        f->humanTypeKey = "type_human";
        f->alienTypeKey = "type_alien";
        f->robotTypeKey = "type_robot";
        // Taken once, when the factory is first made; names added to the list after that do not
        // reach it.
        f->avatars = AvatarNames();
        return f;
    }();
    // Renewed on every call for the same reason as the socket of the cash factory.
    factory->passengersManagerSocket = Assets::Shared<PassengersManagerSocket>();
    return factory;
}

// The calls are made for their side effect, and the results are dropped. Each accessor registers
// only the first time, so calling this again, or after one of the templates has already been used,
// registers nothing twice.
void RegisterPassengerPrefabs() {
    ShadowAgentPrefab();
    for (const PassengerLook& look : PassengerLooks()) PassengerPrefab(look.prefabName);
    CashBundlePrefab();
    BankCardPrefab();
    TravelPassCardPrefab();
}

}  // namespace Scenes
