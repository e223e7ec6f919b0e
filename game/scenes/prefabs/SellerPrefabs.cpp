/*
 * Builds the seller, the goods he sells and the tickets grenade in code and registers them as
 * prefabs. Goods of each kind pass through one template that makes shape, collider, price tag and
 * text tags, while a switch picks class, size, colour and price. The kGoods table ties a kind to
 * its registered name, and registration walks that table. The seller is put together body first,
 * then his components are wired to each other, so the order of steps in his builder matters.
 */
#include "game/scenes/prefabs/SellerPrefabs.h"

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/anim/ParticleSystemRenderer.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/geom/Material.h"
#include "engine/geom/Renderer.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputActionReference.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/ObjectBuilder.h"
#include "engine/scene/UiBuilder.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/frame/Layers.h"
#include "game/frame/ShadowAgentTieToObject.h"
#include "game/frame/SoundController.h"
#include "game/scenes/prefabs/PassengerPrefabs.h"
#include "game/shop/ConsumableObjects.h"
#include "game/shop/SellableGoods.h"
#include "game/shop/Shopkeeper.h"
#include "game/shop/ShopkeeperAI.h"
#include "game/shop/ShopkeeperPresentation.h"

namespace Scenes {

using namespace engine;
using Handing::Shop::SellableItems::SellableItemType;
namespace Goods = Handing::Shop::SellableItems;

namespace {

// Makes a child object with a fully positional source (spatialBlend 1) on the effects mixer group,
// so the sound comes from where the parent is.
AudioSource* Sound(Transform* parent, const char* name, const char* clip, float volume = 1.f) {
    return Make(name, parent).Add<AudioSource>([&](AudioSource& s) {
        s.SetClip(AudioClips::Get(clip));
        s.outputAudioMixerGroup = Utils::soundController::EffectsGroup();
        s.SetVolume(volume);
        s.spatialBlend = 1.f;
    });
}

Renderer* Part(ObjectBuilder b, PrimitiveType type, const Color& color) {
    b.Mesh(type).Paint(color);
    return b.go()->GetComponent<Renderer>();
}

// A price tag floating over a goods object: a small world canvas with the price.
Label* PriceTag(ObjectBuilder& item, Goods::SellableItem& goods, float above) {
    // At scale 0.0019 the 90 by 44 canvas measures about 0.17 by 0.08 units. That is narrower than
    // the 0.22 between the tray's slots, so the tags of neighbouring goods don't overlap.
    auto tag = Make("PriceLabel", item).Local({0.f, above, 0.f}).Rotation(Quat::Euler(0.f, 180.f, 0.f)).Scale(0.0019f);
    tag.Add<Canvas>()->renderMode = RenderMode::WorldSpace;
    tag.go()->GetOrAddComponent<RectTransform>()->SetSizeDelta({90, 44});
    MakeUi("Back", tag).Fill().AddImage(Color(1.f, 0.93f, 0.55f, 1.f));
    Label* price = MakeUi("Price", tag).Fill(2.f).AddLabel("", 34.f, TextAnchor::MiddleCenter);
    price->color = Color(0.15f, 0.1f, 0.05f, 1.f);
    goods.priceLabel = tag.go();
    goods.priceTMP = price;
    return price;
}

// One goods object: a takeable shape on the interactable layer with its price tag and texts.
template <class G>
G* BuildGoods(const std::string& name, const char* tag, const Vector3& size, PrimitiveType shape,
              const Color& color, bool renewable, bool fillLevelInfo, int price = 0) {
    // The item's own object stays at scale 1 and only the Look child is stretched. Otherwise the
    // collider, price tag and badge, which hang on the item, would take on the shape's uneven
    // proportions.
    auto item = Make(name).Layer(Layers::kInteractable);
    auto look = Make("Look", item).Scale(size);
    Renderer* r = Part(look, shape, color);
    // The box is 0.02 larger than the given size along each axis: a leg upgrade of 0.1 x 0.1 x 0.2
    // gets 0.12 x 0.12 x 0.22. This matters most for thin goods such as the wipe, 0.02 high.
    item.With<BoxCollider>([&](BoxCollider& c) { c.SetSize(size + Vector3(0.02f)); });
    G* goods = item.Add<G>([&](G& g) { g.SetInitialPrice(price); });
    // Every price shown, compared and paid is the seller's price times its multiplier.
    goods->shopkeeperManagerSocket = Assets::Shared<Shopkeepers::ShopkeeperManagerSocket>();
    goods->itemRenderer = r;
    goods->animationTime = 0.2f;
    goods->isRenewable = renewable;
    // The tag becomes two text tags, so "Mop" gives Mop_Name and Mop_Info; changing it changes
    // which texts the goods ask for.
    goods->itemNameTag = std::string(tag) + "_Name";
    goods->itemInfoTag = std::string(tag) + "_Info";
    goods->fillLevelInfo = fillLevelInfo;
    goods->takeablesMask = Layers::kInteractableMask;
    goods->interactionMainControl =
        InputActionReference::Create(InputActionAsset::Load("controls"), "Player/InteractionMain");
    // The tag's centre sits 0.08 above half the shape's height: 0.13 for the leg upgrade, whose
    // top is at 0.05. The canvas reaches about 0.042 below its centre, which leaves a gap of
    // roughly 0.04.
    PriceTag(item, *goods, size.y * 0.5f + 0.08f);
    return goods;
}

Label* NumberBadge(Goods::SellableItem* goods, const Color& color) {
    auto badge = Make("Badge", &goods->transform()).Local({0.f, 0.f, 0.08f}).Rotation(Quat::Euler(0.f, 180.f, 0.f)).Scale(0.002f);
    badge.Add<Canvas>()->renderMode = RenderMode::WorldSpace;
    badge.go()->GetOrAddComponent<RectTransform>()->SetSizeDelta({60, 40});
    Label* l = MakeUi("Number", badge).Fill().AddLabel("", 32.f, TextAnchor::MiddleCenter);
    l->color = color;
    return l;
}

struct GoodsSpec {
    SellableItemType type;
    const char* tag;
};
// Names and registration both read this table, while BuildGoodsOf has its own switch. A new kind
// needs a row here and a case there: without the row it gets no prefab name and is not registered,
// and without the case its builder returns null.
const GoodsSpec kGoods[] = {
    {SellableItemType::Tickets, "Tickets"},         {SellableItemType::LegUpgrade, "LegUpgrade"},
    {SellableItemType::XrayGlasses, "XrayGlasses"}, {SellableItemType::InspectorHammer, "InspectorHammer"},
    {SellableItemType::LuckyCharmUpgrade, "LuckyCharmUpgrade"},
    {SellableItemType::TicketsGrenade, "TicketsGrenade"}, {SellableItemType::Perfume, "Perfume"},
    {SellableItemType::Mop, "Mop"},                 {SellableItemType::Wipe, "Wipe"},
    {SellableItemType::QuantumTape, "QuantumTape"},
};

// The two flags after the colour are renewable, true for the tickets alone, and fillLevelInfo,
// true for the two upgrades. Those three kinds pass no price and start at 0, and they get a number
// badge once the item exists to carry it. The others end with their price, from 20 for the perfume
// up to 60 for the hammer.
GameObject* BuildGoodsOf(SellableItemType type, const std::string& name) {
    switch (type) {
        case SellableItemType::Tickets: {
            auto* g = BuildGoods<Goods::SellableTickets>(name, "Tickets", {0.12f, 0.08f, 0.12f}, PrimitiveType::Cylinder,
                                                         Color(0.95f, 0.9f, 0.75f, 1.f), true, false);
            g->amountTMP = NumberBadge(g, Color(0.1f, 0.1f, 0.1f, 1.f));
            return &g->gameObject();
        }
        case SellableItemType::LegUpgrade: {
            auto* g = BuildGoods<Goods::SellableLegUpgrade>(name, "LegUpgrade", {0.1f, 0.1f, 0.2f}, PrimitiveType::Cube,
                                                            Color(0.75f, 0.3f, 0.15f, 1.f), false, true);
            g->upgradeTMP = NumberBadge(g, Color(1.f, 1.f, 1.f, 1.f));
            return &g->gameObject();
        }
        case SellableItemType::LuckyCharmUpgrade: {
            auto* g = BuildGoods<Goods::SellableLuckyCharmUpgrade>(name, "LuckyCharmUpgrade", {0.1f, 0.1f, 0.1f},
                                                                   PrimitiveType::Sphere, Color(0.2f, 0.8f, 0.3f, 1.f),
                                                                   false, true);
            g->upgradeTMP = NumberBadge(g, Color(1.f, 1.f, 1.f, 1.f));
            return &g->gameObject();
        }
        case SellableItemType::XrayGlasses:
            return &BuildGoods<Goods::SellableXrayGlasses>(name, "XrayGlasses", {0.16f, 0.05f, 0.05f}, PrimitiveType::Cube,
                                                           Color(0.3f, 0.85f, 0.95f, 1.f), false, false, 35)
                        ->gameObject();
        case SellableItemType::InspectorHammer:
            return &BuildGoods<Goods::SellableInspectorHammer>(name, "InspectorHammer", {0.06f, 0.22f, 0.06f},
                                                               PrimitiveType::Cylinder, Color(0.55f, 0.35f, 0.2f, 1.f),
                                                               false, false, 60)
                        ->gameObject();
        case SellableItemType::TicketsGrenade:
            return &BuildGoods<Goods::SellableTicketsGrenade>(name, "TicketsGrenade", {0.1f, 0.1f, 0.1f},
                                                              PrimitiveType::Sphere, Color(0.35f, 0.45f, 0.2f, 1.f), false,
                                                              false, 45)
                        ->gameObject();
        case SellableItemType::Perfume:
            return &BuildGoods<Goods::SellablePerfume>(name, "Perfume", {0.06f, 0.14f, 0.06f}, PrimitiveType::Cylinder,
                                                       Color(0.9f, 0.45f, 0.8f, 1.f), false, false, 20)
                        ->gameObject();
        case SellableItemType::Mop:
            return &BuildGoods<Goods::SellableMop>(name, "Mop", {0.04f, 0.3f, 0.04f}, PrimitiveType::Cylinder,
                                                   Color(0.85f, 0.8f, 0.6f, 1.f), false, false, 25)
                        ->gameObject();
        case SellableItemType::Wipe:
            return &BuildGoods<Goods::SellableWipe>(name, "Wipe", {0.14f, 0.02f, 0.12f}, PrimitiveType::Cube,
                                                    Color(0.95f, 0.95f, 1.f, 1.f), false, false, 20)
                        ->gameObject();
        case SellableItemType::QuantumTape:
            return &BuildGoods<Goods::SellableQuantumTape>(name, "QuantumTape", {0.12f, 0.05f, 0.12f},
                                                           PrimitiveType::Cylinder, Color(0.6f, 0.3f, 0.95f, 1.f), false,
                                                           false, 50)
                        ->gameObject();
        default: return nullptr;
    }
}

}  // namespace

// A linear search is enough for a table this short. SellableItemType::Mop gives "GoodsMop"; a kind
// outside the table gives an empty string, which a caller has to expect.
std::string GoodsPrefabName(SellableItemType type) {
    for (const GoodsSpec& g : kGoods)
        if (g.type == type) return std::string("Goods") + g.tag;
    return {};
}

// The static local makes registration happen once, on the first call, and later calls return the
// same prefab. The builder makes the body parts first, then the components that point at them, and
// fills the seller's own fields last.
const PrefabOf<Shopkeepers::Shopkeeper*>& SellerPrefab() {
    static const auto prefab = Prefabs::Register<Shopkeepers::Shopkeeper*>("Seller", [] {
        auto root = Make("Seller").Layer(Layers::kInteractable);
        auto* body = root.Add<Rigidbody>([](Rigidbody& r) {
            r.SetMass(70.f);
            r.SetIsKinematic(true);
            r.SetConstraints(RigidbodyConstraints::FreezeRotation);
        });
        root.With<CapsuleCollider>([](CapsuleCollider& c) {
            c.SetCenter({0.f, 0.9f, 0.f});
            c.SetRadius(0.26f);
            c.SetHeight(1.8f);
        });
        // His own agent is sized like the capsule and starts off. Its mask allows the walkable and
        // bus stop areas but leaves out the bus floor; riding the bus is the business of the
        // shadow agent tied on below.
        auto* own = root.Add<NavMeshAgent>([](NavMeshAgent& a) {
            a.SetRadius(0.26f);
            a.SetHeight(1.8f);
            a.SetSpeed(1.3f);
            a.SetAcceleration(8.f);
            a.SetAreaMask(Layers::MaskOf(Layers::kWalkableArea) | Layers::MaskOf(Layers::busStopAreaType));
            a.SetEnabled(false);
        });

        // The body: dark trousers, a red-and-white striped apron over a white shirt, a flat cap.
        auto mesh = Make("Body", root);
        // Collects the drawn parts in creation order, for the material component and for
        // meshRenderer, which takes index 1, the shirt. A part inserted before the shirt would
        // shift that index.
        std::vector<Ref<Renderer>> drawn;
        auto add = [&](Renderer* r) { drawn.emplace_back(r); };
        add(Part(Make("Legs", mesh).Local({0.f, 0.45f, 0.f}).Scale({0.36f, 0.9f, 0.26f}), PrimitiveType::Cube,
                 Color(0.15f, 0.15f, 0.2f, 1.f)));
        // The torso keeps unit scale and the shirt is a scaled child, so the arms and tray can
        // hang on it without being stretched. The shirt spans heights 0.9 to 1.6 and starts where
        // the legs end.
        auto torso = Make("Torso", mesh).Local({0.f, 1.25f, 0.f});
        add(Part(Make("Shirt", torso).Scale({0.46f, 0.7f, 0.3f}), PrimitiveType::Cube, Color(0.95f, 0.95f, 0.95f, 1.f)));
        // Stripe centres run from 0.26 down to -0.22 in steps of 0.16, inside the shirt's half
        // height of 0.35. At z 0.155 the strips, 0.01 thick, lie exactly on the shirt's front face
        // at 0.15.
        for (int i = 0; i < 4; ++i)
            add(Part(Make("Stripe", torso).Local({0.f, 0.26f - 0.16f * float(i), 0.155f}).Scale({0.4f, 0.07f, 0.01f}),
                     PrimitiveType::Cube, Color(0.85f, 0.15f, 0.15f, 1.f)));
        // The arm's origin is the shoulder: the sleeve is 0.56 long and hangs 0.28 lower, so its
        // top end meets that point and turning the arm swings it from there.
        auto armL = Make("ArmL", torso).Local({-0.3f, 0.2f, 0.f});
        add(Part(Make("Sleeve", armL).Local({0.f, -0.28f, 0.f}).Scale({0.12f, 0.56f, 0.12f}), PrimitiveType::Cube,
                 Color(0.95f, 0.95f, 0.95f, 1.f)));
        auto armR = Make("ArmR", torso).Local({0.3f, 0.2f, 0.f});
        add(Part(Make("Sleeve", armR).Local({0.f, -0.28f, 0.f}).Scale({0.12f, 0.56f, 0.12f}), PrimitiveType::Cube,
                 Color(0.95f, 0.95f, 0.95f, 1.f)));
        auto head = Make("Head", mesh).Local({0.f, 1.78f, 0.f});
        add(Part(Make("Face", head).Scale({0.24f, 0.28f, 0.24f}), PrimitiveType::Sphere, Color(0.9f, 0.72f, 0.58f, 1.f)));
        add(Part(Make("Cap", head).Local({0.f, 0.14f, 0.02f}).Scale({0.28f, 0.06f, 0.32f}), PrimitiveType::Cylinder,
                 Color(0.85f, 0.15f, 0.15f, 1.f)));
        add(Part(Make("Moustache", head).Local({0.f, -0.04f, 0.12f}).Scale({0.12f, 0.03f, 0.02f}), PrimitiveType::Cube,
                 Color(0.25f, 0.15f, 0.1f, 1.f)));
        // The tray counter hangs in front; the goods lie on its slots.
        auto tray = Make("Tray", torso).Local({0.f, -0.15f, 0.42f});
        add(Part(Make("Board", tray).Scale({0.9f, 0.04f, 0.4f}), PrimitiveType::Cube, Color(0.55f, 0.38f, 0.22f, 1.f)));
        // The talk view aims below the counter on the seller's own axis, so the view's pitch is
        // the same whichever side the conductor stands on: from the talk distance the face sits at
        // the top, the goods in the middle and the conductor's bag at the bottom of the view.
        auto lookAt = Make("LookAtLevel", root).Local({0.f, 0.92f, 0.f});
        auto center = Make("CenterPoint", root).Local({0.f, 1.f, 0.f});

        auto* animator = root.Add<Animator>(
            [](Animator& a) { a.SetController(Assets::Load<AnimatorController>("animators/seller")); });
        auto* tie = root.Add<Frame::ShadowAgentTieToObject>(
            [](Frame::ShadowAgentTieToObject& t) { t.shadowAgentPrefab = ShadowAgentPrefab().untyped(); });

        // Added bare, because the components below need his pointer; his own fields are filled
        // once they exist.
        auto* seller = root.Add<Shopkeepers::Shopkeeper>();
        auto* ai = root.Add<Shopkeepers::ShopkeeperAI>([&](Shopkeepers::ShopkeeperAI& a) {
            a.regularController = seller;
            a.ownAgent = own;
            a.shadowAgentTieToObject = tie;
            a.shadowAgentStoppingDistance = 0.2f;
            a.shadowAgentRadius = 0.3f;
            a.shadowAgentSpeed = 1.2f;
            a.busFloorAreaType = Layers::busFloorAreaType;
            a.busStopAreaType = Layers::busStopAreaType;
            a.shopkeeperManagerSocket = Assets::Shared<Shopkeepers::ShopkeeperManagerSocket>();
        });
        auto* sounds = root.Add<Shopkeepers::ShopkeeperSounds>([&](Shopkeepers::ShopkeeperSounds& s) {
            s.stepSound = Sound(root.tr(), "Step", "shopkeeperStep", 0.6f);
            s.interactSound = Sound(root.tr(), "Interact", "shopkeeperInteract");
            s.hmmSound = Sound(root.tr(), "Hmm", "shopkeeperHmm");
            s.shrinkSound = Sound(root.tr(), "Shrink", "shopkeeperShrink");
        });
        auto* anims = root.Add<Shopkeepers::ShopkeeperAnimations>([&](Shopkeepers::ShopkeeperAnimations& a) {
            a.animator = animator;
            a.aiController = ai;
            a.regularController = seller;
        });
        // Set afterwards because the references run both ways: the animations take the AI when
        // they are added, so the AI can't be given them at its own creation.
        ai->animationsController = anims;
        root.Add<Shopkeepers::ShopkeeperMaterial>([&](Shopkeepers::ShopkeeperMaterial& m) {
            m.shopkeeperManagerSocket = Assets::Shared<Shopkeepers::ShopkeeperManagerSocket>();
            m.passengersManagerSocket = Assets::Shared<Passengers::PassengersManagerSocket>();
            m.regularController = seller;
            m.meshRenderers = drawn;
            auto opaque = std::make_shared<Material>("SellerBody", "Lit");
            opaque->DefineColor("_BaseColor", Color::white());
            opaque->DefineColor("_color", Color::white());
            // Copied once both colours are defined, so the translucent twin has them too and
            // differs only in being transparent. A colour defined after this line would reach the
            // opaque material alone.
            auto see = std::make_shared<Material>(*opaque);
            see->transparent = true;
            m.defaultMat = opaque;
            m.translucentMat = see;
        });

        seller->shopkeeperManagerSocket = Assets::Shared<Shopkeepers::ShopkeeperManagerSocket>();
        seller->localizationManagerSocket = Assets::Shared<Localization::LocalizationManagerSocket>();
        seller->animationsController = anims;
        seller->soundsController = sounds;
        seller->aiController = ai;
        seller->rb = body;
        seller->meshRenderer = drawn[1];
        seller->centerPoint = center.tr();
        seller->meshObject = mesh.go();
        seller->defaultLayer = Layers::kInteractable;
        seller->renderedAboveLayer = Layers::kInteractable;
        seller->lookAtLevel = lookAt.tr();
        // Far enough that the counter stays clear of the conductor's bag below it.
        seller->interactionDistance = 1.6f;
        seller->busMask = Layers::kBusMask;
        // These are the sources the sounds component made above, not second ones, so that
        // component has to come first. The step sound stays with it alone.
        seller->interactSound = sounds->interactSound;
        seller->hmmSound = sounds->hmmSound;
        seller->shrinkSound = sounds->shrinkSound;
        // The slots lie at x -0.33, -0.11, 0.11 and 0.33, within the board's half width of 0.45.
        // The widest goods, the glasses, have a collider 0.18 wide, so neighbours 0.22 apart stay
        // clear of each other.
        for (int i = 0; i < 4; ++i)
            seller->sellableItemsSpawnLocations.emplace_back(
                Make("GoodsSlot " + std::to_string(i), tray).Local({-0.33f + 0.22f * float(i), 0.08f, 0.f}).tr());
        // The paper bag's content is handed over onto the seller's tray.
        auto receiver = Make("KuliokReceiver", tray).Layer(Layers::kInteractable).Scale({0.9f, 0.3f, 0.4f}).Box(true);
        seller->kuliokReceiveCollider = receiver.go()->GetComponent<BoxCollider>();
        seller->TurnOffKuliokReceiveCollider();

        // The info panel beside the counter on the buyer's right, turned to the buyer: clear of the
        // HUD's labels at the top left of the view.
        auto info = Make("ItemInfo", root).Local({-0.66f, 1.3f, 0.4f}).Rotation(Quat::Euler(0.f, 200.f, 0.f)).Scale(0.0014f);
        info.Add<Canvas>()->renderMode = RenderMode::WorldSpace;
        info.go()->GetOrAddComponent<RectTransform>()->SetSizeDelta({420, 220});
        MakeUi("Back", info).Fill().AddImage(Color(0.08f, 0.1f, 0.16f, 0.9f));
        seller->itemNameTMP = MakeUi("Name", info).Rect({0, 1}, {1, 1}, {0.5f, 1}, {0, -8}, {-20, 50})
                                  .AddLabel("", 34.f, TextAnchor::UpperCenter);
        auto levelLine = MakeUi("LevelLine", info).Rect({0, 1}, {1, 1}, {0.5f, 1}, {0, -58}, {-20, 36});
        seller->levelTMP = MakeUi("Level", levelLine.go()).Fill().AddLabel("", 28.f, TextAnchor::UpperCenter);
        seller->itemInfoTMP = MakeUi("Info", info).Rect({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, -40}, {-24, -110})
                                  .AddLabel("", 26.f, TextAnchor::UpperCenter);
        info.Active(false);
        // The seller gets the whole canvas object rather than one label, so background and texts
        // can appear together. It starts inactive.
        seller->itemInfoObj = info.go();
        return seller;
    });
    return prefab;
}

const PrefabOf<Shop::Consumables::TicketsGrenade*>& TicketsGrenadePrefab() {
    static const auto prefab = Prefabs::Register<Shop::Consumables::TicketsGrenade*>("TicketsGrenade", [] {
        auto root = Make("TicketsGrenade").Scale(0.12f);
        auto look = Make("Look", root);
        Renderer* r = Part(look, PrimitiveType::Sphere, Color(0.35f, 0.45f, 0.2f, 1.f));
        // The root is scaled to 0.12, so a radius of 0.5 comes out as 0.06 in the world and fits
        // the sphere drawn by the Look child.
        auto* col = root.Add<SphereCollider>([](SphereCollider& c) { c.SetRadius(0.5f); });
        auto* body = root.Add<Rigidbody>([](Rigidbody& b) { b.SetMass(0.3f); });
        auto fx = Make("Explosion", root);
        // With a rate of 0 everything comes from one burst of 80 at time 0, below the limit of
        // 120. The particles live 1.2 seconds, twice the system's duration, and with playOnAwake
        // off nothing bursts until code plays it.
        auto* ps = fx.Add<ParticleSystem>([](ParticleSystem& p) {
            p.main.loop = false;
            p.main.duration = 0.6f;
            p.main.startLifetime = 1.2f;
            p.main.startSpeed = 3.f;
            p.main.startSize = 0.12f;
            p.main.startColor = Color(0.95f, 0.9f, 0.75f, 1.f);
            p.main.maxParticles = 120;
            p.emission.rateOverTime = 0.f;
            p.emission.bursts = {{0.f, 80}};
            p.main.playOnAwake = false;
        });
        fx.Add<ParticleSystemRenderer>([](ParticleSystemRenderer& pr) {
            auto m = std::make_shared<Material>("TicketsBurst", "Particles");
            m->DefineColor("_BaseColor", Color(0.95f, 0.9f, 0.75f, 1.f));
            pr.SetSharedMaterial(m);
        });
        auto* g = root.Add<Shop::Consumables::TicketsGrenade>([&](Shop::Consumables::TicketsGrenade& t) {
            t.consumablesManagerSocket = Assets::Shared<Shop::Consumables::ConsumablesManagerSocket>();
            t.col = col;
            t.meshRenderer = r;
            t.rb = body;
            t.hitSound = Sound(root.tr(), "Hit", "grenadeHit");
            t.collisionMask = Layers::kBusMask | Layers::kGroundMask | Layers::kObstaclesMask | Layers::kPassengersMask;
            // Adds the ragdoll bones, which the collision mask above leaves out, so passengers who
            // have gone over to their ragdoll are covered by this mask too.
            t.passengersMask = Layers::kPassengersMask | Layers::kRagdollBonesMask;
            t.busMask = Layers::kBusMask;
            t.explosionParticles = ps;
        });
        return g;
    });
    return prefab;
}

// Can be called more than once: the first two calls rest on their static locals, and goods whose
// name is already registered are skipped.
void RegisterSellerPrefabs() {
    SellerPrefab();
    TicketsGrenadePrefab();
    for (const GoodsSpec& g : kGoods) {
        // Copied out of the row and captured by value, so the builder doesn't depend on this
        // loop's variables when it runs.
        const SellableItemType type = g.type;
        const std::string name = GoodsPrefabName(type);
        if (!Prefabs::Has(name)) Prefabs::Register(name, [type, name] { return BuildGoodsOf(type, name); });
    }
}

}  // namespace Scenes
