/*
 * Builds the player, the HUD and the manager objects of a scene in code and wires them together
 * through a shared SceneContext. The builders create game objects, fill their fields, return the
 * parts and record in the context what other pieces need. Order matters: the HUD canvas comes
 * before whatever parents to ctx.hudRoot, and the HUD before the player, which takes its joystick,
 * use button and look zone from it. ConnectPieces goes last, since it links objects made by
 * separate builders; a piece that was not built leaves its links empty.
 */
#include "game/scenes/pieces/ScenePieces.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/camera/VirtualCameraNoise.h"
#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputSystem.h"
#include "engine/input/PlayerInput.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/scene/ObjectBuilder.h"
#include "engine/scene/UiBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/OnScreenStick.h"
#include "engine/ui/RectTransform.h"
#include "game/frame/BalanceManager.h"
#include "game/frame/GameManager.h"
#include "game/frame/Layers.h"
#include "game/frame/PauseMenu.h"
#include "game/frame/StateController.h"
#include "game/frame/Sway.h"
#include "game/hub/DecoratingController.h"
#include "game/hub/HubObjectController.h"
#include "game/passengers/RagdollBone.h"
#include "game/player/BagPocket.h"
#include "game/player/BagUnit.h"
#include "game/player/CameraController.h"
#include "game/player/CameraDragZone.h"
#include "game/player/DialogueController.h"
#include "game/player/HandController.h"
#include "game/player/HandsAnimations.h"
#include "game/player/HubObjectInteractionView.h"
#include "game/player/InteractableRaycast.h"
#include "game/player/KuliokUnit.h"
#include "game/player/LegAttack.h"
#include "game/player/MoneyManager.h"
#include "game/player/NPCInteractionView.h"
#include "game/player/PlayerController.h"
#include "game/player/StartShiftPanel.h"
#include "game/player/TouchOnlyControls.h"
#include "engine/anim/AnimationEventReceiver.h"
#include "engine/anim/Animator.h"
#include "game/player/TicketRoll.h"
#include "game/player/UIManager.h"
#include "game/scenes/pieces/HudLayout.h"
#include "game/shop/SellableGoods.h"
#include "game/scenes/pieces/RatePanelPiece.h"

namespace Scenes {

namespace {

using engine::GameObject;
using engine::Make;
using engine::MakeUi;

// The HUD flashes and the price label fire triggers; their controllers name them.
std::shared_ptr<const engine::AnimatorController> TriggerController(const char* trigger) {
    // Makes a new controller on each call, so two labels that use the same trigger name still have
    // separate ones. The name given serves both the controller and its single trigger parameter,
    // and must match the name the firing code uses.
    auto c = std::make_shared<engine::AnimatorController>();
    c->name = trigger;
    engine::AnimatorControllerParameter p;
    p.name = trigger;
    p.type = engine::AnimatorControllerParameterType::Trigger;
    c->parameters.push_back(p);
    engine::AnimatorStateData idle;
    idle.name = "Idle";
    c->states.push_back(idle);
    return c;
}

// The start-shift banner shows for a few seconds and closes by itself: its opening state ends in
// ShowClose, whose closing state ends in Close. Real time, so a pause does not hold it open.
constexpr float kBannerShown = 3.5f;
// Seconds the closing state runs before its Close event. Untouched, the banner lasts 3.5 + 0.3 =
// 3.8 seconds from the start of its opening state.
constexpr float kBannerClosing = 0.3f;
// The banner's canvas overrides sorting with this order, so a nested canvas that should stay under
// the banner needs an order below 5.
constexpr int kBannerSortingOrder = 5;
std::shared_ptr<const engine::AnimatorController> BannerController() {
    auto c = std::make_shared<engine::AnimatorController>();
    c->name = "StartShiftPanel";
    // Adds a clip and a state that share one name. The state finds its clip by that string, so the
    // two must stay equal. An event, if given, sits at the very end of the clip, which makes the
    // length also the delay before the event.
    const auto state = [&](const char* name, float length, const char* event) {
        engine::AnimationClip clip;
        clip.name = name;
        clip.length = length;
        if (event) clip.AddEvent(length, event);
        c->clips.push_back(clip);
        engine::AnimatorStateData s;
        s.name = name;
        s.clip = name;
        c->states.push_back(s);
    };
    // Idle carries no event, so a banner waiting in this state never closes itself.
    state("Idle", 1.f, nullptr);
    // back() is the Idle clip only right here, straight after the call that added it. Below the
    // next state() call this line would loop the opening clip instead.
    c->clips.back().loop = true;
    // The event names are matched as plain strings with the handlers BuildHud registers on the
    // banner; rename them in both places.
    state("StartShiftPanel", kBannerShown, "ShowClose");
    state("EndShiftPanel", kBannerClosing, "Close");
    // Starting in Idle keeps the opening from running until something asks for that state by name.
    c->defaultState = "Idle";
    return c;
}

// Puts the animator on the component's own game object. Each call adds another one, so call it
// once per object.
engine::Animator* TriggerAnimator(engine::Component& on, const char* trigger) {
    auto* a = on.gameObject().AddComponent<engine::Animator>();
    a->SetController(TriggerController(trigger));
    return a;
}

// Both helpers parent to ctx.hudRoot, so BuildHudCanvas has to run first. The label starts empty
// and its owner writes the text.
engine::Label* HudLabel(SceneContext& ctx, const char* name) { return MakeUi(name, ctx.hudRoot).AddLabel(""); }
engine::Image* HudImage(SceneContext& ctx, const char* name) { return MakeUi(name, ctx.hudRoot).AddImage(); }

}  // namespace

// Stores the canvas transform in the context as well as returning it, because the later builders
// take their parent from there.
engine::Transform* BuildHudCanvas(SceneContext& ctx) {
    ctx.hudRoot = Make("HUD").With<engine::Canvas>().With<engine::CanvasScaler>([](engine::CanvasScaler& s) {
        s.uiScaleMode = engine::ScaleMode::ScaleWithScreenSize;
        // HUD positions and sizes in this code are units of a 1280 by 720 screen. At 2560 by 1440
        // both ratios are 2, so a 120 unit button covers 240 pixels. For other shapes the 0.5
        // match weighs width and height equally.
        s.referenceResolution = {1280.f, 720.f};
        s.matchWidthOrHeight = 0.5f;
    }).tr();
    return ctx.hudRoot;
}

Frame::GameManager* BuildGameManager(SceneContext& ctx, bool isTutorial) {
    auto* gm = Make("GameManager").Add<Frame::GameManager>([&](Frame::GameManager& g) { g.isTutorial = isTutorial; });
    // The manager's links to money, tickets, balance and player are filled in by ConnectPieces, so
    // those pieces may be built before or after this one.
    ctx.gameManager = gm;
    return gm;
}

// Makes the money manager together with the bag, the paper bag and the HUD labels it writes to.
// The sockets are read from the context here and not revisited later, so they must be set before
// this call.
MoneyPiece BuildMoney(SceneContext& ctx, const MoneyOptions& o) {
    MoneyPiece p;
    auto* money = Make("MoneyManager").Add<Player::MoneyManager>();
    p.moneyManager = money;
    money->moneyManagerSocket = ctx.moneyManagerSocket;
    money->passengersManagerSocket = ctx.passengersManagerSocket;
    money->suddenRulesManagerSocket = ctx.suddenRulesManagerSocket;
    money->statsManagerSocket = ctx.statsManagerSocket;
    money->isHub = o.isHub;
    money->isTutorial = o.isTutorial;
    money->ticketCost = o.ticketCost;
    money->routeMoneyGoal = o.routeMoneyGoal;
    money->perNonScammerAtBusStopReward = 2;
    money->stealAnimationDuration = 2.f;
    // Load the amounts before the pocket loop below, which makes one pocket for each entry.
    money->initialAmounts = Player::LoadBillsAmounts(o.denominations);

    auto bagB = Make("Bag");
    auto* bag = bagB.Add<Player::BagUnit>();
    bag->SetBoxCollider(bagB.Add<engine::BoxCollider>());
    // Pockets go into the bag and into the returned piece in the order of the loaded amounts, so
    // an index means the same bill in all three lists. An empty list gives a bag without pockets.
    for (const Player::BillsAmount& ba : money->initialAmounts) {
        auto pocketB = Make("Pocket", bagB.tr());
        auto* pocket = pocketB.Add<Player::BagPocket>();
        pocket->SetBill(ba.Bill);
        pocket->col = pocketB.Add<engine::BoxCollider>();
        pocket->billsAmountTMP = MakeUi("Count", pocketB.tr()).AddLabel("");
        bag->pockets.emplace_back(pocket);
        p.pockets.push_back(pocket);
    }
    p.bag = bag;
    money->bagUnit = bag;

    auto kuliokB = Make("Kuliok");
    auto* kuliok = kuliokB.Add<Player::KuliokUnit>();
    kuliok->col = kuliokB.Add<engine::BoxCollider>();
    kuliok->moneyAmountTMP = HudLabel(ctx, "KuliokTotal");
    // The paper bag's total shows with the bag, when the seller's counter opens.
    kuliok->moneyAmountTMP->gameObject().SetActive(false);
    p.kuliok = kuliok;
    money->kuliokUnit = kuliok;

    // The money line sits in the goal panel, so a route without a goal hides it with the panel.
    p.moneyGoalPanel = MakeUi("MoneyGoalPanel", ctx.hudRoot).Fill(0.f).go();
    money->moneyGoalPanel = p.moneyGoalPanel;
    p.moneyLabel = MakeUi("MoneyLine", p.moneyGoalPanel).AddLabel("");
    money->moneyAmountTMP = p.moneyLabel;
    p.additionLabel = HudLabel(ctx, "Addition");
    money->additionAmountTMP = p.additionLabel;
    // Addition and deduction both use the trigger name Appear, yet each label has its own
    // animator, so one can flash without the other.
    money->additionAnimator = TriggerAnimator(*p.additionLabel, "Appear");
    p.deductionLabel = HudLabel(ctx, "Deduction");
    money->deductionAmountTMP = p.deductionLabel;
    money->deductionAnimator = TriggerAnimator(*p.deductionLabel, "Appear");
    auto* steal = HudImage(ctx, "StealImage");
    steal->gameObject().SetActive(false);
    money->stealImage = steal;

    // The pause menu and game manager links of the money manager are still empty at this point;
    // ConnectPieces sets them from the context.
    ctx.moneyManager = money;
    ctx.bag = bag;
    ctx.kuliok = kuliok;
    return p;
}

TicketRollPiece BuildTicketRoll(SceneContext& ctx, const TicketRollOptions& o) {
    TicketRollPiece p;
    auto rollB = Make("TicketRoll").Layer(Layers::kInteractable);
    auto* roll = rollB.Add<Player::TicketRoll>();
    roll->col = rollB.Add<engine::BoxCollider>();
    roll->initialAmount = o.initialAmount;
    roll->fewTicketsAnimationThreshold = o.fewTicketsThreshold;
    roll->fewTicketsAnimationTickDuration = 1.f;
    roll->defaultTicketsTMPColor = engine::Color::white();
    roll->fewTicketsTMPColor = engine::Color::red();
    // The factory is taken from the context at this moment and ConnectPieces does not set it
    // again, so it has to be there before the roll is built.
    roll->sellableTicketsFactory = ctx.ticketsFactory;
    roll->takeablesMask = Layers::kInteractableMask;
    p.countLabel = HudLabel(ctx, "TicketCount");
    roll->amountTMP = p.countLabel;
    p.roll = roll;
    // ConnectPieces uses this entry to give the roll its hand controller, which BuildPlayer
    // creates.
    ctx.ticketRoll = roll;
    return p;
}

Balance::BalanceManager* BuildBalance(SceneContext& ctx, const std::string& values) {
    auto* balance = Make("BalanceManager").Add<Balance::BalanceManager>();
    balance->balanceManagerSocket = ctx.balanceManagerSocket;
    // When the values do not load, SetValues is skipped without a message and the manager stays
    // with the values it was constructed with.
    if (auto v = engine::Assets::Load<Balance::BalanceValues>(values)) balance->SetValues(*v);
    ctx.balanceManager = balance;
    return balance;
}

Menus::PauseMenu* BuildPauseMenu(SceneContext& ctx) {
    auto* pause = Make("PauseMenu").Add<Menus::PauseMenu>();
    // The panel is inactive from the moment it is made, so the scene does not open with the pause
    // screen showing.
    pause->pausePanel = Make("PausePanel", ctx.hudRoot).Active(false).go();
    pause->dataPersistanceManagerSocket = ctx.dataPersistanceManagerSocket;
    ctx.pauseMenu = pause;
    return pause;
}

// Makes the look zone, the touch buttons, the joystick and the start-shift banner. Run it after
// BuildHudCanvas and before BuildPlayer, which hooks the use button and the look zone to the
// player.
HudPiece BuildHud(SceneContext& ctx) {
    HudPiece p;
    // Touches and clicks reach the HUD through the scene's event system.
    if (!engine::FindObjectOfType<engine::EventSystem>(true)) Make("EventSystem").Add<engine::EventSystem>();

    // The look zone lies under everything else on the canvas, also what other pieces put there
    // first, so buttons, panels and the stick take their own presses.
    auto look = MakeUi("LookZone", ctx.hudRoot).Fill();
    // The image is invisible, but it gives the zone a surface that presses can hit.
    look.AddImage(engine::Color::clear());
    look.transform().SetAsFirstSibling();
    // The zone has no camera or player yet. BuildPlayer finds it by type and fills in its
    // transforms and look actions.
    p.lookZone = look.Add<Player::CameraDragZone>();

    auto* hud = Make("UIManager", ctx.hudRoot).Add<Player::UIManager>();
    // Bottom right, from the corner inwards.
    auto button = [&](const char* name, engine::Vector2 at) {
        // The offset runs from the bottom right corner to the button's centre. At {-100, 110} with
        // a size of 120 the button spans 40 to 160 units from the right edge and 50 to 170 from
        // the bottom.
        auto b = MakeUi(name, ctx.hudRoot);
        b.Rect({1, 0}, {1, 0}, {0.5f, 0.5f}, at, {120, 120}).AddImage(engine::Color(1.f, 1.f, 1.f, 0.6f));
        auto* btn = b.AddButton();
        // Buttons start hidden, which also keeps those that share a place from covering each other
        // at scene start.
        btn->gameObject().SetActive(false);
        return btn;
    };
    auto* interact = button("InteractButton", {-100, 110});
    auto* kick = button("KickButton", {-240, 80});
    auto* grab = button("GrabButton", {-100, 250});
    hud->interactButton = interact;
    hud->kickButton = kick;
    hud->grabButton = grab;
    // From here on the buttons reuse the use button's place, and the deny button nearly that of
    // the kick button. Two that share a place should not be shown together, since one would take
    // the other's presses.
    hud->takeCashButton = button("TakeCashButton", {-100, 110});
    hud->giveCashButton = button("GiveCashButton", {-100, 110});
    hud->checkTravelPass = button("CheckTravelPassButton", {-100, 110});
    hud->deniedTravelPass = button("DenyTravelPassButton", {-240, 110});
    hud->AcceptTravelPass = button("AcceptTravelPassButton", {-100, 110});
    hud->takeCardButton = button("TakeCardButton", {-100, 110});
    hud->SwipeCardButton = button("SwipeCardButton", {-100, 110});

    auto stickB = MakeUi("Joystick", ctx.hudRoot);
    // Centred 170 units from the left and bottom edges with a size of 220, so the base spans 60 to
    // 280 on both axes.
    stickB.Rect({0, 0}, {0, 0}, {0.5f, 0.5f}, {170, 170}, {220, 220}).AddImage(engine::Color(1.f, 1.f, 1.f, 0.25f));
    auto knob = MakeUi("Knob", &stickB.transform());
    knob.At({0, 0}, {90, 90}).AddImage(engine::Color(1.f, 1.f, 1.f, 0.6f));
    auto* stick = stickB.Add<engine::OnScreenStick>();
    // The furthest the knob travels from the centre. At full tilt its outer edge is at 80 + 45 =
    // 125 units, 15 past the base's edge at 110.
    stick->movementRange = 80.f;
    stick->handle = knob.rect();
    // The stick feeds the gamepad's left stick control, so an action bound to that control reads a
    // finger the same way as a real pad.
    stick->controlPath = "<Gamepad>/leftStick";
    hud->joystick = stick;
    p.joystick = stick;
    // The joystick and the use button are for fingers: out of sight until the screen is touched.
    hud->gameObject().AddComponent<Player::TouchOnlyControls>()->controls = {engine::Ref<GameObject>(stickB.go()),
                                                                             engine::Ref<GameObject>(&interact->gameObject())};

    auto moveHint = MakeUi("MoveHint", ctx.hudRoot);
    // The hint is centred at height 320 and is 60 high, so it begins at 290, 10 units above the
    // top of the joystick.
    moveHint.Rect({0, 0}, {0, 0}, {0.5f, 0.5f}, {170, 320}, {260, 60}).Active(false);
    hud->moveUI = &moveHint.transform();

    auto bannerB = MakeUi("StartShiftPanel", ctx.hudRoot);
    // Anchor and pivot are both at the top centre, so the banner hangs from 80 to 170 units below
    // the top edge and takes half the reference width.
    bannerB.Rect({0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -80}, {640, 90});
    bannerB.AddImage(engine::Color(0.05f, 0.07f, 0.12f, 0.8f));
    // Over the talk panel and the HUD's other top marks for the moment it shows.
    bannerB.object().Add<engine::Canvas>([](engine::Canvas& c) {
        c.overrideSorting = true;
        c.sortingOrder = kBannerSortingOrder;
    });
    auto* banner = bannerB.Add<Player::StartShiftPanel>();
    // A tap on the banner closes it at once, as the scene's close button does.
    bannerB.AddButton()->onClick.Add(banner, &Player::StartShiftPanel::Close);
    auto* bannerAnimator = bannerB.Add<engine::Animator>();
    bannerAnimator->SetController(BannerController());
    bannerAnimator->updateMode = engine::AnimatorUpdateMode::UnscaledTime;
    banner->animator = bannerAnimator;
    // The receiver sits on the same object as the animator and passes the clips' events on by
    // name. Without these two registrations the banner would stay until it is tapped.
    auto& bannerEvents = engine::AnimationEventReceiver::Of(*bannerB.go());
    bannerEvents.Register("ShowClose", banner, &Player::StartShiftPanel::ShowClose);
    // The banner holds no time while it shows, so its timed end only hides it and leaves the
    // time scale as whatever else set it (a rule's announcement, a test's stopped clock).
    bannerEvents.Register("Close", banner, [b = engine::Ref<Player::StartShiftPanel>(banner)](const engine::AnimationEvent&) {
        if (auto* p = b.get()) p->gameObject().SetActive(false);
    });
    banner->startShiftText =
        MakeUi("Text", &bannerB.transform()).Fill(8.f).AddLabel("", 44.f, engine::TextAnchor::MiddleCenter);
    // Hidden only after its parts are wired, so whoever shows it finds the animator, events and
    // text in place.
    banner->gameObject().SetActive(false);
    hud->startShiftPanel = banner;
    p.startShiftPanel = banner;

    hud->ticketImage = Make("TicketImage", ctx.hudRoot).tr();
    BuildRatePanel(ctx, *hud);
    p.hud = hud;
    p.interactButton = &interact->gameObject();
    p.kickButton = &kick->gameObject();
    p.grabButton = &grab->gameObject();
    // BuildPlayer reads the HUD from here. The links that run the other way, to the dialogue
    // controller and the interact icon, wait for ConnectPieces.
    ctx.hud = hud;
    return p;
}

// Makes the body, the cameras, one script per control mode and the aiming ray, then hands them to
// the StateController. Without a HUD it still works: the joystick, use button and look zone links
// are skipped.
PlayerPiece BuildPlayer(SceneContext& ctx, const PlayerOptions& o) {
    PlayerPiece p;
    auto playerB = Make("Player").Layer(Layers::kPlayer);
    p.player = playerB;
    auto* body = playerB.Add<engine::CharacterController>();
    // Slim enough to pass between the seats and the poles of the aisle.
    body->SetRadius(0.25f);
    body->SetHeight(1.8f);
    // The centre is half the height, 1.8 / 2 = 0.9, which puts the bottom of the capsule at the
    // player's origin. Change the two together, or the body sinks into the floor or hovers.
    body->SetCenter(engine::Vector3(0.f, 0.9f, 0.f));
    auto* state = playerB.Add<Frame::StateController>();
    p.stateController = state;
    // The player's hold on the controls: every action of the asset is live while the player is,
    // whichever part reads it (the dialogue's keys, the shop's, the consumables', the pause).
    auto* input = playerB.Add<engine::PlayerInput>();
    // Switched off while the asset and scheme are assigned, then on again, so the component comes
    // up with its actions already in place.
    input->SetEnabled(false);
    input->actions = engine::InputActionAsset::Load("controls");
    input->defaultControlScheme = "Keyboard&Mouse";
    input->SetEnabled(true);

    auto camB = Make("Camera", playerB.tr()).Tag("MainCamera").Local({0.f, 1.7f, 0.f});
    p.camera = camB.Add<engine::Camera>();
    p.cameraController = camB.Add<Player::CameraController>();
    p.sway = camB.Add<Frame::Sway>();
    p.cameraController->handsSway = p.sway;
    // The look turns the regular virtual camera; the driver on the main camera follows the live
    // one (the bag one is below it, an inspector's caught view above).
    auto regularB = Make("RegularVirtualCamera", playerB.tr()).Local({0.f, 1.7f, 0.f});
    p.regularVirtualCamera = regularB.Add<engine::VirtualCamera>([&](engine::VirtualCamera& v) {
        v.priority = 1;
        // Takes over the main camera's lens, so the view does not jump when the brain starts to
        // follow this camera. The main camera therefore has to exist first.
        v.lens.fieldOfView = p.camera->fieldOfView;
        v.lens.nearClipPlane = p.camera->nearClipPlane;
        v.lens.farClipPlane = p.camera->farClipPlane;
    });
    // Zero gains mean no shake until something raises them.
    regularB.Add<engine::VirtualCameraNoise>([](engine::VirtualCameraNoise& n) { n.amplitudeGain = n.frequencyGain = 0.f; });
    auto bagCamB = Make("BagVirtualCamera", playerB.tr()).Local({0.f, 1.7f, 0.f}).Euler({25.f, 0.f, 0.f});
    p.bagVirtualCamera = bagCamB.Add<engine::VirtualCamera>([&](engine::VirtualCamera& v) {
        v.priority = 0;
        // With the same lens and position as the regular camera, the bag view at first differs
        // from it only by its 25 degree downward tilt.
        v.lens = p.regularVirtualCamera->lens;
    });
    p.cameraDriver = camB.Add<engine::CameraBrain>();
    p.cameraController->regularVirtualCamera = p.regularVirtualCamera;
    p.cameraController->bagVirtualCamera = p.bagVirtualCamera;
    p.cameraController->cameraDriver = p.cameraDriver;
    p.cameraController->mainCamera = camB.tr();

    auto* pc = playerB.Add<Player::PlayerController>();
    pc->stateController = state;
    pc->cameraController = p.cameraController;
    p.cameraController->playerController = pc;
    pc->walkSpeed = o.walkSpeed;
    pc->floorMask = Layers::kGroundMask;
    // This is the regular virtual camera, the one the look turns, and not the rendered camera,
    // which follows whichever virtual camera is live and may point elsewhere.
    pc->camTransform = regularB.tr();
    // Keep the same asset name as the PlayerInput above, whose enabling makes the actions live.
    // The move, interact and look references below are all made from this asset.
    auto controls = engine::InputActionAsset::Load("controls");
    pc->moveAction = engine::InputActionReference::Create(controls, "Player/Move");
    // The joystick is the movement control the regular mode shows.
    auto* hud = ctx.hud.get();
    if (auto* stick = hud ? hud->joystick.get() : nullptr) {
        pc->joystick = stick;
        pc->controlsUI = &stick->gameObject();
    } else {
        // With no joystick to show, an empty object takes its place, so controlsUI still points at
        // something that can be switched on and off.
        pc->controlsUI = Make("ControlsUI", ctx.hudRoot).go();
    }
    p.controlsUI = pc->controlsUI.get();
    p.playerController = pc;

    p.dialogueController = playerB.Add<Player::DialogueController>();
    p.dialogueController->regularVirtualCam = p.regularVirtualCamera;
    p.dialogueController->bagVirtualCam = p.bagVirtualCamera;

    auto handB = Make("HandCursor", ctx.hudRoot);
    auto* hand = handB.Add<Player::HandController>();
    hand->dialogueController = p.dialogueController;
    hand->handObject = handB.tr();
    // The pointer axis gives a fraction of the mouse's pixels: the cursor keeps pace with the
    // mouse pointer, and a full right stick crosses the screen in about two seconds.
    hand->handSensitivity = 1.f / engine::InputSystem::Get().settings().mouseAxisScale;
    // The hand is switched off here because the loop at the end of this function, which disables
    // the other modes' parts, does not list it.
    hand->SetEnabled(false);
    p.handController = hand;

    p.hubObjectController = playerB.Add<Hub::HubObjectController>();
    p.hubObjectController->handController = hand;
    p.hubObjectController->regularVirtualCam = p.regularVirtualCamera;
    p.hubObjectController->bagVirtualCam = p.bagVirtualCamera;
    p.hubObjectController->handingUI = Make("HandingUI", ctx.hudRoot).go();

    p.decoratingController = playerB.Add<Hub::DecoratingController>();
    p.npcView = playerB.Add<Player::NPCInteractionView>([](Player::NPCInteractionView& v) {
        v.obstaclesMask = Layers::kObstaclesMask;
        v.sittingObstaclesMask = Layers::kSittingObstaclesMask;
        v.busFloorAreaType = Layers::busFloorAreaType;
        // About half a second to glide beside the passenger and turn to them.
        v.transitionMovementSpeed = 5.f;
        v.transitionRotationSpeed = 6.f;
        v.checkObstaclesHeight = 0.5f;
    });
    p.hubView = playerB.Add<Player::HubObjectInteractionView>([](Player::HubObjectInteractionView& v) {
        v.transitionMovementSpeed = 5.f;
        v.transitionRotationSpeed = 6.f;
    });

    auto* ray = playerB.Add<Player::InteractableRaycast>();
    ray->moneyManagerSocket = ctx.moneyManagerSocket;
    ray->mainCamera = p.camera;
    ray->maxDistance = 5;
    // Passengers keep their own layer (the crowd's queries use it); the aim sees them too.
    ray->interactableLayer = Layers::kInteractionRayMask | Layers::kPassengersMask;
    ray->interactAction = engine::InputActionReference::Create(controls, "Player/InteractionMain");
    // A fallen rider's bones show the grab icon, which brings the HUD's grab button up.
    ray->typesData.push_back(Player::TypeSprite::Of<Passengers::RagdollBone>("GrabIcon"));
    // The HUD's use button is the touch player's press of interact.
    if (auto* use = hud ? hud->interactButton.get() : nullptr) use->onClick.Add(ray, &Player::InteractableRaycast::Interact);
    p.crosshair = HudImage(ctx, "Crosshair");
    p.interactIcon = HudImage(ctx, "InteractIcon");
    p.interactIcon->gameObject().SetActive(false);
    p.interactProgress = HudImage(ctx, "InteractProgress");
    p.interactProgress->type = engine::ImageType::Filled;
    // A filled image at 0 draws nothing and at 1 is whole, so the progress mark can stay active
    // without being seen.
    p.interactProgress->SetFillAmount(0.f);
    p.interactCostLabel = HudLabel(ctx, "InteractCost");
    ray->crosshair = p.crosshair;
    ray->interactImage = p.interactIcon;
    ray->interactProgress = p.interactProgress;
    ray->interactCostTMP = p.interactCostLabel;
    ray->interactionCostLabelAnimator = TriggerAnimator(*p.interactCostLabel, "NotEnoughMoney");
    p.ray = ray;

    p.legAttack = Make("Leg", playerB.tr()).Add<Player::LegAttack>();
    p.hands = Make("Hands", camB.tr());
    p.handsAnimations = Make("HandsAnimations", &p.hands->transform()).Add<Player::HandsAnimations>();
    pc->handsAnimations = p.handsAnimations;

    // The look: drags on the screen, the locked mouse and the right stick.
    if (auto* zone = engine::FindObjectOfType<Player::CameraDragZone>(true)) {
        // The zone gets the same virtual camera that PlayerController uses as camTransform, so
        // looking and walking share one direction.
        zone->cameraTransform = regularB.tr();
        zone->playerTransform = playerB.tr();
        zone->lookAction = engine::InputActionReference::Create(controls, "Player/Look");
        zone->lookStickAction = engine::InputActionReference::Create(controls, "Player/LookStick");
        p.lookZone = zone;
    }
    p.npcView->regularVirtualCam = regularB.tr();
    p.npcView->cameraDriver = p.cameraDriver;
    p.npcView->mainCamera = camB.tr();
    p.hubView->regularVirtualCam = regularB.tr();

    // Scenes without bars leave these three as PlayerPiece starts them, and the StateController
    // below receives them like that.
    if (o.withBars) {
        p.routebar = Make("Routebar", ctx.hudRoot);
        p.shortRoutebar = Make("ShortRoutebar", ctx.hudRoot);
        p.discontentBar = Make("DiscontentBar", ctx.hudRoot);
    }

    // The StateController gets the script of each mode plus the views and parts that go with them.
    // This has to follow their creation, as the pointers are read here once.
    state->regularStateScript = pc;
    state->dialogueStateScript = p.dialogueController;
    state->hubObjectStateScript = p.hubObjectController;
    state->decoratingStateScript = p.decoratingController;
    state->npcInteractionView = p.npcView;
    state->hubObjectInteractionView = p.hubView;
    state->interactableRaycast = ray;
    state->routebar = p.routebar;
    state->shortRoutebar = p.shortRoutebar;
    state->discontentBar = p.discontentBar;
    state->legAttack = p.legAttack;
    state->hands = p.hands;

    // Scene start state: the regular mode's parts on, the others off.
    for (engine::Component* c : std::initializer_list<engine::Component*>{
             p.dialogueController, p.hubObjectController, p.decoratingController, p.npcView, p.hubView})
        c->SetEnabled(false);

    ctx.playerController = pc;
    ctx.dialogueController = p.dialogueController;
    ctx.handController = hand;
    ctx.ray = ray;
    return p;
}

// Call this once, after all the builders. Each block checks that the object it fills exists, but
// the links it copies may be empty when their piece was not built.
void ConnectPieces(SceneContext& ctx) {
    if (auto* money = ctx.moneyManager.get()) {
        money->pauseMenu = ctx.pauseMenu;
        money->gameManager = ctx.gameManager;
    }
    if (auto* hand = ctx.handController.get()) {
        if (ctx.ticketRoll) ctx.ticketRoll->handController = hand;
        if (ctx.kuliok) ctx.kuliok->handController = hand;
    }
    // The hub controller is not in the context, so it is looked up on the player's object, where
    // BuildPlayer added it.
    if (ctx.playerController) {
        if (auto* hub = ctx.playerController->GetComponent<Hub::HubObjectController>()) hub->bag = ctx.bag;
    }
    if (auto* hud = ctx.hud.get()) {
        hud->dialogueController = ctx.dialogueController;
        // The HUD and the ray share one icon. BuildPlayer makes it after the HUD, which is why the
        // HUD can only receive it here.
        if (ctx.ray) hud->interactImage = ctx.ray->interactImage;
    }
    if (auto* gm = ctx.gameManager.get()) {
        gm->moneyManager = ctx.moneyManager;
        gm->ticketRoll = ctx.ticketRoll;
        gm->balanceManager = ctx.balanceManager;
        gm->playerController = ctx.playerController;
    }
    // Last, when the HUD elements of the other builders are already there.
    DressHud(ctx);
}

// Adds a trigger box to an existing object, which must not be null. Each call adds another
// collider and leaves earlier ones in place.
engine::BoxCollider* TriggerOn(engine::GameObject* stop, const engine::Vector3& worldCenter,
                               const engine::Vector3& size) {
    auto* c = stop->AddComponent<engine::BoxCollider>();
    // The collider stores its centre in the stop's own space. For an unrotated, unscaled stop at
    // (10, 0, 0), a world centre of (12, 1, 0) becomes (2, 1, 0). The box then moves along with
    // the stop.
    c->SetCenter(stop->transform().InverseTransformPoint(worldCenter));
    // The size is not converted as the centre is: it is measured along the stop's own axes, so the
    // stop's rotation and scale apply to it.
    c->SetSize(size);
    c->SetIsTrigger(true);
    return c;
}

}  // namespace Scenes
