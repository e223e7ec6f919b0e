/*
 * Builds the travelling shop for a scene: the goods factories, the HUD marks for the seller, the
 * shop's handing state, the objects held in the hands and the carousel that uses them. BuildSeller
 * does the whole job and calls the helpers above it. The parts meet through the sockets and
 * references in the scene context and through the player's parts, which are read once while
 * building, so the context and the player have to be filled first. An optional part that is absent
 * is skipped or left unset. What happens later runs through events, whose lambdas hold Ref handles
 * and check them before use.
 */
#include "game/scenes/pieces/SellerPiece.h"

#include <string>
#include <tuple>

#include "engine/core/Log.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/camera/Camera.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/geom/Material.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputActionReference.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/ObjectBuilder.h"
#include "engine/scene/UiBuilder.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/bus/RouteController.h"
#include "game/frame/Layers.h"
#include "game/frame/SoundController.h"
#include "game/frame/StateController.h"
#include "game/player/DialogueController.h"
#include "game/player/HandController.h"
#include "game/player/HandsAnimations.h"
#include "engine/tween/Tweens.h"
#include "engine/input/InputActionReference.h"
#include "engine/ui/Button.h"
#include "engine/ui/OnScreenButton.h"
#include "game/player/HandingSounds.h"
#include "game/player/LegAttack.h"
#include "game/player/TicketRoll.h"
#include "game/scenes/kit/SceneContext.h"
#include "game/scenes/kit/UiKit.h"
#include "game/scenes/pieces/ScenePieces.h"
#include "game/scenes/prefabs/SellerPrefabs.h"
#include "game/shop/ConsumableObjects.h"
#include "game/shop/ConsumablesManager.h"
#include "game/shop/SellableGoods.h"
#include "game/shop/ShopController.h"
#include "game/shop/Shopkeeper.h"
#include "game/shop/ShopkeeperManager.h"

namespace Scenes {

using namespace engine;
namespace Goods = Handing::Shop::SellableItems;

namespace {

// Every kind of goods the seller can bring, in the order its offers are laid out.
const char* const kFactoryAssets[] = {
    "goods/seller/tickets",         "goods/seller/leg_upgrade",     "goods/seller/lucky_charm_upgrade",
    "goods/seller/xray_glasses",    "goods/seller/inspector_hammer", "goods/seller/tickets_grenade",
    "goods/seller/perfume",         "goods/seller/mop",             "goods/seller/wipe",
    "goods/seller/quantum_tape",
};

// Makes a new material on each call, so the seller manager and the consumables manager each hold
// their own and a colour set on one does not show on the other.
std::shared_ptr<Material> Grayscale() {
    auto m = std::make_shared<Material>("SpriteGrayscale", "UIGrayscale");
    m->DefineColor("_BaseColor", Color(0.5f, 0.5f, 0.5f, 1.f));
    return m;
}

// Anchors and pivot are all at the centre, so `at` is the offset between the two centres. The
// previous icon, 52 wide at -90, covers -116 to -64 and stays inside the 260-wide carousel, which
// ends at -130.
Image* Icon(GameObject* parent, const char* name, const Vector2& at, float size) {
    return MakeUi(name, parent).Rect({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, at, {size, size})
        .AddImage(Color(1.f, 1.f, 1.f, 1.f));
}

// The shop's handing state, with the dialogue's bag, hand and cameras, and its on-screen cancel
// and proceed.
Handing::Shop::ShopController* BuildShop(SceneContext& ctx, const SellerInputs& in) {
    // Null when the context holds no dialogue; the shop is still built then, without the bag, hand
    // and cameras below. The fields are copied here once, so the dialogue must have its own parts
    // set before this runs.
    Player::DialogueController* d = ctx.dialogueController.get();
    auto controls = engine::InputActionAsset::Load("controls");
    auto* shop = Make("ShopController").Add<Handing::Shop::ShopController>([&](Handing::Shop::ShopController& c) {
        c.shopkeeperManagerSocket = ctx.shopkeeperManagerSocket;
        c.statsManagerSocket = ctx.statsManagerSocket;
        c.moneyManagerSocket = ctx.moneyManagerSocket;
        c.ticketRoll = ctx.ticketRoll;
        c.kuliok = ctx.kuliok;
        c.pauseMenu = ctx.pauseMenu;
        if (d) {
            c.pos = d->pos;
            c.bag = d->bag;
            c.handController = d->handController;
            c.regularVirtualCam = d->regularVirtualCam;
            c.bagVirtualCam = d->bagVirtualCam;
            c.handingUI = d->handingUI;
            c.lowerScreenThreshold = d->lowerScreenThreshold;
            c.upperScreenThreshold = d->upperScreenThreshold;
        }
        // Taken from the player and not from the dialogue, so it is set even in a scene without a
        // dialogue.
        if (in.player) c.stateController = in.player->stateController;
        c.cancelInteractionAction = engine::InputActionReference::Create(controls, "Player/Cancel");
    });
    // Starts off, like the player's other modes: the scene opens in the regular one.
    shop->SetEnabled(false);
    // The link runs both ways: the shop got its hand from the dialogue above, and the hand noted
    // in the context now learns of the shop. The hand has to be built before the seller for this
    // to happen.
    if (auto* hand = ctx.handController.get()) hand->shopController = shop;
    // Proceed leaves the shop, from the key and from the on-screen button.
    if (auto proceed = engine::InputActionReference::Create(controls, "Player/Proceed")) {
        // An action reports presses only while it is enabled, hence the Enable call after the
        // handler is added. Nothing here turns it off again when the shop is left.
        proceed->performed.Add(shop, &Handing::Shop::ShopController::Proceed);
        proceed->Enable();
    }
    // The handing sound of goods going into the bag, at the sale.
    auto* sounds = Make("HandingSounds").Add<Player::HandingSounds>([](Player::HandingSounds& h) {
        // The source sits under the HandingSounds object, so it shares that object's lifetime.
        h.putSellableItemIntoBagSound = Make("PutSellableItemIntoBag", &h.transform()).Add<AudioSource>([](AudioSource& a) {
            a.SetClip(AudioClips::Get("putSellableItemIntoBag"));
            a.outputAudioMixerGroup = Utils::soundController::EffectsGroup();
        });
    });
    // The kind of item is ignored, so each sale plays the same sound. The handler belongs to the
    // shop's event but uses another object, so it holds a Ref and stays silent once the sounds are
    // gone.
    shop->OnSellableItemPutIntoBag.Add([sounds = Ref<Player::HandingSounds>(sounds)](Goods::SellableItemType) {
        if (auto* h = sounds.get()) h->PlayPutSellableItemIntoBagSound();
    });
    // Cancel and proceed on screen, left above the joystick: each presses the control its action
    // is bound to, so a touch leaves the shop as the keys and the pad do.
    auto controlsUi = MakeUi("ShopControls", ctx.hudRoot).Rect({0.f, 0.f}, {0.f, 0.f}, {0.f, 0.f}, {24.f, 200.f}, {180.f, 160.f});
    // One row of the button table below; `y` is the height of the button's centre above the bottom
    // of the panel.
    struct Control {
        const char* name;
        engine::LocalizedString caption;
        // Has to match a binding of the button's action in the controls asset. If the action is
        // bound elsewhere there, this path must change too, or the button presses a control the
        // action does not listen to.
        const char* path;
        float y;
        Color color;
    };
    // Proceed leaves the counter, hence its caption.
    for (const Control& k :
         {Control{"ShopCancelButton", {"Serving", "Cancel"}, "<Gamepad>/buttonEast", 120.f, Color(0.45f, 0.45f, 0.5f, 0.95f)},
          Control{"ShopProceedButton", {"SellableItems", "ShopLeave"}, "<Gamepad>/buttonSouth", 40.f,
                  Color(0.2f, 0.55f, 0.3f, 0.95f)}}) {
        // The buttons are 70 high and placed by their centres: the one at 40 covers 5 to 75 and
        // the one at 120 covers 85 to 155, which leaves a gap of 10 and fits the panel's height of
        // 160. A third row needs a taller panel.
        auto b = MakeUi(k.name, controlsUi.go()).Rect({0.5f, 0.f}, {0.5f, 0.f}, {0.5f, 0.5f}, {0.f, k.y}, {170.f, 70.f});
        b.AddImage(k.color);
        b.Add<OnScreenButton>()->controlPath = k.path;
        Caption(&b.transform(), k.caption, {.text = {.size = 26.f}});
    }
    // Hidden until the shop is in use; the shop gets the panel as its `controlsUI` on the next
    // line.
    controlsUi.go()->SetActive(false);
    shop->controlsUI = controlsUi.go();
    return shop;
}

// The consumables' objects in the conductor's hands, brought into play by the hands.
void BuildHandHeldConsumables(SceneContext& ctx, const SellerInputs& in) {
    // Both the hands and the camera are needed: the hands' events bring the objects into play and
    // the camera carries them. If either is missing, nothing is built and an error is logged,
    // while BuildSeller goes on with the rest.
    Player::HandsAnimations* hands = in.player ? in.player->handsAnimations : nullptr;
    engine::Camera* camera = in.player ? in.player->camera : nullptr;
    if (!hands || !camera)
        return engine::Debug::LogError("the hand-held goods are not built: the player's hands or camera are missing");
    // The objects are children of the camera, so their positions are offsets from the eye and they
    // turn with the look.
    Transform* view = &camera->transform();
    // Makes the common base of the held objects and returns its builder, so that the caller can
    // add the component that gives it its effect. The sphere is a trigger: it reports what it
    // overlaps and pushes nothing.
    auto held = [&](const char* name, const Vector3& at, float radius, int layer) {
        auto b = Make(name, view).Local(at).Layer(layer);
        // Kinematic, because the camera moves the object; as a dynamic body it would fall and
        // drift away from the hand.
        b.Add<Rigidbody>([](Rigidbody& r) { r.SetIsKinematic(true); });
        b.Add<SphereCollider>([&](SphereCollider& c) {
            c.SetRadius(radius);
            c.SetIsTrigger(true);
        });
        return b;
    };
    auto perfume = held("Perfume", {0.15f, -0.2f, 0.7f}, 0.5f, Layers::kDefault);
    perfume.Add<Shop::Consumables::Perfume>([&](Shop::Consumables::Perfume& p) {
        p.statsManagerSocket = ctx.statsManagerSocket;
        // The two masks are joined so that a passenger is found by the body's layer as well as by
        // the layer of the ragdoll's bones.
        p.passengersMask = Layers::kPassengersMask | Layers::kRagdollBonesMask;
    });
    auto wipe = held("Wipe", {0.15f, -0.25f, 0.6f}, 0.45f, Layers::kDefault);
    wipe.Add<Shop::Consumables::Wipe>([&](Shop::Consumables::Wipe& w) {
        w.statsManagerSocket = ctx.statsManagerSocket;
        w.passengersMask = Layers::kPassengersMask | Layers::kRagdollBonesMask;
        w.wipeSound = Make("WipeSound", &w.gameObject()).Add<AudioSource>([](AudioSource& a) {
            a.SetClip(AudioClips::Get("wipeLoop"));
            a.outputAudioMixerGroup = Utils::soundController::EffectsGroup();
            // Loops because wiping lasts as long as the hand keeps at it; the wiped sound below is
            // left without a loop.
            a.loop = true;
        });
        w.wipedSound = Make("WipedSound", &w.gameObject()).Add<AudioSource>([](AudioSource& a) {
            a.SetClip(AudioClips::Get("wiped"));
            a.outputAudioMixerGroup = Utils::soundController::EffectsGroup();
        });
    });
    // The mop's head reaches the floor in front of the conductor.
    auto mop = held("Mop", {0.f, -1.5f, 0.9f}, 0.35f, Layers::kMop);
    // With a level view the sphere, of radius 0.35 at 1.5 below the camera, covers 1.15 to 1.85
    // below it. Looking up or down swings it away from there. It also has a layer of its own,
    // unlike the other three objects.
    mop.Add<Shop::Consumables::Mop>();
    auto hammer = held("InspectorHammer", {0.2f, -0.1f, 0.8f}, 0.5f, Layers::kDefault);
    hammer.Add<Shop::Consumables::InspectorHammer>([&](Shop::Consumables::InspectorHammer& h) {
        h.consumablesManagerSocket = ctx.consumablesManagerSocket;
        h.controllerMask = Layers::kInspectorMask;
        // This is the sphere that held() added, so the component has to be added after it.
        h.col = h.gameObject().GetComponent<SphereCollider>();
        h.cameraShakeEventArgs = Player::CameraShakeEventArgs(0.25f, 2.f, 10.f);
    });
    // Switched off only once they are fully set up; from here on the hand events below decide when
    // each is active.
    for (GameObject* go : {perfume.go(), wipe.go(), mop.go(), hammer.go()}) go->SetActive(false);

    // A spray and a swing are in play for a moment; mopping and wiping while the hand holds them.
    Ref<GameObject> perfumeRef = perfume.go(), wipeRef = wipe.go(), mopRef = mop.go(), hammerRef = hammer.go();
    // Switching off and on again restarts an object that is still active from the use before, so
    // its enabling code runs anew. The delayed call holds the Ref and not the pointer, since the
    // object may be destroyed before the time is up.
    auto briefly = [](Ref<GameObject> object, float seconds) {
        GameObject* go = object.get();
        if (!go) return;
        go->SetActive(false);
        go->SetActive(true);
        engine::Tweens::DelayedCall(seconds, [object] {
            if (GameObject* o = object.get()) o->SetActive(false);
        }, false);
    };
    hands->OnPerfumeAnimation.Add([briefly, perfumeRef] { briefly(perfumeRef, 0.6f); });
    hands->OnInspectorHammerAnimation.Add([briefly, hammerRef] { briefly(hammerRef, 0.9f); });
    // The event carries the state, so the mop stays active until the hands report false; no timer
    // is involved, unlike the spray and the swing.
    hands->OnMopAnimation.Add([mopRef](bool on) {
        if (auto* go = mopRef.get()) go->SetActive(on);
    });
    hands->OnWipeAnimation.Add([wipeRef](bool on) {
        if (auto* go = wipeRef.get()) go->SetActive(on);
    });
    // The throw releases a grenade from the left hand.
    Ref<engine::Transform> viewRef = view;
    Ref<GameObject> busRef = in.bus;
    // The place is worked out from the camera at the moment of the throw: 0.4 ahead of it and 0.1
    // below. The grenade is not made a child of the camera, so later looks do not drag it along.
    hands->OnTicketsGrenadeAnimation.Add([viewRef, busRef] {
        Transform* v = viewRef.get();
        if (!v) return;
        auto* grenade = engine::Instantiate<Shop::Consumables::TicketsGrenade>(
            TicketsGrenadePrefab().untyped(), v->position() + v->forward() * 0.4f - v->up() * 0.1f, Quat::identity);
        // Without a bus the grenade is still thrown, and its `busTransform` keeps the prefab's
        // value.
        if (grenade && busRef) grenade->busTransform = &busRef->transform();
    });
}

}  // namespace

// The order matters: the factories, HUD marks, sound and places come first because the seller
// manager takes them as it is made, and the buttons come last because they need the finished
// carousel.
SellerPiece BuildSeller(SceneContext& ctx, const SellerInputs& in) {
    SellerPiece piece;
    // Null without a player. A level the kick already has is kept, so the first level below is
    // only a starting value.
    Player::LegAttack* leg = in.player ? in.player->legAttack : nullptr;
    // The kick starts at the first level the seller's upgrade knows.
    if (leg && !leg->LevelStrategy()) leg->SetLevelStrategy(Assets::Load<Utils::LegLevelStrategy>("goods/leg/leg_1"));

    // One set of links shared by all the factories. The roll and the leg may be null here, as may
    // the player they come from.
    const Goods::FactoryContext fc{ctx.shopkeeperManagerSocket, ctx.balanceManagerSocket, in.ticketRoll, leg};
    std::vector<std::shared_ptr<Goods::SellableItemsFactory>> factories;
    for (const char* path : kFactoryAssets) {
        // An asset that does not load is left out and the others keep their order, so the list may
        // be shorter than the table.
        auto loaded = Goods::LoadSellableItemsFactory(path);
        if (!loaded) continue;
        // The roll registers with the scene's tickets factory; that one carries the pack data.
        if (auto* tickets = dynamic_cast<Goods::SellableTicketsFactory*>(loaded.get()); tickets && ctx.ticketsFactory) {
            // The data is copied field by field into the factory the scene already holds, because
            // replacing that object would leave the roll tied to one that sells nothing. A new
            // data field in the tickets asset has to be copied here too, or it is lost. Without a
            // scene factory the loaded one is used as it is.
            Goods::SellableTicketsFactory& scene = *ctx.ticketsFactory;
            scene.itemPrefab = tickets->itemPrefab;
            scene.isOptionalToSell = tickets->isOptionalToSell;
            scene.isOptionalToSellInEndless = tickets->isOptionalToSellInEndless;
            scene.ticketsStrategies = tickets->ticketsStrategies;
            Goods::Connect(scene, fc);
            factories.push_back(ctx.ticketsFactory);
            // Skips the push below; otherwise the tickets would be in the list twice, once for
            // each factory.
            continue;
        }
        Goods::Connect(*loaded, fc);
        factories.push_back(loaded);
    }

    // HUD: the seller's badge and remaining time at the top, left of the discontent bar, clear of
    // the start-shift banner and the talk panel below it; the edge arrow at mid height, with the
    // seller's face in it (the arrow is mirrored at the right edge, the face turned back).
    // The seller's marks only show where it is: they take no clicks from the buttons below.
    auto panel = MakeUi("ShopkeeperUI", ctx.hudRoot).Rect({0.5f, 1.f}, {0.5f, 1.f}, {0.5f, 1.f}, {-300.f, -6.f}, {64.f, 64.f});
    Image* badge = panel.AddImage(Color(1.f, 1.f, 1.f, 1.f));
    badge->sprite = "shopkeeperHead";
    badge->raycastTarget = false;
    // The badge, 64 wide and centred on -300, ends at -268. This label is placed by its left edge
    // at -262, so it starts 6 further right and ends at -192.
    auto timeLabel = MakeUi("ShopkeeperTime", ctx.hudRoot).Rect({0.5f, 1.f}, {0.5f, 1.f}, {0.f, 1.f}, {-262.f, -14.f}, {70.f, 48.f});
    Label* timeTMP = MakeUi("Time", timeLabel.go()).Fill().AddLabel("", 32.f, TextAnchor::MiddleLeft);
    timeTMP->raycastTarget = false;
    auto arrow = MakeUi("ShopkeeperArrow", ctx.hudRoot).Rect({0.f, 0.5f}, {0.f, 0.5f}, {0.f, 0.5f}, {0.f, 0.f}, {80.f, 80.f});
    Image* arrowImage = arrow.AddImage(Color(1.f, 1.f, 1.f, 1.f));
    arrowImage->sprite = "shopkeeperArrow";
    arrowImage->raycastTarget = false;
    auto head = MakeUi("Head", arrow.go()).Rect({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10.f, 0.f}, {44.f, 44.f});
    auto* headImage = head.AddImage(Color(1.f, 1.f, 1.f, 1.f));
    headImage->sprite = "shopkeeperHead";
    headImage->raycastTarget = false;
    // All three marks start hidden, since no seller has come yet.
    panel.go()->SetActive(false);
    timeLabel.go()->SetActive(false);
    arrow.go()->SetActive(false);

    auto jingle = Make("ShopkeeperJingle").Add<AudioSource>([](AudioSource& s) {
        s.SetClip(AudioClips::Get("shopkeeperJingle"));
        s.outputAudioMixerGroup = Utils::soundController::EffectsGroup();
    });

    // Two places inside the bus, 3 units apart along its length. As children of the bus they move
    // with it, so a target stays right while it drives. Without a bus the list is empty.
    std::vector<Ref<Transform>> targets;
    if (in.bus)
        for (float z : {1.f, -2.f})
            targets.emplace_back(Make("ShopkeeperTarget", in.bus).Local({0.f, 0.f, z}).tr());
    std::vector<Ref<Transform>> spawns;
    for (Transform* t : in.spawnLocations) spawns.emplace_back(t);

    piece.sellers = Make("ShopkeeperManager").Add<Shopkeepers::ShopkeeperManager>([&](Shopkeepers::ShopkeeperManager& m) {
        m.shopkeeperPrefab = SellerPrefab().untyped();
        m.shopkeeperManagerSocket = ctx.shopkeeperManagerSocket;
        m.consumablesManagerSocket = ctx.consumablesManagerSocket;
        m.routeController = in.driver;
        if (in.player) m.stateController = in.player->stateController;
        m.busStopTime = 12.f;
        m.shopkeeperStayTime = 45.f;
        m.shopkeeperSpawnLocations = spawns;
        m.shopkeeperTargetLocations = targets;
        m.busStandOnYPos = 0.f;
        m.shadowBus = in.shadowBus;
        m.spriteGrayscaleMaterial = Grayscale();
        m.sellableItemsSlots = 3;
        // The shared pointers are copied, so the manager keeps the factories alive after this
        // function ends, and its tickets factory is still the very one in the context.
        m.sellableItemFactories = factories;
        m.shopkeeperUI = panel.go();
        m.shopkeeperArrowRectTransform = arrow.go()->GetComponent<RectTransform>();
        m.shopkeeperArrowSensitivity = 300.f;
        m.shopkeeperArrowHeadIcon = head.go();
        m.timeLabel = timeLabel.go();
        m.timeTMP = timeTMP;
        m.isEndless = in.isEndless;
        m.enterBusJingle = jingle;
    });

    piece.shop = BuildShop(ctx, in);
    BuildHandHeldConsumables(ctx, in);

    // The consumables' carousel bottom right: the active icon with the previous and next beside it.
    auto carousel = MakeUi("ConsumablesControl", ctx.hudRoot).Rect({1.f, 0.f}, {1.f, 0.f}, {1.f, 0.f}, {-24.f, 24.f}, {260.f, 120.f});
    GameObject* c = carousel.go();
    piece.consumables = Make("ConsumablesManager").Add<Shop::Consumables::ConsumablesManager>([&](Shop::Consumables::ConsumablesManager& m) {
        m.consumablesManagerSocket = ctx.consumablesManagerSocket;
        m.passengersManagerSocket = ctx.passengersManagerSocket;
        if (in.player) {
            m.stateController = in.player->stateController;
            m.handsAnimations = in.player->handsAnimations;
        }
        m.grayscaleMaterial = Grayscale();
        m.scrollSound = Make("ConsumablesScroll").Add<AudioSource>([](AudioSource& s) {
            s.SetClip(AudioClips::Get("consumablesScroll"));
            s.outputAudioMixerGroup = Utils::soundController::EffectsGroup();
        });
        m.xrayGlassesIcon = "iconXrayGlasses";
        m.inspectorHammerIcon = "iconInspectorHammer";
        m.ticketsGrenadeIcon = "iconTicketsGrenade";
        m.perfumeIcon = "iconPerfume";
        m.mopIcon = "iconMop";
        m.wipeIcon = "iconWipe";
        m.xrayTime = 5.f;
        m.xrayCooldown = 10.f;
        m.consumablesControl = c;
        m.activeConsumableImage = Icon(c, "Active", {0.f, 6.f}, 84.f);
        m.previousConsumableImage = Icon(c, "Previous", {-90.f, 6.f}, 52.f);
        m.nextConsumableImage = Icon(c, "Next", {90.f, 6.f}, 52.f);
        m.previousConsumableArrow = MakeUi("PreviousArrow", c).Rect({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {-55.f, 6.f}, {20.f, 20.f}).go();
        m.nextConsumableArrow = MakeUi("NextArrow", c).Rect({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {55.f, 6.f}, {20.f, 20.f}).go();
        // The same centre and size as the active icon, so the number lies right over it.
        m.activeConsumableCooldownTMP = MakeUi("Cooldown", c).Rect({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 6.f}, {84.f, 84.f})
                                            .AddLabel("", 40.f, TextAnchor::MiddleCenter);
        // The label covers the icon, so it must let touches through to the icon's button.
        m.activeConsumableCooldownTMP->raycastTarget = false;
        // Stretches over the full width of the carousel and hangs 8 below its bottom edge. As the
        // carousel stands 24 above the screen's edge, the text starts at 16.
        m.scrollConsumablesTMP = MakeUi("ScrollHint", c).Rect({0.f, 0.f}, {1.f, 0.f}, {0.5f, 0.f}, {0.f, -8.f}, {0.f, 26.f})
                                     .AddLabel("1 / 2", 22.f, TextAnchor::MiddleCenter);
    });
    // A touch on the active icon uses it, on an arrow scrolls; Q and the wheel do the same.
    auto controls = engine::InputActionAsset::Load("controls");
    Shop::Consumables::ConsumablesManager* consumables = piece.consumables;
    Ref<Shop::Consumables::ConsumablesManager> consumablesRef = consumables;
    // The icon needs only a button, as its own image already receives the touch.
    if (Image* active = consumables->activeConsumableImage.get())
        active->gameObject().AddComponent<Button>()->onClick.Add(consumables,
                                                                 &Shop::Consumables::ConsumablesManager::ActivateConsumable);
    // A positive direction stands for the previous item and a negative one for the next. The
    // scroll action below uses the same sign, so both ways of scrolling agree.
    for (auto [arrow, direction, glyph] : {std::tuple{consumables->previousConsumableArrow.get(), 1.f, "<"},
                                           std::tuple{consumables->nextConsumableArrow.get(), -1.f, ">"}}) {
        if (!arrow) continue;
        // Widens the touch area from the 20 by 20 it was made with. Around its centre at 55 the
        // arrow now covers 37 to 73.
        arrow->GetComponent<RectTransform>()->SetSizeDelta({36.f, 60.f});
        // The object was made without a graphic, and a button is hit through one; the faint image
        // gives it a surface to touch.
        arrow->AddComponent<Image>()->color = Color(1.f, 1.f, 1.f, 0.35f);
        Label* mark = MakeUi("Glyph", arrow).Fill().AddLabel(glyph, 30.f, TextAnchor::MiddleCenter);
        mark->raycastTarget = false;
        // `direction = direction` makes a copy: before C++20 a lambda cannot capture a structured
        // binding by its name alone.
        arrow->AddComponent<Button>()->onClick.Add([consumablesRef, direction = direction] {
            if (auto* m = consumablesRef.get()) m->ScrollConsumables(direction);
        });
    }
    // If the asset yields no such action, only the key is lost and the touch button still works.
    if (auto activate = engine::InputActionReference::Create(controls, "Player/ActivateConsumable")) {
        activate->performed.Add([consumablesRef](const InputAction::CallbackContext&) {
            if (auto* m = consumablesRef.get()) m->ActivateConsumable();
        });
        activate->Enable();
    }
    if (auto scroll = engine::InputActionReference::Create(controls, "Player/ScrollConsumables")) {
        scroll->performed.Add([consumablesRef](const InputAction::CallbackContext& context) {
            const float direction = context.ReadValue<float>();
            // Zero has no direction and is dropped. Other readings are passed on as they are: 0.5
            // arrives as 0.5, while the arrows send exactly 1 or -1.
            if (auto* m = consumablesRef.get(); m && direction != 0.f) m->ScrollConsumables(direction);
        });
        scroll->Enable();
    }
    return piece;
}

}  // namespace Scenes
