/*
 * Builds, from painted primitives, the items passengers carry, the drops those items release, the
 * spills some drops leave, and the money and valuables to pick up. Each prefab is a builder
 * function stored under a name: it makes a root, a shared helper sets the fields common to its
 * family, and the caller then fills in or overrides the rest. An item's component can hold the
 * prefab of its drop, and a drop the prefab of its spill or of further drops. Most prefabs sit in
 * function-local statics, so asking for one registers it once; RegisterItemPrefabs asks for them
 * all, so that they can be found by name.
 */
#include "game/scenes/prefabs/ItemPrefabs.h"

#include <functional>
#include <map>
#include <string>
#include <tuple>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/anim/ParticleSystemRenderer.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Assets.h"
#include "engine/geom/Material.h"
#include "engine/geom/Mesh.h"
#include "engine/geom/MeshRenderer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/ObjectBuilder.h"
#include "engine/scene/UiBuilder.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/frame/IBalanceManager.h"
#include "game/frame/IMoneyManager.h"
#include "game/frame/IStatsManager.h"
#include "game/frame/Layers.h"
#include "game/frame/SoundController.h"
#include "game/passengers/items/AdditionalAttackers.h"
#include "game/passengers/items/AdditionalAuras.h"
#include "game/passengers/items/AdditionalBursters.h"
#include "game/passengers/items/AdditionalDrinks.h"
#include "game/passengers/items/AdditionalDroppers.h"
#include "game/passengers/items/AdditionalReleasers.h"
#include "game/passengers/items/AdditionalTeleportRemote.h"
#include "game/passengers/pickups/PickupableMoney.h"
#include "game/passengers/pickups/ValuablePickupableItem.h"
#include "game/passengers/spills/WetDecal.h"
#include "game/scenes/kit/VertexColoured.h"

namespace Scenes {

using namespace engine;
using namespace Passengers;
using namespace Passengers::AdditionalItems;
using Item = Passengers::AdditionalItems::AdditionalItem;

namespace {

// Layers drops land on, knock and burst against.
constexpr int kLandMask = Layers::kGroundMask | Layers::kObstaclesMask | Layers::MaskOf(Layers::kSittingObstacle);
// What a spill treats as an NPC: the inspector counts as well as the passengers. Drops and
// attacking items use the passenger layers alone, so they leave the inspector out.
constexpr int kNpcsMask = Layers::kPassengersMask | Layers::kInspectorMask;

// Keeps one copy of the builder in the registry and one in the returned handle. The order matters:
// the registry gets its copy first, because after the move `build` may be empty.
Prefab Register(const std::string& name, std::function<GameObject*()> build) {
    Prefabs::Register(name, build);
    return Prefab{name, std::move(build)};
}

// One look for all painted pieces. The colour is not a parameter here because it goes into the
// mesh through Coloured, so pieces of different colours can share this material.
std::shared_ptr<const Material> ItemMaterial(bool translucent) {
    return VertexColourMaterial("Item", 0.2f, translucent);
}

std::shared_ptr<Mesh> Coloured(PrimitiveType type, const Color& color) { return ColouredPrimitive(type, color); }

// Position, scale and turn are in the parent's frame, and the turn can be left out of the braces
// because it defaults to zero. A cylinder's y scale is half its height, as the colliders show: the
// borsch tube's 0.1 goes with a box 0.2 tall, and the oxygen tank's 0.25 with one of 0.5.
struct Shape {
    PrimitiveType type;
    Vector3 at;
    Vector3 scale;
    Color color;
    Vector3 euler{0.f};
};

/// A drawn piece; pieces are built before their root is turned, so Euler is local.
Renderer* Piece(Transform* parent, const char* name, const Shape& s) {
    auto b = Make(name, parent).Local(s.at).Euler(s.euler).Scale(s.scale).Mesh(Coloured(s.type, s.color));
    // Only a renderer is set up here, no collider, so a piece may stick out of its drop's
    // collision shape. The renderer is returned for the pickups, which keep it as their
    // itemRenderer.
    auto* r = b.go()->GetOrAddComponent<MeshRenderer>();
    r->SetSharedMaterial(ItemMaterial(false));
    return r;
}

// Puts each sound on a child object of its own, so one root can carry several sources with
// separate clips and volumes. By default a sound is a one-shot that waits to be played; looping
// and starting by itself must be asked for. The setup lambda refers to the parameters, so Add has
// to run it before returning.
AudioSource* Sound(Transform* parent, const char* name, const char* clip, float volume = 0.8f, bool loop = false,
                   bool playOnAwake = false) {
    return Make(name, parent).Add<AudioSource>([&](AudioSource& s) {
        s.SetClip(AudioClips::Get(clip));
        s.outputAudioMixerGroup = Utils::soundController::EffectsGroup();
        s.SetVolume(volume);
        s.spatialBlend = 1.f;
        s.loop = loop;
        s.playOnAwake = playOnAwake;
    });
}

// Unlike the pieces, particles take their colour from the material, so each call makes a new one
// instead of sharing.
std::shared_ptr<const Material> ParticleMaterial(const Color& c) {
    auto m = std::make_shared<Material>("ItemParticles", "Particles");
    m->DefineColor("_BaseColor", c);
    m->transparent = true;
    return m;
}

/// A looping effect (loop) or one burst of `burst` particles.
ParticleSystem* Fx(Transform* parent, const char* name, const Vector3& at, const Color& color, bool loop, int burst,
                   float speed = 1.2f, float size = 0.07f) {
    auto fx = Make(name, parent).Local(at);
    auto* ps = fx.Add<ParticleSystem>([&](ParticleSystem& p) {
        p.main.loop = loop;
        // The two modes differ in where particles come from. A loop emits 14 a second that live
        // 0.9 s, so about 13 are alive at once, and `burst` is ignored. A single effect has rate 0
        // and throws all its particles at time 0. The largest burst used here is 40, well under
        // the cap of 80; a bigger one would need maxParticles raised too.
        p.main.duration = loop ? 1.f : 0.6f;
        p.main.startLifetime = loop ? 0.9f : 0.7f;
        p.main.startSpeed = speed;
        p.main.startSize = size;
        p.main.startColor = color;
        p.main.maxParticles = 80;
        p.emission.rateOverTime = loop ? 14.f : 0.f;
        if (!loop) p.emission.bursts = {{0.f, burst}};
    });
    fx.Add<ParticleSystemRenderer>([&](ParticleSystemRenderer& r) { r.SetSharedMaterial(ParticleMaterial(color)); });
    return ps;
}

// The first step of each carried item. It adds the component and gives it both the opaque and the
// translucent form of the material its pieces wear. The root has no children yet at this point;
// the item's own fill function adds the pieces and sets the remaining fields afterwards.
template <class T>
T* ItemRoot(ObjectBuilder& root) {
    auto* item = root.Add<T>();
    item->defaultMat = ItemMaterial(false);
    item->translucentMat = ItemMaterial(true);
    return item;
}

// Drops: a body on the pickup layer that keeps them solid while the ray's collider is still off,
// and the ray's collider on the interactable layer, both on the root's body.
template <class T>
T* DropRoot(ObjectBuilder& root, const Vector3& size, float mass, bool sphere = false) {
    // Common setup for drops, money and valuables. It leaves the kind's own fields, such as
    // forces, masks and timers, to the caller, so a field the caller skips keeps its class
    // default.
    root.Layer(Layers::kInteractable);
    root.Add<Rigidbody>([&](Rigidbody& rb) { rb.SetMass(mass); });
    auto* drop = root.Add<T>();
    auto body = Make("Body", root.tr()).Layer(Layers::kPickupable);
    if (sphere) {
        // For a sphere only size.x counts, as a diameter. The solid body is 4% smaller than the
        // ray's collider and so stays inside it: a 0.12 blob gets radius 0.0576 for the body and
        // 0.06 for the ray. The box branch keeps the same proportion by scaling the size by 0.96.
        body.Add<SphereCollider>([&](SphereCollider& c) { c.SetRadius(size.x * 0.48f); });
        drop->itemCollider = root.Add<SphereCollider>([&](SphereCollider& c) { c.SetRadius(size.x * 0.5f); });
    } else {
        body.Add<BoxCollider>([&](BoxCollider& c) { c.SetSize(size * 0.96f); });
        drop->itemCollider = root.Add<BoxCollider>([&](BoxCollider& c) { c.SetSize(size); });
    }
    drop->rb = root.go()->template GetComponent<Rigidbody>();
    drop->enableColliderDelay = 0.4f;
    drop->busMask = LayerMask(Layers::kBusMask);
    drop->collisionSoundMask = LayerMask(kLandMask);
    drop->hitSound = Sound(root.tr(), "HitSound", "pickupKnock", 0.6f);
    drop->animationTime = 0.25f;
    return drop;
}

// The function may share its name with the Stats namespace, because a name in front of `::` is
// looked up only among namespaces and types. Spills and several drops are all given their socket
// through here.
std::shared_ptr<Stats::StatsManagerSocket> Stats() { return Assets::Shared<Stats::StatsManagerSocket>(); }

// Spills lie in their root's x-y plane with the root turned 90° about x, so a turn about the
// root's own z (the random angle a spill gets) is a turn about the vertical.
template <class T>
T* SpillRoot(ObjectBuilder& root, float diameter, const Color& color, const char* appearClip) {
    // Lays the spill out flat, before it is turned. The later turn of 90° about x sends local z to
    // down, so negative z here means above the floor. The pieces are themselves turned by 90° to
    // bring a cylinder's axis onto z.
    auto* d = root.Add<T>();
    auto look = Make("Look", root.tr());
    Piece(look.tr(), "Puddle", {PrimitiveType::Cylinder, {0.f, 0.f, -0.004f}, {diameter, 0.004f, diameter}, color,
                                {90.f, 0.f, 0.f}});
    // The off-centre blot breaks the round outline. For a 0.9 spill it sits at (0.27, 0.135) and
    // is 0.405 by 0.36, so it reaches past the puddle's 0.45 radius. It lies 0.001 higher than the
    // puddle, so that the two overlapping top faces do not share one plane and flicker.
    Piece(look.tr(), "Blot", {PrimitiveType::Cylinder, {diameter * 0.3f, diameter * 0.15f, -0.005f},
                              {diameter * 0.45f, 0.004f, diameter * 0.4f}, color, {90.f, 0.f, 0.f}});
    // A box 0.3 deep centred at z -0.15 spans z from -0.3 to 0, which after the turn is from the
    // floor up to 0.3 above it. Feet and a mop pass through it, since it is a trigger and blocks
    // nothing. Its base is a square as wide as the puddle, so its corners lie outside the drawn
    // circle.
    root.Add<BoxCollider>([&](BoxCollider& c) {
        c.SetSize({diameter, diameter, 0.3f});
        c.SetCenter({0.f, 0.f, -0.15f});
        c.SetIsTrigger(true);
    });
    d->statsManagerSocket = Stats();
    d->npcsMask = LayerMask(kNpcsMask);
    d->playerMask = LayerMask(Layers::kPlayerMask);
    d->mopMask = LayerMask(Layers::kMopMask);
    d->walkSound = Sound(root.tr(), "Squelch", "spillSquelch", 0.7f);
    d->walkSoundCooldown = 0.6f;
    // This sound and the particles below are both children named "Appear". The component reaches
    // them through its fields; a search by name could find either one.
    d->appearSound = Sound(root.tr(), "Appear", appearClip, 0.8f);
    d->cleanSound = Sound(root.tr(), "Clean", "mopScrub", 0.7f);
    d->cleanedSound = Sound(root.tr(), "Cleaned", "spillCleaned", 0.8f);
    d->timeToClean = 1.5f;
    d->busFloorHeight = 0.005f;
    // The idle effect is a slow, faint loop in the spill's colour at 0.6 alpha, while the appear
    // effect below is a single burst of 16 in the full colour.
    d->idleParticles = Fx(root.tr(), "Idle", {0.f, 0.f, -0.05f}, Color(color.r, color.g, color.b, 0.6f), true, 0, 0.15f, 0.04f);
    d->appearParticles = Fx(root.tr(), "Appear", {0.f, 0.f, -0.05f}, color, false, 16, 1.5f, 0.06f);
    d->animator = root.Add<Animator>([](Animator& a) { a.SetController(Assets::Load<AnimatorController>("animators/spill")); });
    return d;
}

// Called as the last step of a spill's build, when all children and the trigger are in place, so
// everything above can be laid out in the unturned frame and tips over together with the root.
void TurnSpill(ObjectBuilder& root) { root.transform().SetRotation(Quat::Euler(Vector3(90.f, 0.f, 0.f))); }

// These are objects at namespace scope, read when the prefab functions below first run. Those
// functions should therefore not be called from another file's static initialiser, where these
// colours might not be constructed yet.
const Color kBorsch(0.7f, 0.08f, 0.15f, 1.f), kSunscreen(0.98f, 0.93f, 0.75f, 1.f), kPickles(0.45f, 0.65f, 0.2f, 1.f),
    kFeed(0.72f, 0.55f, 0.3f, 1.f), kWater(0.35f, 0.6f, 0.95f, 1.f), kGlass(0.7f, 0.9f, 0.8f, 1.f),
    kMetal(0.6f, 0.62f, 0.65f, 1.f), kDark(0.1f, 0.1f, 0.12f, 1.f), kCorn(1.f, 0.85f, 0.2f, 1.f),
    kRed(0.85f, 0.15f, 0.12f, 1.f), kWhite(0.95f, 0.95f, 0.95f, 1.f), kMint(0.4f, 0.9f, 0.8f, 1.f);

// Spills.

Prefab SpillPrefab(const char* name, float diameter, const Color& color, int kind) {
    // `kind` picks the component: 1 the sunscreen decal, 2 the wet decal with its slip force, 3
    // the one that only changes speed, and any other value the plain cleanable one. Where speed
    // modifiers are set, npsSpeedModifier is a little lower than the player's. The builder copies
    // the colour but only the pointer to the name, so names must be string literals or live as
    // long.
    return Register(name, [=] {
        auto root = Make(name);
        if (kind == 1) {
            auto* d = SpillRoot<AdditionalSunscreenDecal>(root, diameter, color, "spillAppear");
            d->npsSpeedModifier = 0.6f;
            d->playerSpeedModifier = 0.7f;
            d->becomeSlipperySound = Sound(root.tr(), "Slippery", "becomeSlippery");
        } else if (kind == 2) {
            auto* d = SpillRoot<Utils::WetDecal>(root, diameter, color, "spillAppear");
            d->npsSpeedModifier = 0.8f;
            d->playerSpeedModifier = 0.85f;
            d->slipSound = Sound(root.tr(), "Slip", "spillSlip");
            d->slipForce = 120.f;
        } else if (kind == 3) {
            auto* d = SpillRoot<Utils::SpeedModifyingDecal>(root, diameter, color, "spillAppear");
            d->npsSpeedModifier = 0.5f;
            d->playerSpeedModifier = 0.6f;
        } else {
            SpillRoot<Utils::CleanableDecal>(root, diameter, color, "spillAppear");
        }
        TurnSpill(root);
        return root.go();
    });
}

// The local static makes the first call register the prefab and later calls return the same
// object. The other prefab functions without parameters follow this pattern, so the references
// they return stay valid and can be kept as pointers.
const Prefab& SunscreenSpill() {
    static const Prefab p = SpillPrefab("SunscreenSpill", 0.9f, kSunscreen, 1);
    return p;
}
const Prefab& FeedSpill() {
    static const Prefab p = SpillPrefab("FeedSpill", 0.8f, kFeed, 3);
    return p;
}
const Prefab& PicklesSpill() {
    static const Prefab p = SpillPrefab("PicklesSpill", 0.6f, kPickles, 2);
    return p;
}
// The only spill of kind 0: it can be cleaned but sets no speed modifier and no slip force. No
// drop here names it, so it becomes known through RegisterItemPrefabs.
const Prefab& PlainSpill() {
    static const Prefab p = SpillPrefab("FloorSpill", 0.7f, Color(0.45f, 0.3f, 0.15f, 1.f), 0);
    return p;
}

// Drops.

const Prefab& MouthwashBlob() {
    static const Prefab p = Register("MouthwashBlob", [] {
        auto root = Make("MouthwashBlob");
        auto* d = DropRoot<AdditionalMouthwashDrop>(root, Vector3(0.12f), 0.1f, true);
        Piece(root.tr(), "Look", {PrimitiveType::Sphere, Vector3(0.f), Vector3(0.12f), kMint});
        // Passengers are added to the usual landing layers, so the blob can also burst on a
        // person. The other drops that set collisionMask use the landing layers alone.
        d->collisionMask = LayerMask(kLandMask | Layers::kPassengersMask);
        d->appearSound = Sound(root.tr(), "Appear", "itemSpit");
        d->forceToApply = 0.35f;
        d->explosionParticles = Fx(root.tr(), "Splash", Vector3(0.f), kMint, false, 24);
        d->explodeSound = Sound(root.tr(), "Splash", "itemSplash");
        d->explosionRadius = 1.2f;
        // Ragdoll bones are included so that passengers who have already fallen are within the
        // splash's reach too; the borsch drop does the same.
        d->passengersMask = LayerMask(Layers::kPassengersMask | Layers::kRagdollBonesMask);
        return root.go();
    });
    return p;
}

const Prefab& BorschDrop() {
    static const Prefab p = Register("TubeBorschDrop", [] {
        auto root = Make("TubeBorschDrop");
        auto* d = DropRoot<AdditionalTubeBorschDrop>(root, {0.07f, 0.2f, 0.07f}, 0.3f);
        // The tube fills the 0.2 tall box exactly. The cap spans 0.09 to 0.13 and so stands 0.03
        // above the box, where it can dip into whatever the drop lands on.
        Piece(root.tr(), "Tube", {PrimitiveType::Cylinder, Vector3(0.f), {0.07f, 0.1f, 0.07f}, kBorsch});
        Piece(root.tr(), "Cap", {PrimitiveType::Cylinder, {0.f, 0.11f, 0.f}, {0.03f, 0.02f, 0.03f}, kWhite});
        d->forceToApply = 3.f;
        d->collisionMask = LayerMask(kLandMask);
        d->appearSound = Sound(root.tr(), "Appear", "dropAppear");
        d->explosionParticles = Fx(root.tr(), "Splash", Vector3(0.f), kBorsch, false, 30);
        d->explodeSound = Sound(root.tr(), "Splash", "itemSplash");
        d->explosionRadius = 1.3f;
        d->passengersMask = LayerMask(Layers::kPassengersMask | Layers::kRagdollBonesMask);
        return root.go();
    });
    return p;
}

// Shared by drops that differ only in component, look and spill. The spill is passed in ready
// made, so it is registered before the drop. Look and collider size are separate arguments and
// must be kept equal by hand; for the cubes used here the two are the same three numbers. No
// forceToApply is set, so the component's own default stands.
template <class T>
Prefab SpillingDropPrefab(const char* name, const Prefab& spill, const Shape& look, const Vector3& size) {
    return Register(name, [=] {
        auto root = Make(name);
        auto* d = DropRoot<T>(root, size, 0.4f);
        Piece(root.tr(), "Look", look);
        d->decalPrefab = spill;
        d->collisionMask = LayerMask(kLandMask);
        d->appearSound = Sound(root.tr(), "Appear", "dropAppear");
        d->busFloorHeight = 0.005f;
        return root.go();
    });
}

const Prefab& SunscreenDrop() {
    static const Prefab p = SpillingDropPrefab<AdditionalSunscreenDrop>(
        "SunscreenDrop", SunscreenSpill(), {PrimitiveType::Cube, Vector3(0.f), {0.06f, 0.16f, 0.04f}, Color(1.f, 0.6f, 0.1f, 1.f)},
        {0.06f, 0.16f, 0.04f});
    return p;
}
const Prefab& FeedBagDrop() {
    static const Prefab p = SpillingDropPrefab<AdditionalAnimalFeedBagDrop>(
        "AnimalFeedBagDrop", FeedSpill(), {PrimitiveType::Cube, Vector3(0.f), {0.25f, 0.3f, 0.12f}, kFeed},
        {0.25f, 0.3f, 0.12f});
    return p;
}

const Prefab& PicklesJarDrop() {
    // Built by hand because the jar needs a stats socket, a throwing force and a cooldown that
    // SpillingDropPrefab does not set. Its spill is asked for inside the builder, so building the
    // first jar can be what registers it.
    static const Prefab p = Register("PicklesJarDrop", [] {
        auto root = Make("PicklesJarDrop");
        auto* d = DropRoot<AdditionalPicklesJarDrop>(root, {0.14f, 0.2f, 0.14f}, 0.6f);
        Piece(root.tr(), "Jar", {PrimitiveType::Cylinder, Vector3(0.f), {0.14f, 0.1f, 0.14f}, Color(0.6f, 0.8f, 0.45f, 1.f)});
        Piece(root.tr(), "Lid", {PrimitiveType::Cylinder, {0.f, 0.105f, 0.f}, {0.12f, 0.01f, 0.12f}, kRed});
        d->statsManagerSocket = Stats();
        d->decalPrefab = PicklesSpill();
        d->forceToApply = 3.f;
        d->collisionMask = LayerMask(kLandMask);
        d->appearSound = Sound(root.tr(), "Appear", "dropAppear");
        d->busFloorHeight = 0.005f;
        d->explodeCooldown = 1.f;
        return root.go();
    });
    return p;
}

const Prefab& HotCorn() {
    // One of the grains the corn bucket's drop scatters. It is light and small, takes only the
    // knock sound that DropRoot gives, and is given a lifetime of 6 s so that grains do not pile
    // up.
    static const Prefab p = Register("HotCorn", [] {
        auto root = Make("HotCorn");
        auto* d = DropRoot<AdditionalCornBucketDropDrop>(root, Vector3(0.06f), 0.05f, true);
        Piece(root.tr(), "Look", {PrimitiveType::Sphere, Vector3(0.f), Vector3(0.06f), kCorn});
        d->forceToApply = 1.5f;
        d->hitPassengersForce = 40.f;
        d->disappearTime = 6.f;
        d->passengersMask = LayerMask(Layers::kPassengersMask);
        return root.go();
    });
    return p;
}

const Prefab& CornBucketDrop() {
    static const Prefab p = Register("CornBucketDrop", [] {
        auto root = Make("CornBucketDrop");
        auto* d = DropRoot<AdditionalCornBucketDrop>(root, {0.2f, 0.24f, 0.2f}, 0.5f);
        Piece(root.tr(), "Bucket", {PrimitiveType::Cylinder, Vector3(0.f), {0.2f, 0.12f, 0.2f}, kRed});
        Piece(root.tr(), "Stripe", {PrimitiveType::Cylinder, Vector3(0.f), {0.205f, 0.03f, 0.205f}, kWhite});
        Piece(root.tr(), "Corn", {PrimitiveType::Sphere, {0.f, 0.12f, 0.f}, {0.19f, 0.08f, 0.19f}, kCorn});
        d->statsManagerSocket = Stats();
        d->forceToApply = 3.f;
        d->hitPassengersForce = 60.f;
        d->appearSound = Sound(root.tr(), "Appear", "dropAppear");
        // The bucket goes by time: it gets an explodeTime of 4 s and, unlike the borsch or the
        // jar, no collisionMask to burst against.
        d->explodeTime = 4.f;
        d->explosionRadius = 1.6f;
        d->explosionForce = 90.f;
        d->passengersMask = LayerMask(Layers::kPassengersMask);
        d->explodeSound = Sound(root.tr(), "Burst", "itemBurst");
        d->explosionParticles = Fx(root.tr(), "Burst", Vector3(0.f), kCorn, false, 40, 2.5f);
        // The six grains come from their own prefab, so their weight and push are tuned in HotCorn
        // and not here. They push with 40, less than the bucket's own 60.
        d->dropPrefab = HotCorn();
        d->dropsToSpawn = 6;
        return root.go();
    });
    return p;
}

const Prefab& BlackHoleDrop() {
    static const Prefab p = Register("BlackHoleBagDrop", [] {
        auto root = Make("BlackHoleBagDrop");
        auto* d = DropRoot<AdditionalBlackHoleBagDrop>(root, Vector3(0.22f), 0.3f, true);
        Piece(root.tr(), "Hole", {PrimitiveType::Sphere, Vector3(0.f), Vector3(0.22f), kDark});
        // The flat ring is 0.36 wide against the 0.22 sphere that collides, so it is decoration
        // only and passes through walls and people.
        Piece(root.tr(), "Ring", {PrimitiveType::Cylinder, Vector3(0.f), {0.36f, 0.01f, 0.36f}, Color(0.55f, 0.2f, 0.9f, 1.f)});
        d->collisionMask = LayerMask(kLandMask);
        d->appearSound = Sound(root.tr(), "Appear", "dropAppear");
        d->forceToApply = 3.f;
        // The negative speed makes the particles run inwards to the centre instead of away from
        // it, which gives the look of suction.
        d->attractParticles = Fx(root.tr(), "Attract", Vector3(0.f), Color(0.55f, 0.2f, 0.9f, 1.f), true, 0, -1.2f, 0.05f);
        d->explodeSound = Sound(root.tr(), "Open", "blackHoleOpen");
        d->explosionRadius = 3.f;
        d->passengersMask = LayerMask(Layers::kPassengersMask);
        // Both layers are needed because a drop lies on two: its root with the ray's collider on
        // the interactable one, its solid body on the pickupable one.
        d->pickupablesMask = LayerMask(Layers::kInteractableMask | Layers::kPickupablesMask);
        d->attractTime = 4.f;
        d->attractForce = 220.f;
        // The hum starts at volume 0 and does not play by itself, so even once it is started it
        // stays silent until its volume is raised.
        d->attractSound = Sound(root.tr(), "Hum", "blackHoleHum", 0.f, true);
        return root.go();
    });
    return p;
}

// Second layer of setup for the bottle and the chicken. It takes a drop that DropRoot has already
// made, adds the sockets, masks and burst effect, and hands it back. Radius, force and timing of
// the burst are left to the caller and must be set after it.
template <class T>
T* BurstingDropBase(ObjectBuilder& root, T* d, const Color& splash) {
    d->statsManagerSocket = Stats();
    d->collisionMask = LayerMask(kLandMask);
    d->passengersMask = LayerMask(Layers::kPassengersMask);
    d->appearSound = Sound(root.tr(), "Appear", "dropAppear");
    d->explodeSound = Sound(root.tr(), "Burst", "itemBurst");
    d->explosionParticles = Fx(root.tr(), "Burst", Vector3(0.f), splash, false, 36, 2.f);
    return d;
}

const Prefab& BabanDrop() {
    static const Prefab p = Register("BabanDrop", [] {
        auto root = Make("BabanDrop");
        auto* d = BurstingDropBase(root, DropRoot<AdditionalBabanDrop>(root, {0.09f, 0.3f, 0.09f}, 0.4f), kGlass);
        // The bottle is 0.24 tall and the neck ends at 0.19, while the 0.3 box ends at 0.15. The
        // top 0.04 of the neck is thus outside the collider.
        Piece(root.tr(), "Bottle", {PrimitiveType::Cylinder, Vector3(0.f), {0.09f, 0.12f, 0.09f}, Color(0.2f, 0.55f, 0.3f, 1.f)});
        Piece(root.tr(), "Neck", {PrimitiveType::Cylinder, {0.f, 0.15f, 0.f}, {0.035f, 0.04f, 0.035f}, Color(0.2f, 0.55f, 0.3f, 1.f)});
        Piece(root.tr(), "Label", {PrimitiveType::Cylinder, Vector3(0.f), {0.095f, 0.04f, 0.095f}, kRed});
        d->forceToApply = 3.f;
        d->explosionRadius = 1.4f;
        d->explosionForce = 80.f;
        d->canExplodeTime = 0.8f;
        d->explodeTime = 5.f;
        return root.go();
    });
    return p;
}

const Prefab& ChickenDrop() {
    static const Prefab p = Register("ChickenDrop", [] {
        auto root = Make("ChickenDrop");
        auto* d = BurstingDropBase(root, DropRoot<AdditionalChickenDrop>(root, {0.22f, 0.26f, 0.3f}, 1.2f), kWhite);
        Piece(root.tr(), "Body", {PrimitiveType::Sphere, Vector3(0.f), {0.22f, 0.22f, 0.3f}, kWhite});
        // Skull, comb and beak hang from one Head object, so moving or turning that object carries
        // all three. Their positions are relative to it: the comb at 0.06 is 0.19 above the
        // chicken's centre.
        auto head = Make("Head", root.tr()).Local({0.f, 0.13f, 0.08f});
        Piece(head.tr(), "Skull", {PrimitiveType::Sphere, Vector3(0.f), Vector3(0.1f), kWhite});
        Piece(head.tr(), "Comb", {PrimitiveType::Cube, {0.f, 0.06f, 0.f}, {0.02f, 0.05f, 0.06f}, kRed});
        Piece(head.tr(), "Beak", {PrimitiveType::Cube, {0.f, 0.f, 0.06f}, {0.03f, 0.03f, 0.04f}, Color(1.f, 0.7f, 0.1f, 1.f)});
        d->animator = root.Add<Animator>([](Animator& a) { a.SetController(Assets::Load<AnimatorController>("animators/chicken")); });
        d->forceToApply = 3.f;
        d->explosionRadius = 1.4f;
        d->explosionForce = 70.f;
        d->hitPassengersForce = 30.f;
        // The clucking loops once started but does not start on its own, so the component has to
        // play and stop it.
        d->movingSound = Sound(root.tr(), "Cluck", "chickenCluck", 0.7f, true);
        d->jumpSound = Sound(root.tr(), "Jump", "chickenJump");
        // The chicken has much longer than the bottle's 5 s, which leaves room for its wandering:
        // the intervals for turning and jumping below are under a second each.
        d->explodeTime = 9.f;
        d->moveForce = 1.5f;
        d->rotationSpeed = 140.f;
        d->changeDirectionInterval = 0.8f;
        d->jumpInterval = 0.6f;
        d->jumpForce = 2.f;
        return root.go();
    });
    return p;
}

const Prefab& BeachBallDrop() {
    static const Prefab p = Register("BeachBallDrop", [] {
        auto root = Make("BeachBallDrop");
        auto* d = DropRoot<AdditionalBeachBallDrop>(root, Vector3(0.4f), 0.2f, true);
        Piece(root.tr(), "Ball", {PrimitiveType::Sphere, Vector3(0.f), Vector3(0.4f), kWhite});
        // The stripes are spheres squashed along one axis and 0.005 wider than the ball, so they
        // break the surface only near their widest circle. With radii 0.2025 and 0.06 against the
        // ball's 0.2 this shows as a band about 2 cm wide. At 0.4 or less the stripe would vanish
        // inside the ball.
        Piece(root.tr(), "StripeRed", {PrimitiveType::Sphere, Vector3(0.f), {0.405f, 0.405f, 0.12f}, kRed});
        Piece(root.tr(), "StripeBlue", {PrimitiveType::Sphere, Vector3(0.f), {0.12f, 0.405f, 0.405f}, kWater});
        d->statsManagerSocket = Stats();
        d->forceToApply = 4.f;
        d->hitPassengersForce = 35.f;
        d->collisionMask = LayerMask(kLandMask);
        d->passengersMask = LayerMask(Layers::kPassengersMask);
        d->appearSound = Sound(root.tr(), "Appear", "dropAppear");
        d->hitSoundCooldown = 0.3f;
        return root.go();
    });
    return p;
}

const Prefab& OxygenTankDrop() {
    static const Prefab p = Register("OxygenTankDrop", [] {
        auto root = Make("OxygenTankDrop");
        auto* d = DropRoot<AdditionalOxygenTankDrop>(root, {0.16f, 0.5f, 0.16f}, 2.f);
        Piece(root.tr(), "Tank", {PrimitiveType::Cylinder, Vector3(0.f), {0.16f, 0.25f, 0.16f}, Color(0.2f, 0.45f, 0.85f, 1.f)});
        Piece(root.tr(), "Valve", {PrimitiveType::Cylinder, {0.f, 0.28f, 0.f}, {0.05f, 0.04f, 0.05f}, kMetal});
        // The top nozzle sits within the valve, which spans 0.24 to 0.32, and the bottom one just
        // below the tank's end at -0.25. Each is turned to look away from the tank.
        const Vector3 nozzles[2] = {{0.f, 0.3f, 0.f}, {0.f, -0.26f, 0.f}};
        for (int i = 0; i < 2; ++i) {
            auto n = Make(i == 0 ? "NozzleTop" : "NozzleBottom", root.tr()).Local(nozzles[i])
                         .Rotation(Quat::LookRotation(i == 0 ? Vec3::up : -Vec3::up));
            // The two lists are filled in step, so index i is the same nozzle in both: its place
            // and direction in leakLocations, its jet in leakParticles. A nozzle added to one must
            // be added to the other at the same position.
            d->leakLocations.emplace_back(n.tr());
            d->leakParticles.emplace_back(Fx(n.tr(), "Leak", Vector3(0.f), kWhite, true, 0, 2.f, 0.05f));
        }
        d->leakForce = 45.f;
        d->leakTime = 4.f;
        d->untieHolderTime = 1.5f;
        // Shorter than the 4 s of leakTime, so there is time for the leak to change nozzles
        // several times in one run.
        d->leakLocationChangeCooldown = 0.7f;
        d->holdPosOffset = {0.f, -0.2f, 0.f};
        d->hitPassengersForce = 50.f;
        d->collisionMask = LayerMask(kLandMask);
        d->passengersMask = LayerMask(Layers::kPassengersMask);
        d->appearSound = Sound(root.tr(), "Appear", "dropAppear");
        d->hitSoundCooldown = 0.3f;
        // The one sound in these prefabs that starts by itself: the tank already hisses when it
        // appears, and the clip loops until something stops it.
        d->airHissSound = Sound(root.tr(), "Hiss", "tankHiss", 0.8f, true, true);
        return root.go();
    });
    return p;
}

// The items carried.

template <class T>
Prefab ItemPrefab(const char* name, std::function<void(ObjectBuilder&, T&)> fill) {
    return Register(name, [=] {
        auto root = Make(name);
        T* item = ItemRoot<T>(root);
        fill(root, *item);
        return root.go();
    });
}

template <class T>
void Dropping(ObjectBuilder& root, T& d, const Prefab& drop, int total) {
    // The setup for items that let go of separate objects. The chance starts at 0.1 and nine steps
    // of 0.1 bring it to 1; with a decision every 6 s that is about a minute at most if it grows
    // at each one. `total` is the number of drops one item holds.
    d.dropPrefab = drop;
    d.totalDrops = total;
    d.makeDecisionCooldown = 6.f;
    d.initialDropChance = 0.1f;
    d.dropChanceIncrement = 0.1f;
    // An empty child marks where drops come out, 0.25 in front of the item. As a child it follows
    // the item, so the place is right however the item is held.
    d.dropAppearLocation = Make("DropAppear", root.tr()).Local({0.f, 0.f, 0.25f}).tr();
}

template <class T>
void Drink(ObjectBuilder& root, T& d) {
    // Defaults for a drink. An item with its own value must set it after this call, or it is
    // overwritten: the jin raises passOutChance from 0.25 to 0.35 that way.
    d.healthDivisor = 1.5f;
    d.aggressivenessDivisor = 1.25f;
    d.drinkSound = Sound(root.tr(), "Drink", "itemDrink");
    d.drinkTime = 1.5f;
    d.makeDecisionCooldown = 8.f;
    d.drinkChance = 0.3f;
    d.passOutSound = Sound(root.tr(), "PassOut", "itemPassOut");
    d.passOutChance = 0.25f;
    d.passOutDelay = 1.2f;
}

template <class T>
void Aura(ObjectBuilder& root, T& a, const char* clip, const Color& notes) {
    // Common part of the noisy items. It gives the source one clip to begin with; items with
    // several also fill noisesClips. How the noise turns on and off differs, so those chances are
    // left to each caller.
    a.discontentRadius = 3.f;
    a.discontentIncrease = 0.08f;
    a.minDiscontentBonusIncrease = 0.1f;
    a.discontentUpdateInterval = 1.f;
    a.passengersMask = LayerMask(Layers::kPassengersMask);
    a.noiseSound = Sound(root.tr(), "Noise", clip, 0.7f);
    a.makeDecisionCooldown = 5.f;
    a.noiseParticles = Fx(root.tr(), "Notes", {0.f, 0.25f, 0.f}, notes, true, 0, 0.6f, 0.08f);
    a.deactivatedInInteraction = true;
}

template <class T>
void Attacking(ObjectBuilder& root, T& a, float radius) {
    // A body of its own, so the trigger moves with the item and not with a bone's body.
    root.Add<Rigidbody>([](Rigidbody& rb) {
        // Kinematic and without gravity, so the item goes where its holder's hand takes it and
        // physics neither drops it nor pushes it away.
        rb.SetIsKinematic(true);
        rb.SetUseGravity(false);
    });
    // Two distances are at work: passengers are looked for within 1.2, while the trigger that
    // strikes is 0.45 to 0.6 in radius, as the caller asks. Someone can thus count as near and
    // still be out of reach.
    a.nearbyRadius = 1.2f;
    a.passengersMask = LayerMask(Layers::kPassengersMask);
    a.attackThreshold = 2;
    a.attackCooldown = 3.f;
    a.checkPassengersInterval = 0.5f;
    a.maxAttacks = 2;
    a.attackRestoreInterval = 10.f;
    // Wider than passengersMask above: those already turned into ragdolls can be struck, though
    // they do not count among the passengers nearby.
    a.attackableMask = LayerMask(Layers::kPassengersMask | Layers::kRagdollBonesMask);
    a.attackCollider = root.Add<SphereCollider>([&](SphereCollider& c) {
        c.SetRadius(radius);
        c.SetIsTrigger(true);
        // The trigger is built switched off, so an item that is merely carried past people touches
        // nobody. It has to be enabled for the attack and disabled again after it.
        c.SetEnabled(false);
    });
    a.attackTime = 0.6f;
    a.knockPower = 60.f;
}

template <class T>
void Swinging(ObjectBuilder& root, T& s, float radius) {
    // Adds a swing to Attacking: the pose the item takes, tipped by 70° and moved up and forward,
    // and a whoosh 0.15 s into the 0.6 s attack. The leaf blower calls Attacking directly, since
    // it blows and does not swing.
    Attacking(root, s, radius);
    s.attackingPosition = {0.f, 0.3f, 0.3f};
    s.attackingRotation = {-70.f, 0.f, 0.f};
    s.whooshDelay = 0.15f;
    s.whooshSound = Sound(root.tr(), "Whoosh", "itemWhoosh");
}

std::vector<AudioClipPtr> Clips(std::initializer_list<const char*> names) {
    std::vector<AudioClipPtr> out;
    for (const char* n : names) out.push_back(AudioClips::Get(n));
    return out;
}

struct Made {
    Prefab prefab;
    std::shared_ptr<PassengerAdditionalItemsFactory> factory;
};

// Ties an item's kind to its prefab and returns it as the common base. The compiler does not check
// that factory class, kind and prefab belong together, so all three must be matched by hand at
// each call below.
template <class F>
std::shared_ptr<PassengerAdditionalItemsFactory> Factory(Item kind, const Prefab& prefab) {
    auto f = std::make_shared<F>();
    f->additionalItemPrefab = prefab;
    f->additionalItemType = kind;
    return f;
}

// Makes the whole list of factories. The item prefabs are registered here, as each argument is
// evaluated, but their pieces and drops come only when the item is built. To add an item, write
// one more entry, with its drop prefab above this function.
std::vector<std::shared_ptr<const PassengerAdditionalItemsFactory>> MakeFactories() {
    std::vector<std::shared_ptr<const PassengerAdditionalItemsFactory>> out;
    auto add = [&](std::shared_ptr<PassengerAdditionalItemsFactory> f) { out.push_back(std::move(f)); };

    add(Factory<AdditionalBeerFactory>(Item::Beer, ItemPrefab<AdditionalBeer>("ItemBeer", [](ObjectBuilder& r, AdditionalBeer& d) {
        Piece(r.tr(), "Bottle", {PrimitiveType::Cylinder, Vector3(0.f), {0.07f, 0.1f, 0.07f}, Color(0.45f, 0.25f, 0.05f, 1.f)});
        Piece(r.tr(), "Neck", {PrimitiveType::Cylinder, {0.f, 0.13f, 0.f}, {0.03f, 0.03f, 0.03f}, Color(0.45f, 0.25f, 0.05f, 1.f)});
        Piece(r.tr(), "Label", {PrimitiveType::Cylinder, Vector3(0.f), {0.075f, 0.04f, 0.075f}, Color(0.95f, 0.8f, 0.2f, 1.f)});
        Drink(r, d);
    })));
    add(Factory<AdditionalSpeakerFactory>(Item::Speaker, ItemPrefab<AdditionalSpeaker>("ItemSpeaker", [](ObjectBuilder& r, AdditionalSpeaker& a) {
        Piece(r.tr(), "Box", {PrimitiveType::Cube, Vector3(0.f), {0.3f, 0.18f, 0.12f}, kDark});
        // The speaker cones are flat cylinders turned to face +z and set at half the box's depth,
        // so they lie on its front face.
        Piece(r.tr(), "ConeL", {PrimitiveType::Cylinder, {-0.08f, 0.f, 0.06f}, {0.1f, 0.01f, 0.1f}, kMetal, {90.f, 0.f, 0.f}});
        Piece(r.tr(), "ConeR", {PrimitiveType::Cylinder, {0.08f, 0.f, 0.06f}, {0.1f, 0.01f, 0.1f}, kMetal, {90.f, 0.f, 0.f}});
        Aura(r, a, "speakerNoise1", Color(0.3f, 0.9f, 1.f, 1.f));
        // Includes the clip already given to Aura, so the first noise is also among the choices.
        a.noisesClips = Clips({"speakerNoise1", "speakerNoise2", "speakerNoise3"});
        a.turnOnChance = 0.35f;
        a.turnOffAfterNoiseChance = 0.4f;
    })));
    add(Factory<AdditionalTorbaFactory>(Item::Torba, ItemPrefab<AdditionalTorba>("ItemTorba", [](ObjectBuilder& r, AdditionalTorba& s) {
        // The bag hangs from the origin: it spans y from -0.3 to 0 with the handle just above, so
        // the item's own position is where the hand holds it. The other long or heavy items are
        // likewise drawn partly below their origin.
        Piece(r.tr(), "Bag", {PrimitiveType::Cube, {0.f, -0.15f, 0.f}, {0.32f, 0.3f, 0.14f}, Color(0.2f, 0.35f, 0.75f, 1.f)});
        Piece(r.tr(), "Check", {PrimitiveType::Cube, {0.f, -0.15f, 0.f}, {0.325f, 0.08f, 0.145f}, kWhite});
        Piece(r.tr(), "Handle", {PrimitiveType::Cube, {0.f, 0.02f, 0.f}, {0.2f, 0.02f, 0.02f}, Color(0.2f, 0.35f, 0.75f, 1.f)});
        Swinging(r, s, 0.45f);
        s.aggressivenessDivisor = 1.5f;
        s.healthDivisor = 1.25f;
    })));
    add(Factory<AdditionalGuitarFactory>(Item::Guitar, ItemPrefab<AdditionalGuitar>("ItemGuitar", [](ObjectBuilder& r, AdditionalGuitar& a) {
        Piece(r.tr(), "Body", {PrimitiveType::Cylinder, {0.f, -0.2f, 0.f}, {0.32f, 0.05f, 0.4f}, Color(0.75f, 0.4f, 0.12f, 1.f), {90.f, 0.f, 0.f}});
        Piece(r.tr(), "Hole", {PrimitiveType::Cylinder, {0.f, -0.16f, 0.05f}, {0.08f, 0.01f, 0.08f}, kDark, {90.f, 0.f, 0.f}});
        Piece(r.tr(), "Neck", {PrimitiveType::Cube, {0.f, 0.15f, 0.f}, {0.05f, 0.45f, 0.03f}, Color(0.35f, 0.2f, 0.08f, 1.f)});
        Aura(r, a, "guitarNoise1", Color(1.f, 0.8f, 0.3f, 1.f));
        a.noisesClips = Clips({"guitarNoise1", "guitarNoise2"});
        a.playingPosition = {0.1f, 0.2f, 0.25f};
        a.playingRotation = {0.f, 0.f, 70.f};
        // Starting from 0 the guitar cannot begin on the unraised chance. Seven steps of 0.15 take
        // it past 1, while turning off starts at 0.1 and needs six steps.
        a.initialTurnOnChance = 0.f;
        a.turnOnChanceIncrement = 0.15f;
        a.initialTurnOffChance = 0.1f;
        a.turnOffChanceIncrement = 0.15f;
    })));
    add(Factory<AdditionalCaneFactory>(Item::Cane, ItemPrefab<AdditionalCane>("ItemCane", [](ObjectBuilder& r, AdditionalCane& s) {
        Piece(r.tr(), "Stick", {PrimitiveType::Cylinder, {0.f, -0.35f, 0.f}, {0.03f, 0.4f, 0.03f}, Color(0.4f, 0.25f, 0.1f, 1.f)});
        Piece(r.tr(), "Crook", {PrimitiveType::Cube, {0.05f, 0.05f, 0.f}, {0.12f, 0.03f, 0.03f}, Color(0.4f, 0.25f, 0.1f, 1.f)});
        Swinging(r, s, 0.55f);
        // Taken as a divisor, a value below 1 raises what it divides: 0.8 gives 1.25 times the
        // aggressiveness, while 1.5 leaves two thirds of the health.
        s.aggressivenessDivisor = 0.8f;
        s.healthDivisor = 1.5f;
    })));
    add(Factory<AdditionalBabyFactory>(Item::Baby, ItemPrefab<AdditionalBaby>("ItemBaby", [](ObjectBuilder& r, AdditionalBaby& a) {
        Piece(r.tr(), "Blanket", {PrimitiveType::Capsule, Vector3(0.f), {0.18f, 0.16f, 0.18f}, Color(0.95f, 0.7f, 0.8f, 1.f)});
        Piece(r.tr(), "Head", {PrimitiveType::Sphere, {0.f, 0.2f, 0.02f}, Vector3(0.13f), Color(0.95f, 0.8f, 0.7f, 1.f)});
        Aura(r, a, "babyCry", Color(0.9f, 0.9f, 1.f, 1.f));
        a.aggressivenessDivisor = 0.7f;
        // Health is multiplied here, where the other items that change it divide, so 1.5 means
        // more health for this holder and not less.
        a.healthMultiplier = 1.5f;
        a.initialTurnOnChance = 0.1f;
        a.turnOnChanceIncrement = 0.1f;
        a.initialTurnOffChance = 0.1f;
        a.turnOffChanceIncrement = 0.1f;
    })));
    add(Factory<AdditionalBabanFactory>(Item::Baban, ItemPrefab<AdditionalBaban>("ItemBaban", [](ObjectBuilder& r, AdditionalBaban& d) {
        Piece(r.tr(), "Bottle", {PrimitiveType::Cylinder, Vector3(0.f), {0.09f, 0.12f, 0.09f}, Color(0.2f, 0.55f, 0.3f, 1.f)});
        Piece(r.tr(), "Label", {PrimitiveType::Cylinder, Vector3(0.f), {0.095f, 0.04f, 0.095f}, kRed});
        // Asked for inside the fill function, so a bottle drop would first be registered when such
        // an item is built. RegisterItemPrefabs brings that forward.
        d.dropPrefab = BabanDrop();
    })));
    add(Factory<AdditionalJinFactory>(Item::Jin, ItemPrefab<AdditionalJin>("ItemJin", [](ObjectBuilder& r, AdditionalJin& d) {
        Piece(r.tr(), "Bottle", {PrimitiveType::Cube, Vector3(0.f), {0.08f, 0.2f, 0.05f}, Color(0.8f, 0.92f, 0.95f, 1.f)});
        Piece(r.tr(), "Cap", {PrimitiveType::Cylinder, {0.f, 0.12f, 0.f}, {0.03f, 0.02f, 0.03f}, kRed});
        Drink(r, d);
        // Must come after Drink, which sets 0.25.
        d.passOutChance = 0.35f;
    })));
    add(Factory<AdditionalChickenFactory>(Item::Chicken, ItemPrefab<AdditionalChicken>("ItemChicken", [](ObjectBuilder& r, AdditionalChicken& d) {
        // Drawn from fewer pieces than ChickenDrop and without its animator. The two looks are
        // separate code, so a change of shape or colour has to be made in both.
        Piece(r.tr(), "Body", {PrimitiveType::Sphere, Vector3(0.f), {0.22f, 0.22f, 0.3f}, kWhite});
        Piece(r.tr(), "Head", {PrimitiveType::Sphere, {0.f, 0.13f, 0.1f}, Vector3(0.1f), kWhite});
        Piece(r.tr(), "Comb", {PrimitiveType::Cube, {0.f, 0.19f, 0.1f}, {0.02f, 0.05f, 0.06f}, kRed});
        d.dropPrefab = ChickenDrop();
    })));
    add(Factory<AdditionalAnimalFeedBagFactory>(Item::AnimalFeedBag, ItemPrefab<AdditionalAnimalFeedBag>("ItemAnimalFeedBag", [](ObjectBuilder& r, AdditionalAnimalFeedBag& d) {
        Piece(r.tr(), "Sack", {PrimitiveType::Cube, {0.f, -0.1f, 0.f}, {0.3f, 0.36f, 0.16f}, kFeed});
        Piece(r.tr(), "Tie", {PrimitiveType::Cylinder, {0.f, 0.1f, 0.f}, {0.08f, 0.04f, 0.08f}, Color(0.5f, 0.35f, 0.2f, 1.f)});
        // The holder has two sacks to lose, and each one that lands carries the prefab of its own
        // feed spill.
        Dropping(r, d, FeedBagDrop(), 2);
    })));
    add(Factory<AdditionalPicklesJarFactory>(Item::PicklesJar, ItemPrefab<AdditionalPicklesJar>("ItemPicklesJar", [](ObjectBuilder& r, AdditionalPicklesJar& d) {
        Piece(r.tr(), "Jar", {PrimitiveType::Cylinder, Vector3(0.f), {0.14f, 0.1f, 0.14f}, Color(0.6f, 0.8f, 0.45f, 1.f)});
        Piece(r.tr(), "Lid", {PrimitiveType::Cylinder, {0.f, 0.105f, 0.f}, {0.12f, 0.01f, 0.12f}, kRed});
        Dropping(r, d, PicklesJarDrop(), 1);
    })));
    add(Factory<AdditionalLeafBlowerFactory>(Item::LeafBlower, ItemPrefab<AdditionalLeafBlower>("ItemLeafBlower", [](ObjectBuilder& r, AdditionalLeafBlower& a) {
        Piece(r.tr(), "Motor", {PrimitiveType::Cube, Vector3(0.f), {0.18f, 0.18f, 0.22f}, Color(0.95f, 0.45f, 0.1f, 1.f)});
        Piece(r.tr(), "Tube", {PrimitiveType::Cylinder, {0.f, -0.05f, 0.35f}, {0.07f, 0.25f, 0.07f}, kMetal, {90.f, 0.f, 0.f}});
        Attacking(r, a, 0.6f);
        a.attackCollider->SetEnabled(false);
        a.blowSound = Sound(r.tr(), "Blow", "leafBlower");
        // The burst starts at the tube's mouth: the tube is centred at z 0.35 and reaches 0.25
        // further, which gives 0.6.
        a.blowParticles = Fx(r.tr(), "Blow", {0.f, -0.05f, 0.6f}, Color(0.85f, 0.85f, 0.7f, 1.f), false, 30, 3.f);
        // These two replace values from Attacking and so must follow it: a weaker push than 60,
        // held for twice the usual 0.6 s.
        a.knockPower = 35.f;
        a.attackTime = 1.2f;
    })));
    add(Factory<AdditionalSmallUmbrellaFactory>(Item::SmallUmbrella, ItemPrefab<AdditionalSmallUmbrella>("ItemSmallUmbrella", [](ObjectBuilder& r, AdditionalSmallUmbrella& u) {
        Piece(r.tr(), "Shaft", {PrimitiveType::Cylinder, {0.f, 0.1f, 0.f}, {0.02f, 0.3f, 0.02f}, kDark});
        // The canopy sits at the shaft's top, 0.1 + 0.3 = 0.4. The cloth is drawn at unit width
        // under a parent scaled to 0.12, so it is 0.12 wide as built, and changing that one
        // parent's scale opens it without touching the shaft.
        auto canopy = Make("Canopy", r.tr()).Local({0.f, 0.4f, 0.f}).Scale({0.12f, 0.12f, 0.12f});
        Piece(canopy.tr(), "Cloth", {PrimitiveType::Sphere, Vector3(0.f), {1.f, 0.35f, 1.f}, Color(0.9f, 0.2f, 0.5f, 1.f)});
        u.animator = r.Add<Animator>([](Animator& a) { a.SetController(Assets::Load<AnimatorController>("animators/small_umbrella")); });
        u.nearbyRadius = 1.2f;
        u.passengersMask = LayerMask(Layers::kPassengersMask);
        u.attackThreshold = 2;
        u.checkPassengersInterval = 0.5f;
        u.attackRestoreCooldown = 2.5f;
        u.attackableMask = LayerMask(Layers::kPassengersMask | Layers::kRagdollBonesMask);
        // The same kinematic body and switched-off trigger as in Attacking, written out because
        // the umbrella has its own set of fields. The trigger is centred on the canopy and not on
        // the grip.
        r.Add<Rigidbody>([](Rigidbody& rb) {
            rb.SetIsKinematic(true);
            rb.SetUseGravity(false);
        });
        u.attackCollider = r.Add<SphereCollider>([](SphereCollider& c) {
            c.SetRadius(0.6f);
            c.SetCenter({0.f, 0.4f, 0.f});
            c.SetIsTrigger(true);
            c.SetEnabled(false);
        });
        u.knockPower = 30.f;
        u.openSound = Sound(r.tr(), "Open", "umbrellaOpen");
        u.closeSound = Sound(r.tr(), "Close", "umbrellaClose");
    })));
    add(Factory<AdditionalBeachBallFactory>(Item::BeachBall, ItemPrefab<AdditionalBeachBall>("ItemBeachBall", [](ObjectBuilder& r, AdditionalBeachBall& d) {
        Piece(r.tr(), "Ball", {PrimitiveType::Sphere, Vector3(0.f), Vector3(0.35f), kWhite});
        Piece(r.tr(), "Stripe", {PrimitiveType::Sphere, Vector3(0.f), {0.355f, 0.355f, 0.1f}, kRed});
        d.dropPrefab = BeachBallDrop();
    })));
    add(Factory<AdditionalSunscreenFactory>(Item::Sunscreen, ItemPrefab<AdditionalSunscreen>("ItemSunscreen", [](ObjectBuilder& r, AdditionalSunscreen& d) {
        Piece(r.tr(), "Tube", {PrimitiveType::Cube, Vector3(0.f), {0.06f, 0.16f, 0.04f}, Color(1.f, 0.6f, 0.1f, 1.f)});
        Piece(r.tr(), "Cap", {PrimitiveType::Cube, {0.f, 0.09f, 0.f}, {0.04f, 0.02f, 0.03f}, kWhite});
        Dropping(r, d, SunscreenDrop(), 2);
    })));
    add(Factory<AdditionalTridentFactory>(Item::Trident, ItemPrefab<AdditionalTrident>("ItemTrident", [](ObjectBuilder& r, AdditionalTrident& s) {
        Piece(r.tr(), "Shaft", {PrimitiveType::Cylinder, {0.f, 0.1f, 0.f}, {0.03f, 0.6f, 0.03f}, Color(0.55f, 0.45f, 0.2f, 1.f)});
        for (float x : {-0.08f, 0.f, 0.08f})
            Piece(r.tr(), "Prong", {PrimitiveType::Cube, {x, 0.78f, 0.f}, {0.02f, 0.16f, 0.02f}, Color(0.85f, 0.75f, 0.3f, 1.f)});
        // The shaft ends at y 0.7, where the bar crosses it; the prongs run from 0.7 to 0.86, so
        // the catch point at 0.8 lies between them.
        Piece(r.tr(), "Bar", {PrimitiveType::Cube, {0.f, 0.7f, 0.f}, {0.18f, 0.02f, 0.02f}, Color(0.85f, 0.75f, 0.3f, 1.f)});
        Swinging(r, s, 0.5f);
        s.statsManagerSocket = Stats();
        s.catchPassengerLocation = Make("CatchPoint", r.tr()).Local({0.f, 0.8f, 0.f}).tr();
    })));
    add(Factory<AdditionalCornBucketFactory>(Item::CornBucket, ItemPrefab<AdditionalCornBucket>("ItemCornBucket", [](ObjectBuilder& r, AdditionalCornBucket& d) {
        Piece(r.tr(), "Bucket", {PrimitiveType::Cylinder, Vector3(0.f), {0.2f, 0.12f, 0.2f}, kRed});
        Piece(r.tr(), "Stripe", {PrimitiveType::Cylinder, Vector3(0.f), {0.205f, 0.03f, 0.205f}, kWhite});
        Piece(r.tr(), "Corn", {PrimitiveType::Sphere, {0.f, 0.12f, 0.f}, {0.19f, 0.08f, 0.19f}, kCorn});
        Dropping(r, d, CornBucketDrop(), 1);
    })));
    add(Factory<AdditionalMouthwashFactory>(Item::Mouthwash, ItemPrefab<AdditionalMouthwash>("ItemMouthwash", [](ObjectBuilder& r, AdditionalMouthwash& d) {
        Piece(r.tr(), "Bottle", {PrimitiveType::Cube, Vector3(0.f), {0.07f, 0.18f, 0.05f}, kMint});
        Piece(r.tr(), "Cap", {PrimitiveType::Cylinder, {0.f, 0.1f, 0.f}, {0.04f, 0.02f, 0.04f}, kWhite});
        Drink(r, d);
        d.dropPrefab = MouthwashBlob();
        // The blob leaves from above and in front of the bottle, at the drinker's mouth. Its time
        // of 0.8 s falls inside the 1.5 s of drinking set by Drink, so it comes out before the
        // drink is over.
        d.dropAppearLocation = Make("Mouth", r.tr()).Local({0.f, 0.3f, 0.2f}).tr();
        d.spawnDropTime = 0.8f;
    })));
    add(Factory<AdditionalOxygenTankFactory>(Item::OxygenTank, ItemPrefab<AdditionalOxygenTank>("ItemOxygenTank", [](ObjectBuilder& r, AdditionalOxygenTank& t) {
        Piece(r.tr(), "Tank", {PrimitiveType::Cylinder, Vector3(0.f), {0.16f, 0.25f, 0.16f}, Color(0.2f, 0.45f, 0.85f, 1.f)});
        Piece(r.tr(), "Valve", {PrimitiveType::Cylinder, {0.f, 0.28f, 0.f}, {0.05f, 0.04f, 0.05f}, kMetal});
        t.dropPrefab = OxygenTankDrop();
        // The tank has no drop count or growing chance from Dropping, just a fixed 0.15 and a
        // slower decision every 10 s.
        t.makeDecisionCooldown = 10.f;
        t.leakChance = 0.15f;
    })));
    add(Factory<AdditionalTubeBorschFactory>(Item::TubeBorsch, ItemPrefab<AdditionalTubeBorsch>("ItemTubeBorsch", [](ObjectBuilder& r, AdditionalTubeBorsch& d) {
        Piece(r.tr(), "Tube", {PrimitiveType::Cylinder, Vector3(0.f), {0.07f, 0.1f, 0.07f}, kBorsch});
        Piece(r.tr(), "Cap", {PrimitiveType::Cylinder, {0.f, 0.11f, 0.f}, {0.03f, 0.02f, 0.03f}, kWhite});
        Dropping(r, d, BorschDrop(), 2);
    })));
    add(Factory<AdditionalBlackHoleBagFactory>(Item::BlackHoleBag, ItemPrefab<AdditionalBlackHoleBag>("ItemBlackHoleBag", [](ObjectBuilder& r, AdditionalBlackHoleBag& d) {
        Piece(r.tr(), "Bag", {PrimitiveType::Cube, {0.f, -0.1f, 0.f}, {0.26f, 0.26f, 0.14f}, Color(0.3f, 0.3f, 0.35f, 1.f)});
        // Hole and glow share one parent so that the component can show or hide both through
        // blackHoleObj. The bag's top is at 0.03 and the hole spans -0.01 to 0.13, so it bulges
        // out of the opening.
        auto hole = Make("BlackHole", r.tr()).Local({0.f, 0.06f, 0.f});
        Piece(hole.tr(), "Hole", {PrimitiveType::Sphere, Vector3(0.f), Vector3(0.14f), kDark});
        Piece(hole.tr(), "Glow", {PrimitiveType::Cylinder, Vector3(0.f), {0.22f, 0.01f, 0.22f}, Color(0.55f, 0.2f, 0.9f, 1.f)});
        d.blackHoleObj = hole.go();
        Dropping(r, d, BlackHoleDrop(), 1);
    })));
    add(Factory<AdditionalTeleportRemoteFactory>(Item::TeleportRemote, ItemPrefab<AdditionalTeleportRemote>("ItemTeleportRemote", [](ObjectBuilder& r, AdditionalTeleportRemote& t) {
        Piece(r.tr(), "Body", {PrimitiveType::Cube, Vector3(0.f), {0.06f, 0.16f, 0.025f}, kDark});
        Piece(r.tr(), "Button", {PrimitiveType::Cylinder, {0.f, 0.04f, 0.015f}, {0.03f, 0.01f, 0.03f}, Color(0.6f, 0.3f, 1.f, 1.f), {90.f, 0.f, 0.f}});
        Piece(r.tr(), "Antenna", {PrimitiveType::Cylinder, {0.02f, 0.11f, 0.f}, {0.008f, 0.04f, 0.008f}, kMetal});
        // The two ends of the range for the wait between teleports; keep the minimum at or below
        // the maximum.
        t.minTeleportInterval = 12.f;
        t.maxTeleportInterval = 25.f;
        t.teleportDelay = 0.6f;
        t.teleportSound = Sound(r.tr(), "Teleport", "teleport");
    })));
    return out;
}

// Pickups.

// A price tag floating over a pickup, turned to face the player's side of the aisle.
Label* WorldLabel(Transform* parent, const Vector3& at, float size) {
    // Canvas units are shrunk by 0.004, so the 80 by 30 rectangle becomes a tag 0.32 wide and 0.12
    // high in the world, and a font size of 24 about 0.1.
    auto sign = Make("Label", parent).Local(at).Scale(Vector3(0.004f));
    sign.Add<Canvas>()->renderMode = RenderMode::WorldSpace;
    sign.go()->GetOrAddComponent<RectTransform>()->SetSizeDelta({80.f, 30.f});
    return MakeUi("Text", sign.go()).Fill().AddLabel("", size, TextAnchor::MiddleCenter);
}

// The look and the collider size are given separately: the watch is drawn as a cylinder of y scale
// 0.015, which is 0.03 tall like its box. `take` becomes takeDiscontentIncrement.
Prefab ValuablePrefab(const char* name, const Shape& look, const Vector3& size, int minCost, int maxCost, float take) {
    return Register(name, [=] {
        auto root = Make(name);
        // Heavy for its size: a knocked-over owner pushes it with a twelfth of the blow, which
        // must not send it through the roof.
        auto* v = DropRoot<Pickupables::ValuablePickupableItem>(root, size, 5.f);
        v->itemRenderer = Piece(root.tr(), "Look", look);
        v->moneyManagerSocket = Assets::Shared<Player::MoneyManagerSocket>();
        v->balanceManagerSocket = Assets::Shared<Balance::BalanceManagerSocket>();
        v->minPossibleCost = minCost;
        v->maxPossibleCost = maxCost;
        v->takeDiscontentIncrement = take;
        // Placed 0.08 above the item's upper face whatever its height: for the watch that is 0.015
        // + 0.08 = 0.095.
        Label* label = WorldLabel(root.tr(), {0.f, size.y * 0.5f + 0.08f, 0.f}, 24.f);
        v->costTMP = label;
        // The component gets the label twice: as text to write the price into, and as the object
        // to switch on and off. It is built switched off, so no tag shows until the component
        // turns it on.
        v->costLabel = &label->gameObject();
        label->gameObject().SetActive(false);
        return root.go();
    });
}

}  // namespace

// The list is made on the first call and then shared, so all callers see the same factories in the
// same order.
const std::vector<std::shared_ptr<const PassengerAdditionalItemsFactory>>& AdditionalItemFactoryAssets() {
    static const auto all = MakeFactories();
    return all;
}

const Prefab& MoneyDropPrefab() {
    static const Prefab p = Register("MoneyDrop", [] {
        auto root = Make("MoneyDrop");
        // As heavy as a valuable for the same reason (a fifteenth of the thief's blow).
        auto* m = DropRoot<Pickupables::PickupableMoney>(root, {0.16f, 0.04f, 0.08f}, 4.f);
        m->itemRenderer = Piece(root.tr(), "Notes", {PrimitiveType::Cube, Vector3(0.f), {0.16f, 0.04f, 0.08f}, Color(0.45f, 0.72f, 0.45f, 1.f)});
        // The band is slightly taller and deeper than the notes, 0.045 by 0.085 against 0.04 by
        // 0.08, so it shows round the stack and does not flicker on its faces.
        Piece(root.tr(), "Band", {PrimitiveType::Cube, Vector3(0.f), {0.03f, 0.045f, 0.085f}, Color(0.9f, 0.85f, 0.6f, 1.f)});
        m->moneyManagerSocket = Assets::Shared<Player::MoneyManagerSocket>();
        Label* label = WorldLabel(root.tr(), {0.f, 0.1f, 0.f}, 24.f);
        m->amountTMP = label;
        m->amountLabel = &label->gameObject();
        label->gameObject().SetActive(false);
        return root.go();
    });
    return p;
}

// These names must match the ones RegisterItemPrefabs gives to ValuablePrefab. A new valuable
// needs an entry in both places, since nothing links the two.
const std::vector<std::string>& ValuablePrefabNames() {
    static const std::vector<std::string> names = {"ValuableWatch", "ValuablePhone", "ValuableNecklace", "ValuableToy"};
    return names;
}

// Has to run before a prefab of this family is looked up by name. Most calls here only touch
// statics and do nothing a second time, but the valuables have none and would be registered again,
// so one call at start-up is what it is meant for.
void RegisterItemPrefabs() {
    AdditionalItemFactoryAssets();
    MoneyDropPrefab();
    // The drops and spills by name too (the items name them only when they are built).
    for (const Prefab* p : {&PlainSpill(), &SunscreenSpill(), &FeedSpill(), &PicklesSpill(), &MouthwashBlob(),
                            &BorschDrop(), &SunscreenDrop(), &FeedBagDrop(), &PicklesJarDrop(), &HotCorn(),
                            &CornBucketDrop(), &BlackHoleDrop(), &BabanDrop(), &ChickenDrop(), &BeachBallDrop(),
                            &OxygenTankDrop()})
        (void)p;
    // The last three numbers are the lowest cost, the highest cost and the discontent added by
    // taking it. The dearer the valuable, the larger that last one: the necklace at 15 to 30 adds
    // 12, the toy at 4 to 10 adds 6.
    ValuablePrefab("ValuableWatch", {PrimitiveType::Cylinder, Vector3(0.f), {0.09f, 0.015f, 0.09f}, Color(0.95f, 0.8f, 0.25f, 1.f)},
                   {0.09f, 0.03f, 0.09f}, 10, 20, 10.f);
    ValuablePrefab("ValuablePhone", {PrimitiveType::Cube, Vector3(0.f), {0.07f, 0.01f, 0.14f}, kDark}, {0.07f, 0.02f, 0.14f}, 8, 16,
                   8.f);
    ValuablePrefab("ValuableNecklace", {PrimitiveType::Sphere, Vector3(0.f), {0.12f, 0.03f, 0.12f}, Color(0.9f, 0.9f, 1.f, 1.f)},
                   {0.12f, 0.04f, 0.12f}, 15, 30, 12.f);
    ValuablePrefab("ValuableToy", {PrimitiveType::Cube, Vector3(0.f), Vector3(0.1f), Color(0.3f, 0.8f, 0.3f, 1.f)},
                   Vector3(0.1f), 4, 10, 6.f);
}

}  // namespace Scenes
