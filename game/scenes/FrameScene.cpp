/*
 * Builds the parts a played scene has in common: the HUD canvas, money and bag, ticket roll,
 * balance, pause menu and the player with its modes. BuildFrameScene creates the objects from the
 * top down, hands each to the fields of those that need it, and records most of them in the
 * FrameScene it returns, which later steps also read back. Parts made early get some of their
 * references late, once the other side exists. The money part is optional, so the steps that touch
 * it test for it or pass an empty reference on. Managers are also joined through shared socket
 * assets, fetched before the first object is created.
 */
#include "game/scenes/FrameScene.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/camera/Camera.h"
#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/frame/BalanceManager.h"
#include "game/frame/GameManager.h"
#include "game/frame/StateController.h"
#include "game/frame/Sway.h"
#include "game/hub/DecoratingController.h"
#include "game/hub/HubObjectController.h"
#include "game/hub/PauseMenu.h"
#include "game/player/BagPocket.h"
#include "game/player/BagUnit.h"
#include "game/player/CameraController.h"
#include "game/player/DialogueController.h"
#include "game/player/HandController.h"
#include "game/player/HubObjectInteractionView.h"
#include "game/player/InteractableRaycast.h"
#include "game/player/KuliokUnit.h"
#include "game/player/LegAttack.h"
#include "game/player/MoneyManager.h"
#include "game/player/NPCInteractionView.h"
#include "game/player/PlayerController.h"
#include "game/player/TicketRoll.h"
#include "game/player/UIManager.h"
#include "game/visitors/SellableTicketsFactory.h"

namespace Scenes {

namespace {

using engine::GameObject;

// Returns the component that was added, not the new object; callers get back to the object through
// gameObject(). T has to be named at the call, as in Child<engine::Label>("Count", parent),
// because no argument gives it away.
template <class T>
T* Child(const char* name, engine::Transform* parent) {
    return GameObject::Create(name, parent)->AddComponent<T>();
}

// The HUD flashes and the price label fire triggers; their controllers name them.
std::shared_ptr<const engine::AnimatorController> TriggerController(const char* trigger) {
    // Made anew at each call, so the addition and deduction labels, which both ask for "Appear",
    // do not share one controller.
    auto c = std::make_shared<engine::AnimatorController>();
    c->name = trigger;
    engine::AnimatorControllerParameter p;
    p.name = trigger;
    p.type = engine::AnimatorControllerParameterType::Trigger;
    c->parameters.push_back(p);
    // One state and no transition: the trigger can be found by its name, but firing it leads to no
    // other state in this controller.
    engine::AnimatorStateData idle;
    idle.name = "Idle";
    c->states.push_back(idle);
    return c;
}

// Needs the sockets in s to be filled already, and fills s.moneyManager, s.bag, s.kuliok and
// s.pockets for the steps after it. The pause menu and the hand controller do not exist yet, and
// the game manager may not, so BuildFrameScene sets those links later.
void BuildMoney(FrameScene& s, const FrameSceneOptions& o, engine::Transform* hudRoot) {
    GameObject* go = GameObject::Create("MoneyManager");
    auto* money = go->AddComponent<Player::MoneyManager>();
    s.moneyManager = money;
    // These are the same socket objects that BuildFrameScene keeps in s and later gives to the
    // raycast, so both sides meet at one socket without holding each other.
    money->moneyManagerSocket = s.moneyManagerSocket;
    money->passengersManagerSocket = s.passengersManagerSocket;
    money->suddenRulesManagerSocket = s.suddenRulesManagerSocket;
    money->statsManagerSocket = s.statsManagerSocket;
    money->isHub = o.isHub;
    money->isTutorial = o.isTutorial;
    money->ticketCost = o.ticketCost;
    money->routeMoneyGoal = o.routeMoneyGoal;
    money->perNonScammerAtBusStopReward = 2;
    money->stealAnimationDuration = 2.f;
    // Read before the bag is built, because the loop below makes the pockets from this same list;
    // an empty list gives a bag without pockets.
    money->initialAmounts = Player::LoadBillsAmounts("money/denominations");

    GameObject* bagGo = GameObject::Create("Bag");
    auto* bag = bagGo->AddComponent<Player::BagUnit>();
    bag->SetBoxCollider(bagGo->AddComponent<engine::BoxCollider>());
    for (const Player::BillsAmount& ba : money->initialAmounts) {
        GameObject* pocketGo = GameObject::Create("Pocket", &bagGo->transform());
        auto* pocket = pocketGo->AddComponent<Player::BagPocket>();
        pocket->SetBill(ba.Bill);
        pocket->col = pocketGo->AddComponent<engine::BoxCollider>();
        pocket->billsAmountTMP = Child<engine::Label>("Count", &pocketGo->transform());
        // Both lists grow in step, so an index means the same pocket in the bag and in s: with
        // three denominations, indices 0 to 2 follow the order of initialAmounts.
        bag->pockets.emplace_back(pocket);
        s.pockets.emplace_back(pocket);
    }
    s.bag = bag;
    money->bagUnit = bag;

    GameObject* kuliokGo = GameObject::Create("Kuliok");
    auto* kuliok = kuliokGo->AddComponent<Player::KuliokUnit>();
    kuliok->col = kuliokGo->AddComponent<engine::BoxCollider>();
    // This total hangs under the HUD root, unlike the pocket counts above, which hang under their
    // own pockets.
    kuliok->moneyAmountTMP = Child<engine::Label>("KuliokTotal", hudRoot);
    s.kuliok = kuliok;
    money->kuliokUnit = kuliok;

    auto* moneyLabel = Child<engine::Label>("MoneyLine", hudRoot);
    s.moneyLabel = moneyLabel;
    money->moneyAmountTMP = moneyLabel;
    auto* addition = Child<engine::Label>("Addition", hudRoot);
    s.additionLabel = addition;
    money->additionAmountTMP = addition;
    auto* addAnim = addition->gameObject().AddComponent<engine::Animator>();
    addAnim->SetController(TriggerController("Appear"));
    money->additionAnimator = addAnim;
    auto* deduction = Child<engine::Label>("Deduction", hudRoot);
    s.deductionLabel = deduction;
    money->deductionAmountTMP = deduction;
    auto* dedAnim = deduction->gameObject().AddComponent<engine::Animator>();
    dedAnim->SetController(TriggerController("Appear"));
    money->deductionAnimator = dedAnim;
    GameObject* goal = GameObject::Create("MoneyGoalPanel", hudRoot);
    s.moneyGoalPanel = goal;
    money->moneyGoalPanel = goal;
    auto* steal = Child<engine::Image>("StealImage", hudRoot);
    // Only the object is switched off; the money manager holds the image component and can reach
    // the object through it to show it again.
    steal->gameObject().SetActive(false);
    money->stealImage = steal;
}

// Sets only what the options give. The links to the money manager, roll, balance and player are
// made at the end of BuildFrameScene, which is why this can run before or after BuildMoney.
void BuildGameManager(FrameScene& s, const FrameSceneOptions& o) {
    GameObject* go = GameObject::Create("GameManager");
    auto* gm = go->AddComponent<Frame::GameManager>();
    gm->isTutorial = o.isTutorial;
    s.gameManager = gm;
}

}  // namespace

// A field takes its value from s or from a local pointer at the moment its line runs, so a part
// has to be created above the lines that hand it out. Moving BuildMoney below the hub controller,
// for example, would leave the kuliok without its hand controller and the hub controller without
// the bag.
FrameScene BuildFrameScene(const FrameSceneOptions& o) {
    FrameScene s;
    s.moneyManagerSocket = engine::Assets::Shared<Player::MoneyManagerSocket>();
    s.balanceManagerSocket = engine::Assets::Shared<Balance::BalanceManagerSocket>();
    s.passengersManagerSocket = engine::Assets::Shared<Passengers::PassengersManagerSocket>();
    s.suddenRulesManagerSocket = engine::Assets::Shared<SuddenRules::SuddenRulesManagerSocket>();
    s.statsManagerSocket = engine::Assets::Shared<Stats::StatsManagerSocket>();
    s.ticketsFactory = engine::Assets::Shared<Handing::Shop::SellableItems::SellableTicketsFactory>();

    // Opened before the first object is created and held until the function returns, so all
    // creation and wiring, up to the links on the last lines, happens inside one scope.
    engine::BuildScope scope;

    GameObject* canvasGo = GameObject::Create("HUD");
    canvasGo->AddComponent<engine::Canvas>();
    engine::Transform* hudRoot = &canvasGo->transform();

    // The two tests are opposites, so exactly one game manager is built; the option only decides
    // whether it is created before or after the money objects.
    if (o.gameManagerFirst) BuildGameManager(s, o);
    if (o.withMoneyManager) BuildMoney(s, o, hudRoot);
    if (!o.gameManagerFirst) BuildGameManager(s, o);

    // The ticket roll.
    GameObject* rollGo = GameObject::Create("TicketRoll");
    // The layer set here and kInteractableMask, which the roll and the raycast get further down,
    // are separate constants that have to agree for the roll to be picked out.
    rollGo->SetLayer(kInteractableLayer);
    auto* roll = rollGo->AddComponent<Player::TicketRoll>();
    roll->col = rollGo->AddComponent<engine::BoxCollider>();
    roll->initialAmount = o.ticketRollInitialAmount;
    roll->fewTicketsAnimationThreshold = o.fewTicketsThreshold;
    roll->fewTicketsAnimationTickDuration = 1.f;
    roll->defaultTicketsTMPColor = engine::Color::white();
    roll->fewTicketsTMPColor = engine::Color::red();
    roll->sellableTicketsFactory = s.ticketsFactory;
    roll->takeablesMask = kInteractableMask;
    auto* count = Child<engine::Label>("TicketCount", hudRoot);
    roll->amountTMP = count;
    s.ticketCountLabel = count;
    s.ticketRoll = roll;

    // The balance.
    GameObject* balanceGo = GameObject::Create("BalanceManager");
    auto* balance = balanceGo->AddComponent<Balance::BalanceManager>();
    balance->balanceManagerSocket = s.balanceManagerSocket;
    // When the asset does not load, the balance manager keeps the values it was constructed with
    // and the build goes on.
    if (auto values = engine::Assets::Load<Balance::BalanceValues>("balance/default")) balance->SetValues(*values);
    s.balanceManager = balance;

    // The pause menu and the HUD.
    GameObject* pauseGo = GameObject::Create("PauseMenu");
    auto* pause = pauseGo->AddComponent<Menus::PauseMenu>();
    // The panel is an object of its own under the HUD, so hiding it on the next line leaves the
    // PauseMenu component's object active.
    pause->pausePanel = GameObject::Create("PausePanel", hudRoot);
    pause->pausePanel->SetActive(false);
    s.pauseMenu = pause;
    // The money manager was built before the pause menu, so it gets the link now; without the
    // money option there is nothing to link.
    if (s.moneyManager) s.moneyManager->pauseMenu = pause;

    GameObject* hudGo = GameObject::Create("UIManager", hudRoot);
    auto* hud = hudGo->AddComponent<Player::UIManager>();
    auto* interact = Child<engine::Button>("InteractButton", hudRoot);
    auto* kick = Child<engine::Button>("KickButton", hudRoot);
    auto* grab = Child<engine::Button>("GrabButton", hudRoot);
    // The whole objects go off, not just the button components. The HUD keeps the components and s
    // keeps the objects, so either side can switch them on again.
    for (auto* b : {interact, kick, grab}) b->gameObject().SetActive(false);
    hud->interactButton = interact;
    hud->kickButton = kick;
    hud->grabButton = grab;
    hud->ticketImage = &GameObject::Create("TicketImage", hudRoot)->transform();
    s.hud = hud;
    s.interactButton = &interact->gameObject();
    s.kickButton = &kick->gameObject();
    s.grabButton = &grab->gameObject();

    // The player and its modes.
    GameObject* player = GameObject::Create("Player");
    s.player = player;
    auto* state = player->AddComponent<Frame::StateController>();
    s.stateController = state;

    GameObject* camGo = GameObject::Create("Camera", &player->transform());
    camGo->SetTag("MainCamera");
    // The offset is local to the player: with an unscaled player standing at height 0 the camera
    // sits at 1.7, and it moves and turns along with the player.
    camGo->transform().SetLocalPosition(engine::Vector3(0.f, 1.7f, 0.f));
    auto* cam = camGo->AddComponent<engine::Camera>();
    s.camera = cam;
    auto* camController = camGo->AddComponent<Player::CameraController>();
    auto* sway = camGo->AddComponent<Frame::Sway>();
    camController->handsSway = sway;
    s.cameraController = camController;
    s.sway = sway;

    auto* pc = player->AddComponent<Player::PlayerController>();
    pc->stateController = state;
    pc->cameraController = camController;
    pc->controlsUI = GameObject::Create("ControlsUI", hudRoot);
    s.controlsUI = pc->controlsUI;
    s.playerController = pc;

    auto* dialogue = player->AddComponent<Player::DialogueController>();
    s.dialogueController = dialogue;
    hud->dialogueController = dialogue;

    GameObject* handGo = GameObject::Create("HandCursor", hudRoot);
    auto* hand = handGo->AddComponent<Player::HandController>();
    hand->dialogueController = dialogue;
    hand->handObject = &handGo->transform();
    // Switched off here because the loop that sets the start state at the end does not include the
    // hand.
    hand->SetEnabled(false);
    s.handController = hand;
    roll->handController = hand;
    // The roll always exists by now, but the kuliok comes from BuildMoney and is empty without the
    // money option.
    if (s.kuliok) s.kuliok->handController = hand;

    auto* hubController = player->AddComponent<Hub::HubObjectController>();
    // Passed on untested: without the money option s.bag is empty and the hub controller starts
    // with no bag.
    hubController->bag = s.bag;
    hubController->handController = hand;
    hubController->handingUI = GameObject::Create("HandingUI", hudRoot);
    s.hubObjectController = hubController;

    auto* decorating = player->AddComponent<Hub::DecoratingController>();
    s.decoratingController = decorating;
    auto* npcView = player->AddComponent<Player::NPCInteractionView>();
    s.npcView = npcView;
    auto* hubView = player->AddComponent<Player::HubObjectInteractionView>();
    s.hubView = hubView;

    auto* ray = player->AddComponent<Player::InteractableRaycast>();
    ray->moneyManagerSocket = s.moneyManagerSocket;
    ray->mainCamera = cam;
    ray->maxDistance = 5;
    ray->interactableLayer = kInteractableMask;
    auto* crosshair = Child<engine::Image>("Crosshair", hudRoot);
    auto* icon = Child<engine::Image>("InteractIcon", hudRoot);
    icon->gameObject().SetActive(false);
    auto* progress = Child<engine::Image>("InteractProgress", hudRoot);
    // With the fill at 0 the image draws nothing although its object stays active, so raising the
    // fill amount is enough to show progress.
    progress->type = engine::ImageType::Filled;
    progress->SetFillAmount(0.f);
    auto* cost = Child<engine::Label>("InteractCost", hudRoot);
    auto* costAnim = cost->gameObject().AddComponent<engine::Animator>();
    costAnim->SetController(TriggerController("NotEnoughMoney"));
    ray->crosshair = crosshair;
    ray->interactImage = icon;
    ray->interactProgress = progress;
    ray->interactCostTMP = cost;
    ray->interactionCostLabelAnimator = costAnim;
    // The HUD and the raycast share this one icon. The HUD was created long before it, so its
    // field can only be filled here.
    hud->interactImage = icon;
    s.ray = ray;
    s.crosshair = crosshair;
    s.interactIcon = icon;
    s.interactProgress = progress;
    s.interactCostLabel = cost;

    GameObject* legGo = GameObject::Create("Leg", &player->transform());
    auto* leg = legGo->AddComponent<Player::LegAttack>();
    s.legAttack = leg;
    // Under the camera, so the hands follow the view, while the leg above hangs on the player and
    // does not take up the camera's own movement.
    GameObject* hands = GameObject::Create("Hands", &camGo->transform());
    s.hands = hands;

    // Without the bars these three fields stay empty, and the state controller below receives them
    // empty.
    if (o.withBars) {
        s.routebar = GameObject::Create("Routebar", hudRoot);
        s.shortRoutebar = GameObject::Create("ShortRoutebar", hudRoot);
        s.discontentBar = GameObject::Create("DiscontentBar", hudRoot);
    }

    // The state controller was the first component on the player, but it refers to nearly
    // everything made since, so its fields are filled in one go once all the parts exist.
    state->regularStateScript = pc;
    state->dialogueStateScript = dialogue;
    state->hubObjectStateScript = hubController;
    state->decoratingStateScript = decorating;
    state->npcInteractionView = npcView;
    state->hubObjectInteractionView = hubView;
    state->interactableRaycast = ray;
    state->routebar = s.routebar;
    state->shortRoutebar = s.shortRoutebar;
    state->discontentBar = s.discontentBar;
    state->legAttack = leg;
    state->hands = hands;

    // Scene start state: the regular mode's parts on, the others off.
    for (engine::Component* c : std::initializer_list<engine::Component*>{dialogue, hubController, decorating,
                                                                          npcView, hubView})
        c->SetEnabled(false);

    // Both managers exist by now whichever was created first, so the links between them are made
    // here in both directions. Without the money option gm->moneyManager is set to an empty
    // reference and the line after this block does nothing.
    if (auto* gm = s.gameManager.get()) {
        gm->moneyManager = s.moneyManager;
        gm->ticketRoll = roll;
        gm->balanceManager = balance;
        gm->playerController = pc;
    }
    if (auto* money = s.moneyManager.get()) money->gameManager = s.gameManager;
    return s;
}

}  // namespace Scenes
