/*
 * Builds the inspector from one uniformed body, either as the acting character behind the prefab
 * or as a still figure. UniformedBody makes the person, dresses it and records its renderers in
 * the handle; both builders then add their components to the same root. The acting version needs
 * its components created before they are wired, because the AI, the animations and the controller
 * hold pointers to one another. The handle carries those pointers between the steps and out to the
 * caller.
 */
#include "game/scenes/prefabs/ControllerPrefab.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioSource.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/geom/Material.h"
#include "engine/geom/Mesh.h"
#include "engine/geom/MeshRenderer.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/ObjectBuilder.h"
#include "game/frame/IGameEndManager.h"
#include "game/frame/IPassengersManager.h"
#include "game/frame/IShopkeeperManager.h"
#include "game/frame/Layers.h"
#include "game/frame/ShadowAgentTieToObject.h"
#include "game/frame/SoundController.h"
#include "game/passengers/RagdollController.h"
#include "game/scenes/kit/VertexColoured.h"
#include "game/scenes/prefabs/PassengerPrefabs.h"
#include "game/visitors/CatchPlayerTrigger.h"
#include "game/visitors/Controller.h"
#include "game/visitors/ControllerAI.h"
#include "game/visitors/ControllerAnimations.h"
#include "game/visitors/ControllerMaterial.h"
#include "game/visitors/ControllerSounds.h"

namespace Scenes {

using namespace engine;

namespace {

// The opaque and the translucent variant differ only in the flag. Colour sits in the mesh
// vertices, so skin, cap and badge can share one material, and a fade needs a single opaque and
// translucent pair for the whole body.
std::shared_ptr<const Material> UniformMaterial(bool translucent) {
    return VertexColourMaterial("InspectorBody", 0.1f, translucent);
}

// Built on the first call and kept for the life of the program, so the returned reference stays
// valid after the body is built.
const PassengerLook& UniformedLook() {
    static const PassengerLook look{kInspectorPrefab, 1.f, 1.12f, Color(0.9f, 0.74f, 0.6f, 1), Color(0.16f, 0.12f, 0.1f, 1),
                                    Color(0.1f, 0.16f, 0.36f, 1), Color(0.08f, 0.1f, 0.2f, 1), false};
    return look;
}

// A drawn part of the uniform in one colour, faded with the body.
void UniformPart(Transform* parent, const char* name, PrimitiveType type, const Vector3& at, const Vector3& scale,
                 const Color& color, InspectorHandle& h) {
    auto part = Make(name, parent).Local(at).Scale(scale);
    // Each part paints a copy of the primitive. The colours are stored in the mesh itself, so the
    // navy cap and the gold band, both cylinders, could not differ if they used one mesh.
    auto mesh = std::make_shared<engine::Mesh>(*engine::Mesh::Primitive(type));
    // One colour entry per vertex, so the list has to be sized from this very mesh.
    mesh->SetColors(std::vector<Color>(std::size_t(mesh->vertexCount()), color));
    part.Mesh(mesh);
    auto* r = part.go()->GetOrAddComponent<MeshRenderer>();
    r->SetSharedMaterial(UniformMaterial(false));
    // BuildInspector hands this list to ControllerMaterial. A part missing from it would keep its
    // opaque material while the rest of the body fades.
    h.bodyRenderers.push_back(r);
}

// Gives each sound a child object and source of its own, so one clip's volume and pitch can change
// without touching another's. The source belongs to that child; callers keep only a plain pointer.
AudioSource* Voice(Transform* parent, const char* name, const char* clip, float volume = 1.f) {
    return Make(name, parent).Add<AudioSource>([&](AudioSource& s) {
        s.SetClip(AudioClips::Get(clip));
        s.outputAudioMixerGroup = Utils::soundController::EffectsGroup();
        s.SetVolume(volume);
        s.spatialBlend = 1.f;
    });
}

// The uniformed body, its animator and its uniform, without what makes it act.
PersonBody UniformedBody(InspectorHandle& h) {
    PersonBodyOptions options;
    options.rootLayer = Layers::kInspector;
    options.material = UniformMaterial(false);
    options.animatorController = Assets::Load<AnimatorController>("animators/inspector");
    PersonBody body = BuildPersonBody(UniformedLook(), options);
    // Broader in the shoulders than a passenger.
    body.ownAgent->SetRadius(0.2f);
    h.root = body.root;
    h.animator = body.animator;
    // This assignment replaces the whole list, so it must come before the UniformPart calls below,
    // which append to it. Done afterwards, it would drop the uniform from the fade.
    h.bodyRenderers = body.bodyRenderers;
    // The bone indices rely on the order in which BuildPersonBody fills the list: 1 is the spine,
    // 2 the head and 6 the lower right arm. Reordering the bones there would hang the cap or the
    // clipboard on the wrong limb.
    GameObject* head = body.bones[2];
    GameObject* spine = body.bones[1];
    GameObject* lowerArmR = body.bones[6];

    // The uniform: a peaked cap with a gold band, a badge on the chest, a clipboard in hand.
    const Color navy(0.08f, 0.11f, 0.26f, 1), gold(0.95f, 0.78f, 0.25f, 1), black(0.05f, 0.05f, 0.06f, 1);
    // The parts are children of bones, with offsets in the bone's own space, so they follow the
    // animated pose without any code of their own.
    UniformPart(&head->transform(), "Cap", PrimitiveType::Cylinder, {0, 0.24f, 0}, {0.27f, 0.06f, 0.27f}, navy, h);
    UniformPart(&head->transform(), "CapBand", PrimitiveType::Cylinder, {0, 0.2f, 0}, {0.255f, 0.02f, 0.255f}, gold, h);
    UniformPart(&head->transform(), "Visor", PrimitiveType::Cube, {0, 0.19f, 0.13f}, {0.2f, 0.015f, 0.1f}, black, h);
    UniformPart(&spine->transform(), "Badge", PrimitiveType::Cube, {0.08f, 0.36f, 0.15f}, {0.07f, 0.07f, 0.015f}, gold, h);
    UniformPart(&spine->transform(), "Belt", PrimitiveType::Cylinder, {0, 0.02f, 0}, {0.36f, 0.03f, 0.3f}, black, h);
    UniformPart(&lowerArmR->transform(), "Clipboard", PrimitiveType::Cube, {0, -0.3f, 0.08f}, {0.16f, 0.22f, 0.015f},
                Color(0.85f, 0.82f, 0.7f, 1), h);

    return body;
}

InspectorHandle BuildInspector() {
    InspectorHandle h;
    PersonBody body = UniformedBody(h);
    ObjectBuilder root = ObjectBuilder::On(body.root);
    h.ragdoll = root.Add<Passengers::RagdollController>([&](Passengers::RagdollController& r) {
        r.animator = body.animator;
        r.ragdollRoot = body.hips;
        r.mainRigidbody = body.mainBody;
        r.mainCollider = body.mainCollider;
    });
    // Fetched once and passed on below, so the AI, the catch trigger and the controller all hold
    // the same inspectors' socket.
    auto inspectors = Assets::Shared<Controllers::ControllerManagerSocket>();
    auto passengers = Assets::Shared<Passengers::PassengersManagerSocket>();

    // These three are added empty because they refer to each other; their fields are filled at the
    // end, once the sounds and the catch trigger exist too.
    h.ai = root.Add<Controllers::ControllerAI>();
    h.animations = root.Add<Controllers::ControllerAnimations>();
    h.controller = root.Add<Controllers::Controller>();

    Transform* voices = Make("Sounds", body.root).Local(Vector3(0, 1.5f, 0)).tr();
    h.sounds = root.Add<Controllers::ControllerSounds>([&](Controllers::ControllerSounds& s) {
        s.stepSound = Voice(voices, "Step", "inspectorStep", 0.6f);
        s.stepMinPitch = 0.9f;
        s.stepMaxPitch = 1.05f;
        s.stepVolumeRange = 0.08f;
        s.stepVolumeFollowPlayerIncrease = 0.25f;
        s.catchPlayerSound = Voice(voices, "CatchPlayer", "inspectorCatchPlayer");
        s.noScammerReactionSound = Voice(voices, "NoScammerReaction", "inspectorNoScammerReaction");
        s.noScammerMinPitch = 0.9f;
        s.noScammerMaxPitch = 1.1f;
        s.scammerReactionSound = Voice(voices, "ScammerReaction", "inspectorScammerReaction");
        s.checkSound = Voice(voices, "Check", "inspectorCheck");
        s.foundScammerSound = Voice(voices, "FoundScammer", "inspectorFoundScammer");
        s.throwSound = Voice(voices, "Throw", "inspectorThrow");
        s.getHitSound = Voice(voices, "GetHit", "inspectorGetHit");
        s.leaveBusSound = Voice(voices, "LeaveBus", "inspectorLeaveBus");
        s.shrinkSound = Voice(voices, "Shrink", "inspectorShrink");
        s.screamMenuSound = Voice(voices, "ScreamMenu", "inspectorScreamMenu");
    });

    // Has to follow both UniformedBody, which fills the renderer list, and the creation of the
    // controller it points to.
    h.material = root.Add<Controllers::ControllerMaterial>([&](Controllers::ControllerMaterial& m) {
        m.shopkeeperManagerSocket = Assets::Shared<Shopkeepers::ShopkeeperManagerSocket>();
        m.passengersManagerSocket = passengers;
        m.regularController = h.controller;
        // The renderers are copied at this moment. A part added to the handle later would not be
        // in the component's list.
        for (Renderer* r : h.bodyRenderers) m.meshRenderers.emplace_back(r);
        m.defaultMat = UniformMaterial(false);
        m.translucentMat = UniformMaterial(true);
        m.timeToTransparent = 0.3f;
        m.timeToOpaque = 0.3f;
        m.maxTransparency = 0.25f;
        m.hideDistance = 2.f;
    });

    // The caught player's view: in the inspector's grip, looking back at its face.
    auto caught = Make("CaughtCamera", body.root).Local(Vector3(0, 1.55f, 0.55f)).Euler(Vector3(8, 180, 0));
    h.caughtCamera = caught.Add<VirtualCamera>([](VirtualCamera& v) {
        v.priority = 0;
        v.lens.fieldOfView = 70.f;
    });
    // The body is kinematic and weightless and its collider is off, so the camera rides along with
    // the inspector and neither falls nor pushes against it. Both are handed to the catch trigger
    // together with the kick-out force.
    auto* caughtRb = caught.Add<Rigidbody>([](Rigidbody& r) {
        r.SetMass(2.f);
        r.SetIsKinematic(true);
        r.SetUseGravity(false);
    });
    auto* caughtCollider = caught.Add<SphereCollider>([](SphereCollider& c) {
        c.SetRadius(0.2f);
        c.SetEnabled(false);
    });

    // The catch: a ring around the body, on a kinematic body of its own so that its contacts
    // are not the inspector's; on only while it chases.
    auto catchB = Make("CatchPlayerTrigger", body.root).Local(Vector3(0, 0.9f, 0)).Layer(Layers::kIgnoreRaycast);
    catchB.Add<Rigidbody>([](Rigidbody& r) {
        r.SetIsKinematic(true);
        r.SetUseGravity(false);
    });
    // The sphere is centred 0.9 above the root, so its reach is 1.9 at that height but less at the
    // feet: the root of 1.9² - 0.9², about 1.67 at unit scale. That is still just beyond the AI's
    // stopping distance of 1.6; raising that distance or shrinking this radius could leave a
    // stopped inspector short of the player.
    catchB.Add<SphereCollider>([](SphereCollider& c) {
        c.SetRadius(1.9f);
        c.SetIsTrigger(true);
    });
    h.catchTrigger = catchB.Add<Controllers::CatchPlayerTrigger>([&](Controllers::CatchPlayerTrigger& t) {
        t.controllerManagerSocket = inspectors;
        t.aiController = h.ai;
        t.playerMask = Layers::kPlayerMask;
        t.caughtVirtualCamera = h.caughtCamera;
        t.caughtCameraRb = caughtRb;
        t.caughtCameraCollider = caughtCollider;
        t.kickedOutForce = 4.f;
        t.gameEndManagerSocket = Assets::Shared<GameEnd::GameEndManagerSocket>();
    });
    // Switched off only after its components are attached and filled. The AI keeps a pointer to
    // the trigger, so it can still be reached while the object is inactive.
    catchB.Active(false);

    Controllers::ControllerAI& ai = *h.ai;
    ai.regularController = h.controller;
    ai.animationsController = h.animations;
    ai.ownAgent = body.ownAgent;
    ai.shadowAgentTieToObject = body.shadowAgentTie;
    ai.controllerManagerSocket = inspectors;
    ai.passengersManagerSocket = passengers;
    ai.soundsController = h.sounds;
    ai.ragdollController = h.ragdoll;
    ai.catchPlayerTrigger = h.catchTrigger;
    ai.shadowAgentSpeed = 1.6f;
    // Equal to the radius UniformedBody sets on the body's own agent. Change the two together, or
    // the agents will keep different clearances.
    ai.shadowAgentRadius = 0.2f;
    ai.shadowAgentStoppingDistance = 1.6f;
    ai.busFloorAreaType = Layers::busFloorAreaType;
    ai.busStopAreaType = Layers::busStopAreaType;
    ai.maxWaitForPassengerToStandUpTime = 6.f;
    // Larger than the stopping distance of 1.6, which leaves 0.9 of slack for an inspector that
    // has halted beside a passenger.
    ai.maxDistanceToPassenger = 2.5f;
    ai.entranceStopDistance = 0.8f;
    ai.leaveBusStoppingDistance = 0.8f;

    h.animations->animator = body.animator;
    // Closes the loop with the AI, which already holds the animations; this is why neither could
    // be completed when it was added.
    h.animations->aiController = h.ai;
    // Short: the rate restarts at -1 every frame, so a long smoothing would never reach the top speed.
    h.animations->velocitySmoothing = 0.02f;

    Controllers::Controller& c = *h.controller;
    c.controllerManagerSocket = inspectors;
    c.aiController = h.ai;
    c.animationsController = h.animations;
    c.soundsController = h.sounds;
    c.ragdollController = h.ragdoll;
    c.rb = body.mainBody;
    // The uniform's renderers are appended after the body's, so the front entry is the body's
    // first renderer whenever the body has one. An empty list gives null.
    c.meshRenderer = h.bodyRenderers.empty() ? nullptr : h.bodyRenderers.front();
    c.centerPoint = Make("CenterPoint", body.root).Local(Vector3(0, 1.f, 0)).tr();
    c.destroyDelay = 1.f;
    c.busMask = Layers::kBusMask;
    c.passengerRagdollsMask = Layers::kRagdollBonesMask;
    c.flyOutPower = 5.f;
    c.rotateSpeed = 6.f;
    // The limits from here to the damage values come in pairs for impact, mass, stopping time and
    // damage. Keep each minimum below its maximum when tuning them.
    c.minImpactToGetHit = 2.f;
    c.maxImpactToGetHit = 10.f;
    c.minMassToGetHit = 2.f;
    c.maxMassToGetHit = 15.f;
    c.minTimeToStop = 0.5f;
    c.maxTimeToStop = 2.f;
    c.minDamageWhenGetHit = 1.f;
    c.maxDamageWhenGetHit = 3.f;
    c.mayGetHitCooldown = 0.5f;
    return h;
}

}  // namespace

// Fills only part of the handle: root, animator, renderers, animations and sounds. The AI,
// controller, ragdoll, material, caught camera and catch trigger are not assigned, so code that
// takes either kind of inspector must not count on them.
InspectorHandle BuildInspectorFigure() {
    InspectorHandle h;
    PersonBody body = UniformedBody(h);
    // It stands where it is put: no fall, no walking, no bus to tie to.
    if (body.mainBody) body.mainBody->SetIsKinematic(true);
    // With the tie disabled the figure keeps the place its caller gives it; the check allows for a
    // body built without one.
    if (body.shadowAgentTie) body.shadowAgentTie->SetEnabled(false);
    ObjectBuilder root = ObjectBuilder::On(body.root);
    h.animations = root.Add<Controllers::ControllerAnimations>([&](Controllers::ControllerAnimations& a) {
        a.animator = body.animator;
        // No aiController is set here, unlike in BuildInspector; the component gets this flag
        // instead.
        a.isMainMenu = true;
    });
    Transform* voices = Make("Sounds", body.root).Local(Vector3(0, 1.5f, 0)).tr();
    h.sounds = root.Add<Controllers::ControllerSounds>([&](Controllers::ControllerSounds& s) {
        // Only these two voices are created. The other sound fields are left as the component
        // declares them, so a new sound used on the figure must be added here as well.
        s.checkSound = Voice(voices, "Check", "inspectorCheck");
        s.screamMenuSound = Voice(voices, "ScreamMenu", "inspectorScreamMenu");
    });
    return h;
}

const PrefabOf<InspectorHandle>& ControllerPrefab() {
    // The static local registers the builder on the first call only; later calls return the same
    // prefab. The figure is not registered and is built afresh by each call to
    // BuildInspectorFigure.
    static const auto prefab = Prefabs::Register<InspectorHandle>(kInspectorPrefab, [] { return BuildInspector(); });
    return prefab;
}

}  // namespace Scenes
