/*
 * Builds the player's kick, the grab and the fist fight by creating objects under the player, its
 * camera and the HUD canvas, then filling the fields and event lists of the game components on
 * them. The leg, the player and the HUD have to exist already, because buttons and camera shake
 * are bound to whatever is found at the time of the call. A missing leg, player, player camera or
 * HUD root is logged and ends that build, while a missing camera controller or HUD button only
 * leaves its own link out. The fight is left switched off, and its handles go back to the caller
 * in a FightPiece.
 */
#include "game/scenes/pieces/FightPieces.h"

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/camera/Camera.h"
#include "engine/core/Assets.h"
#include "engine/geom/Material.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputActionReference.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/ObjectBuilder.h"
#include "engine/scene/UiBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/OnScreenButton.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprites.h"
#include "engine/ui/UITrigger.h"
#include "game/bus/BusUnit.h"
#include "game/frame/GameManager.h"
#include "game/frame/Layers.h"
#include "game/frame/StateController.h"
#include "game/player/CameraController.h"
#include "game/player/FightActionUI.h"
#include "game/player/FightAnimations.h"
#include "game/player/FightController.h"
#include "game/player/FightSounds.h"
#include "game/player/GrabManager.h"
#include "game/player/Healthbar.h"
#include "game/player/InteractableRaycast.h"
#include "game/player/LegAttack.h"
#include "game/player/PunchBehaviour.h"
#include "game/player/UIManager.h"

namespace Scenes {

using engine::Color;
using engine::Make;
using engine::MakeUi;
using engine::Vector2;

namespace {

// Asset keys of the levels applied at build time. When a key fails to load, the component simply
// gets no strategy from here.
constexpr const char* kLegLevel = "goods/leg/leg_1";
constexpr const char* kFightLevel = "fight/fight_1";

// Fist and marker pictures with their sizes in canvas units.
struct SpriteSize {
    // The key the picture is registered under. FistRows, MarkerTemplate and the hand images repeat
    // these names as plain text, so a rename has to be made in every place.
    const char* name;
    Vector2 size;
};
constexpr SpriteSize kFightSprites[] = {
    {"FistGuardLeft", {190, 190}},   {"FistGuardRight", {190, 190}}, {"FistPunchLeft", {210, 210}},
    {"FistPunchRight", {210, 210}}, {"FistBlockLeft", {170, 220}},  {"FistBlockRight", {170, 220}},
    {"MarkerPunch", {90, 90}},      {"MarkerBlockLeft", {90, 90}},  {"MarkerBlockRight", {90, 90}},
};

// Takes the short name and adds the folder, so "fists" loads "animators/fists". The result is
// const, so callers can share it but not alter it.
std::shared_ptr<const engine::AnimatorController> Controller(const std::string& name) {
    return engine::Assets::Load<engine::AnimatorController>("animators/" + name);
}

// Adds the component and gives it its controller in one step; the returned pointer is for storing
// in the game component that drives the animation.
engine::Animator* AddAnimator(engine::GameObject* go, const std::string& controller) {
    auto* a = go->AddComponent<engine::Animator>();
    a->SetController(Controller(controller));
    return a;
}

// Pairs each fight action with an animator trigger and a picture for each hand. A one-handed punch
// changes only its own hand: PunchLeft shows FistPunchLeft on the left while the right keeps
// FistGuardRight. Failed actions use the same pictures as the successful ones, so only the trigger
// tells them apart.
std::vector<Player::FightAction> FistRows() {
    using T = Player::FightActionType;
    // Sets fields by name, so any other field of FightAction keeps its default.
    auto row = [](T type, const char* trigger, const char* left, const char* right) {
        Player::FightAction a;
        a.fightActionType = type;
        a.animatorAppearTrigger = trigger;
        a.leftSprite = left;
        a.rightSprite = right;
        return a;
    };
    return {row(T::Default, "Default", "FistGuardLeft", "FistGuardRight"),
            row(T::PunchLeft, "PunchLeft", "FistPunchLeft", "FistGuardRight"),
            row(T::PunchRight, "PunchRight", "FistGuardLeft", "FistPunchRight"),
            row(T::Block, "Block", "FistBlockLeft", "FistBlockRight"),
            row(T::FailedPunchLeft, "FailedPunchLeft", "FistPunchLeft", "FistGuardRight"),
            row(T::FailedPunchRight, "FailedPunchRight", "FistGuardLeft", "FistPunchRight"),
            row(T::FailedBlock, "FailedBlock", "FistBlockLeft", "FistBlockRight")};
}

// The marker template: a picture that slides, with its hit-zone trigger and its animations.
engine::PrefabOf<Player::FightActionUI*> MarkerTemplate() {
    // Pairs a name with a function that builds a new marker on each call. The lambda captures
    // nothing, so it can be kept and called long after BuildFight has returned.
    return {"FightActionMarker", [] {
                // The marker starts without a parent; the cast gives the null pointer the type of
                // a parent transform.
                auto b = MakeUi("FightActionMarker", static_cast<engine::Transform*>(nullptr));
                b.Rect({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {90, 90});
                b.Add<engine::UITrigger>();
                auto* picture = MakeUi("Picture", &b.transform()).At({0, 0}, {90, 90}).AddImage(Color::white(), "MarkerPunch");
                // At 130 units against the picture's 90, the ring shows 20 units beyond it on each
                // side. It starts hidden.
                auto ideal = MakeUi("IdealHit", &b.transform()).At({0, 0}, {130, 130}).Active(false);
                ideal.AddImage(Color(1.f, 0.9f, 0.3f, 0.7f), "MarkerPunch");
                auto* ui = b.go()->AddComponent<Player::FightActionUI>();
                ui->rectTransform = b.rect();
                ui->actionSprite = picture;
                ui->punchSprite = "MarkerPunch";
                ui->blockSpriteLeft = "MarkerBlockLeft";
                ui->blockSpriteRight = "MarkerBlockRight";
                ui->animator = AddAnimator(b.go(), "fight_marker");
                // 105 is half the marker's 90 plus half the hit zone's 120, the distance between
                // centres at which the two just touch sideways. Resizing either one changes that
                // distance.
                ui->maxDistanceToButton = 105.f;
                ui->minDistanceToButton = 8.f;
                ui->idealHitMinAccuracy = 0.85f;
                ui->idealHitCircle = ideal.go();
                return ui;
            }};
}

// An on-screen control that presses `path` of the on-screen gamepad while held.
engine::GameObject* PadButton(engine::Transform* parent, const char* name, Vector2 anchor, Vector2 at, Vector2 size,
                              const char* path, const char* text) {
    // The anchor serves as both minimum and maximum, so the button keeps its size on any canvas,
    // and `at` runs from that anchor to the button's centre. With anchor {1, 0} and offset {-160,
    // 230} the centre lies 160 left of the right edge and 230 above the bottom.
    auto b = MakeUi(name, parent);
    b.Rect(anchor, anchor, {0.5f, 0.5f}, at, size).AddImage(Color(1.f, 1.f, 1.f, 0.35f));
    b.Add<engine::OnScreenButton>()->controlPath = path;
    MakeUi("Text", &b.transform()).Fill().AddLabel(text, 30.f, engine::TextAnchor::MiddleCenter)->color =
        Color(0.1f, 0.1f, 0.12f, 0.9f);
    return b.go();
}

}  // namespace

// Completes the leg that the player piece already holds: body, trigger sphere, animator, level,
// then the links to camera and HUD. Without a leg it logs and changes nothing.
void BuildKick(SceneContext& ctx, const PlayerPiece& player) {
    Player::LegAttack* leg = player.legAttack;
    if (!leg) return engine::Debug::LogError("the kick is not built: the player has no leg");
    engine::GameObject& legObject = leg->gameObject();
    // The leg swings out in front of the player; the sphere at its foot is the kick's reach.
    legObject.transform().SetLocalPosition({0.f, 0.f, 0.1f});
    // A kinematic body, so the sphere also meets static walls.
    auto* body = legObject.AddComponent<engine::Rigidbody>();
    // Forces do not move a kinematic body, so the foot stays where the transform and its animation
    // put it.
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
    auto* sphere = legObject.AddComponent<engine::SphereCollider>();
    // As a trigger the sphere reports what it overlaps instead of pushing it away.
    sphere->SetIsTrigger(true);
    leg->attackCollider = sphere;
    leg->attackableMask = engine::LayerMask{Layers::kAttackableMask};
    leg->animator = AddAnimator(&legObject, "leg_kick");
    // Gains on the regular view's hand-held noise (1 is about a degree of wobble).
    leg->cameraShakeEventArgs = {0.25f, 1.f, 18.f};
    // Applied after the collider, mask and animator are in place, so the strategy meets a leg with
    // those fields filled.
    if (auto level = engine::Assets::Load<Utils::LegLevelStrategy>(kLegLevel)) leg->SetLevelStrategy(level);
    if (Player::CameraController* cam = player.cameraController)
        leg->OnImpactInAnimation.Add(cam, &Player::CameraController::ShakeCamera);
    // The HUD and its kick button are both optional here; without them the leg is built but no
    // click reaches Attack.
    if (Player::UIManager* hud = ctx.hud.get())
        if (engine::Button* kick = hud->kickButton.get()) kick->onClick.Add(leg, &Player::LegAttack::Attack);
}

// Adds the grab to the player and hands the same component to the game manager and the interaction
// ray. Returns null when the player or camera is missing; `bus` is stored as given, null included.
Player::GrabManager* BuildGrab(SceneContext& ctx, const PlayerPiece& player, Bus::BusUnit* bus) {
    if (!player.player || !player.camera) {
        engine::Debug::LogError("the grab is not built: the player or its camera is missing");
        return nullptr;
    }
    auto* grab = player.player->AddComponent<Player::GrabManager>();
    // A child of the camera, so a held object's place follows the view: 0.35 below the eye and 1.1
    // ahead.
    grab->grabLocation = Make("GrabLocation", &player.camera->transform()).Local({0.f, -0.35f, 1.1f}).tr();
    grab->busUnit = bus;
    if (Frame::GameManager* gm = ctx.gameManager.get()) gm->grabManager = grab;
    // The button calls the ray, not the grab, so it is bound only when there is a ray to receive
    // the click.
    if (Player::InteractableRaycast* ray = player.ray) {
        ray->grabManager = grab;
        if (Player::UIManager* hud = ctx.hud.get())
            if (engine::Button* button = hud->grabButton.get())
                button->onClick.Add(ray, &Player::InteractableRaycast::GrabButtonClicked);
    }
    return grab;
}

// Works from the outside in: pictures and behaviours are registered, then the widgets are made,
// then the fists and the controller that refer to them. On a missing player or HUD root it returns
// the piece with nothing filled in, so callers have to check before using its pointers.
FightPiece BuildFight(SceneContext& ctx, const PlayerPiece& player) {
    FightPiece p;
    if (!player.player || !ctx.hudRoot) {
        engine::Debug::LogError("the fight is not built: the player or the HUD canvas is missing");
        return p;
    }
    // Comes before the images below, which refer to these pictures by name.
    for (const SpriteSize& s : kFightSprites) engine::Sprites::Register(s.name, s.size);
    // The check keeps a second call, as when the scene is built again, from registering the same
    // name twice.
    if (!engine::StateMachineBehaviours::Has("PunchBehaviour"))
        engine::StateMachineBehaviours::Register<Player::PunchBehaviour>("PunchBehaviour");
    auto controls = engine::InputActionAsset::Load("controls");

    // The stun overlay lies outside the panel, so it stays while the panel hides.
    auto stun = MakeUi("FightStunOverlay", ctx.hudRoot).Fill();
    // Alpha starts at 0, so the overlay covers the whole canvas unseen until the controller, which
    // gets it as damagedImage, raises it.
    auto* damaged = stun.AddImage(Color(0.75f, 0.05f, 0.05f, 0.f));
    // A full-screen image that took part in raycasts would catch touches meant for the buttons.
    damaged->raycastTarget = false;

    auto panel = MakeUi("FightingUI", ctx.hudRoot).Fill();
    p.fightingUI = panel.go();

    // The opponent's bar, top middle, with the name above it.
    auto barB = MakeUi("OpponentHealthbar", &panel.transform());
    barB.Rect({0.5f, 1.f}, {0.5f, 1.f}, {0.5f, 1.f}, {0.f, -70.f}, {520.f, 30.f});
    MakeUi("Track", &barB.transform()).Fill().AddImage(Color(0.1f, 0.1f, 0.12f, 0.8f));
    // Stretched over the bar with 6 taken off each dimension: 520 by 30 becomes 514 by 24. The
    // pivot on the left edge keeps that side flush, so the whole horizontal gap falls on the
    // right, while the vertical gap is 3 above and 3 below.
    auto fill = MakeUi("Fill", &barB.transform()).Rect({0.f, 0.f}, {1.f, 1.f}, {0.f, 0.5f}, {0.f, 0.f}, {-6.f, -6.f});
    fill.AddImage(Color(0.85f, 0.18f, 0.15f, 1.f));
    auto* slider = MakeUi("Slider", &barB.transform()).Fill().Add<engine::Slider>();
    slider->fillRect = fill.rect();
    slider->SetMinValue(0.f);
    // Hangs from the bar's top edge with its own pivot at the bottom, so it takes up 6 to 50 units
    // above the bar. The bar's top is 70 below the canvas edge, which leaves 20 free above the
    // name.
    auto* name = MakeUi("Name", &barB.transform())
                     .Rect({0.f, 1.f}, {1.f, 1.f}, {0.5f, 0.f}, {0.f, 6.f}, {0.f, 44.f})
                     .AddLabel("", 32.f, engine::TextAnchor::LowerCenter);
    auto* bar = barB.go()->AddComponent<Utils::Healthbar>();
    bar->healthSlider = slider;
    bar->opponentName = name;

    // The player's health, bottom left.
    auto healthB = MakeUi("PlayerHealth", &panel.transform());
    healthB.Rect({0.f, 0.f}, {0.f, 0.f}, {0.f, 0.f}, {30.f, 30.f}, {240.f, 70.f});
    healthB.AddImage(Color(0.1f, 0.1f, 0.12f, 0.7f));
    MakeUi("Caption", &healthB.transform()).Fill(8.f).AddLabel("HP", 40.f, engine::TextAnchor::MiddleLeft)->color =
        Color(0.95f, 0.3f, 0.3f, 1.f);
    // Caption and value fill the same box and are kept apart only by their left and right
    // alignment, so there is room for short numbers only.
    auto* healthText = MakeUi("Value", &healthB.transform()).Fill(8.f).AddLabel("", 44.f, engine::TextAnchor::MiddleRight);

    // The hit zone low in the middle, and the spawn points on both sides of it.
    auto zone = MakeUi("HitZone", &panel.transform());
    zone.Rect({0.5f, 0.f}, {0.5f, 0.f}, {0.5f, 0.5f}, {0.f, 200.f}, {120.f, 120.f});
    zone.AddImage(Color(1.f, 1.f, 1.f, 0.25f));
    zone.Add<engine::UITrigger>();
    p.hitZone = zone.go();
    // Uses the zone's anchor and its height of 200, so markers start level with the zone and 560
    // units to either side of its centre. Moving the zone means moving these too.
    auto spawnAt = [&](const char* n, float x) {
        return MakeUi(n, &panel.transform()).Rect({0.5f, 0.f}, {0.5f, 0.f}, {0.5f, 0.5f}, {x, 200.f}, {10.f, 10.f}).rect();
    };
    engine::RectTransform* leftSpawn = spawnAt("LeftSpawn", -560.f);
    engine::RectTransform* rightSpawn = spawnAt("RightSpawn", 560.f);

    // The fists, bottom middle.
    auto fistsB = MakeUi("Fists", &panel.transform());
    // The container sits 40 units below the canvas edge, so a guard fist 190 high shows its upper
    // 150.
    fistsB.Rect({0.5f, 0.f}, {0.5f, 0.f}, {0.5f, 0.f}, {0.f, -40.f}, {700.f, 300.f});
    auto* left = MakeUi("HandLeft", &fistsB.transform()).Rect({0.5f, 0.f}, {0.5f, 0.f}, {0.5f, 0.f}, {-200.f, 0.f}, {190.f, 190.f})
                     .AddImage(Color::white(), "FistGuardLeft");
    auto* right = MakeUi("HandRight", &fistsB.transform()).Rect({0.5f, 0.f}, {0.5f, 0.f}, {0.5f, 0.f}, {200.f, 0.f}, {190.f, 190.f})
                      .AddImage(Color::white(), "FistGuardRight");
    auto* fists = fistsB.go()->AddComponent<Player::FightAnimations>();
    fists->animator = AddAnimator(fistsB.go(), "fists");
    fists->handLeft = left;
    fists->handRight = right;
    fists->fightActions = FistRows();
    // Created for this component alone, so changing the flash at run time does not alter a
    // material that others use.
    fists->chargeMaterial = std::make_shared<engine::Material>("FistFlash", "UI");
    fists->chargeMaterial->SetColor("_FlashColor", Color::white());
    fists->chargeMaterial->SetFloat("_FlashValue", 0.f);
    fists->defaultFlashColor = Color(0.6f, 0.85f, 1.f, 1.f);
    fists->damagedFlashColor = Color(1.f, 0.25f, 0.2f, 1.f);
    fists->blockedCameraShakeArgs = {0.15f, 0.5f, 20.f};
    fists->getHitCameraShakeArgs = {0.3f, 1.5f, 22.f};
    fists->impactCameraShakeArgs = {0.12f, 0.6f, 25.f};
    // The three events share one handler; the strength of each shake comes from the arguments set
    // above.
    if (Player::CameraController* cam = player.cameraController) {
        fists->OnBlockedShake.Add(cam, &Player::CameraController::ShakeCamera);
        fists->OnGetHitShake.Add(cam, &Player::CameraController::ShakeCamera);
        fists->OnImpactShake.Add(cam, &Player::CameraController::ShakeCamera);
    }
    fists->SetEnabled(false);

    auto* combo = MakeUi("Combo", &panel.transform())
                      .Rect({0.5f, 0.f}, {0.5f, 0.f}, {0.5f, 0.5f}, {0.f, 300.f}, {200.f, 60.f})
                      .AddLabel("", 48.f, engine::TextAnchor::MiddleCenter);
    combo->color = Color(1.f, 0.85f, 0.25f, 1.f);
    combo->gameObject().SetActive(false);

    // Touch: a punch button for each thumb (both at once block) and a way out.
    auto controlsB = MakeUi("FightControlsUI", &panel.transform()).Fill();
    p.controlsUI = controlsB.go();
    // The button presses a gamepad control, while the controller below reads named actions such as
    // Player/LeftPunch. The two meet only in the "controls" asset, so a path changed here needs a
    // matching binding there.
    p.leftPunchButton = PadButton(&controlsB.transform(), "LeftPunchButton", {0.f, 0.f}, {160.f, 230.f}, {200.f, 200.f},
                                  "<Gamepad>/leftTrigger", "L");
    p.rightPunchButton = PadButton(&controlsB.transform(), "RightPunchButton", {1.f, 0.f}, {-160.f, 230.f},
                                   {200.f, 200.f}, "<Gamepad>/rightTrigger", "R");
    p.cancelButton = PadButton(&controlsB.transform(), "FightCancelButton", {1.f, 1.f}, {-80.f, -70.f}, {110.f, 70.f},
                               "<Gamepad>/buttonEast", "X");

    // The controller hangs under the player rather than the panel, so hiding the panel does not
    // deactivate it.
    auto controllerB = Make("FightController", &player.player->transform());
    auto* fight = controllerB.Add<Player::FightController>();
    fight->passengersManagerSocket = ctx.passengersManagerSocket;
    fight->stateController = player.stateController;
    fight->animationsController = fists;
    fight->pauseMenu = ctx.pauseMenu;
    fight->soundsController = controllerB.Add<Player::FightSounds>();
    fight->fightingUI = panel.go();
    fight->controlsUI = controlsB.go();
    fight->healthLabel = healthB.go();
    fight->healthTMP = healthText;
    fight->opponentHealthbar = bar;
    fight->damagedImage = damaged;
    fight->comboTMP = combo;
    // All three references look up their action by path in the one asset loaded at the top, so the
    // names have to match it exactly.
    fight->leftPunchControl = engine::InputActionReference::Create(controls, "Player/LeftPunch");
    fight->rightPunchControl = engine::InputActionReference::Create(controls, "Player/RightPunch");
    fight->cancelInteractionAction = engine::InputActionReference::Create(controls, "Player/Cancel");
    fight->timeToDetermineAction = 0.08f;
    fight->fightActionUITemplate = MarkerTemplate();
    fight->leftFightActionUILocation = leftSpawn;
    fight->rightFightActionUILocation = rightSpawn;
    fight->actionsSpawnRate = 1.1f;
    fight->maxBlocksInARow = 2;
    fight->maxPunchesInARow = 3;
    fight->initialActionsSpeed = 300.f;
    fight->maxActionsSpeed = 560.f;
    fight->initialActionsAcceleration = 6.f;
    fight->lostStunTime = 2.5f;
    fight->stunShakeEventArgs = {0.6f, 2.5f, 14.f};
    fight->stunnedAnimationDuration = 2.f;
    fight->stunnedMinOpacity = 0.15f;
    fight->stunnedMaxOpacity = 0.55f;
    fight->stunnedImageTickDuration = 0.5f;
    // Set after the plain values above, so the level is the last of the fight's settings to be
    // applied.
    if (auto level = engine::Assets::Load<Utils::FightLevelStrategy>(kFightLevel)) fight->SetFightLevelStrategy(level);
    if (Player::CameraController* cam = player.cameraController)
        fight->OnStunShake.Add(cam, &Player::CameraController::ShakeCamera);
    // The scene starts with the fight off: this component is disabled, and the inactive panel
    // takes the bars, hit zone, fists and touch buttons with it.
    fight->SetEnabled(false);
    panel.go()->SetActive(false);
    // Filled in last, so a piece from the early return never carries a controller from here.
    p.controller = fight;
    return p;
}

}  // namespace Scenes
