/*
 * Assembles a playable test scene by running the piece builders over one shared SceneContext and
 * copying what they report into a FrameScene for the test to use. The context carries the sockets,
 * the tickets factory and the game manager between builders, so their order matters. The options
 * decide whether the money piece, the bars and the floor are made, and on which side of the money
 * piece the game manager is created. The final ConnectPieces call works on the filled context.
 */
#include "tests/support/FrameScene.h"

#include "engine/camera/Camera.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/ObjectBuilder.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/OnScreenStick.h"
#include "game/frame/BalanceManager.h"
#include "game/frame/GameManager.h"
#include "game/frame/PauseMenu.h"
#include "game/frame/StateController.h"
#include "game/frame/Sway.h"
#include "game/hub/DecoratingController.h"
#include "game/hub/HubObjectController.h"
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
#include "game/player/POS.h"
#include "game/player/PlayerController.h"
#include "game/player/StartShiftPanel.h"
#include "game/player/TicketRoll.h"
#include "game/player/UIManager.h"
#include "game/scenes/kit/SceneContext.h"
#include "game/scenes/pieces/ScenePieces.h"
#include "game/scenes/pieces/ServingPiece.h"

namespace Scenes {

// Fields of a piece that is switched off stay empty: with withMoneyManager false, moneyManager,
// bag, kuliok and the money labels are never assigned and pockets has no entries.
FrameScene BuildFrameScene(const FrameSceneOptions& o) {
    SceneContext ctx;
    FrameScene s;
    // Taken from the fresh context before any builder runs. The shared pointers keep these objects
    // alive after ctx is destroyed at the return.
    s.moneyManagerSocket = ctx.moneyManagerSocket;
    s.balanceManagerSocket = ctx.balanceManagerSocket;
    s.passengersManagerSocket = ctx.passengersManagerSocket;
    s.suddenRulesManagerSocket = ctx.suddenRulesManagerSocket;
    s.statsManagerSocket = ctx.statsManagerSocket;
    s.ticketsFactory = ctx.ticketsFactory;

    // Stays open until the function returns, so it covers every builder below. It is declared
    // after ctx and therefore closes while ctx still exists.
    engine::BuildScope scope;
    BuildHudCanvas(ctx);

    // Exactly one of this call and its twin after the money block runs. Only the money block lies
    // between them, so the flag changes nothing when withMoneyManager is false.
    if (o.gameManagerFirst) BuildGameManager(ctx, o.isTutorial);
    if (o.withMoneyManager) {
        MoneyOptions mo;
        mo.isHub = o.isHub;
        mo.isTutorial = o.isTutorial;
        mo.ticketCost = o.ticketCost;
        mo.routeMoneyGoal = o.routeMoneyGoal;
        MoneyPiece m = BuildMoney(ctx, mo);
        s.moneyManager = m.moneyManager;
        s.bag = m.bag;
        // Keeps the builder's order, so s.pockets[i] refers to the same pocket as m.pockets[i].
        for (auto* pocket : m.pockets) s.pockets.emplace_back(pocket);
        s.kuliok = m.kuliok;
        s.moneyLabel = m.moneyLabel;
        s.additionLabel = m.additionLabel;
        s.deductionLabel = m.deductionLabel;
        s.moneyGoalPanel = m.moneyGoalPanel;
    }
    if (!o.gameManagerFirst) BuildGameManager(ctx, o.isTutorial);
    s.gameManager = ctx.gameManager;

    TicketRollPiece roll = BuildTicketRoll(ctx, {o.ticketRollInitialAmount, o.fewTicketsThreshold});
    s.ticketRoll = roll.roll;
    s.ticketCountLabel = roll.countLabel;
    s.balanceManager = BuildBalance(ctx);
    s.pauseMenu = BuildPauseMenu(ctx);

    // A floor for the player to stand on.
    if (o.withFloor)
        engine::Make("Floor").Layer(Layers::kGround).At({0.f, -0.5f, 0.f}).Scale({40.f, 1.f, 40.f}).Box();

    HudPiece hud = BuildHud(ctx);
    s.hud = hud.hud;
    s.joystick = hud.joystick;
    s.lookZone = hud.lookZone;
    s.startShiftPanel = hud.startShiftPanel;
    s.interactButton = hud.interactButton;
    s.kickButton = hud.kickButton;
    s.grabButton = hud.grabButton;

    PlayerOptions po;
    po.withBars = o.withBars;
    // The piece is kept whole as well as copied out, because BuildServing below needs it; the
    // player must therefore be built first.
    PlayerPiece p = BuildPlayer(ctx, po);
    s.player = p.player;
    s.camera = p.camera;
    s.stateController = p.stateController;
    s.playerController = p.playerController;
    s.cameraController = p.cameraController;
    s.sway = p.sway;
    s.controlsUI = p.controlsUI;
    s.dialogueController = p.dialogueController;
    s.hubObjectController = p.hubObjectController;
    s.decoratingController = p.decoratingController;
    s.npcView = p.npcView;
    s.hubView = p.hubView;
    s.ray = p.ray;
    s.crosshair = p.crosshair;
    s.interactIcon = p.interactIcon;
    s.interactProgress = p.interactProgress;
    s.interactCostLabel = p.interactCostLabel;
    s.legAttack = p.legAttack;
    s.hands = p.hands;
    s.handsAnimations = p.handsAnimations;
    s.handController = p.handController;
    s.routebar = p.routebar;
    s.shortRoutebar = p.shortRoutebar;
    s.discontentBar = p.discontentBar;

    // The hand-held things (bag, paper bag, roll) stand at the origin; under the floor they
    // are out of the walking body's way.
    if (o.withFloor)
        for (engine::Component* held : std::initializer_list<engine::Component*>{s.bag.get(), s.kuliok.get(), s.ticketRoll.get()})
            if (held) held->transform().SetPosition(held->transform().position() + engine::Vector3(0.f, -5.f, 0.f));

    ServingOptions so;
    so.placeInView = false;
    s.pos = BuildServing(ctx, p, so).pos;
    // Receives nothing but the context, so it has to follow the last builder. A piece built after
    // this line would miss the connecting step.
    ConnectPieces(ctx);
    return s;
}

}  // namespace Scenes
