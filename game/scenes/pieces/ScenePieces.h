#pragma once
// The pieces every gameplay scene is made of. Each takes the scene's context, builds its
// objects, notes its main parts in the context and hands back its parts; ConnectPieces wires
// the parts of the pieces that were built to each other.

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "game/scenes/kit/SceneContext.h"

namespace engine {
class BoxCollider;
class Camera;
class CameraBrain;
class GameObject;
class Image;
class Label;
class OnScreenStick;
class Transform;
class VirtualCamera;
}  // namespace engine
namespace Frame {
class StateController;
class Sway;
}  // namespace Frame
namespace Hub {
class DecoratingController;
class HubObjectController;
}  // namespace Hub
namespace Player {
class BagPocket;
class CameraController;
class CameraDragZone;
class HandsAnimations;
class HubObjectInteractionView;
class StartShiftPanel;
class LegAttack;
class NPCInteractionView;
}  // namespace Player

namespace Scenes {

/// The HUD canvas; sets ctx.hudRoot.
engine::Transform* BuildHudCanvas(SceneContext& ctx);

/// The day state.
Frame::GameManager* BuildGameManager(SceneContext& ctx, bool isTutorial);

struct MoneyOptions {
    bool isHub = false;
    bool isTutorial = false;
    int ticketCost = 5;
    /// The route's money goal (-1: none).
    int routeMoneyGoal = 100;
    /// The data asset of the banknote denominations.
    std::string denominations = "money/denominations";
};

/// The money service with its bag of banknotes, the paper bag and their HUD labels.
struct MoneyPiece {
    Player::MoneyManager* moneyManager = nullptr;
    Player::BagUnit* bag = nullptr;
    std::vector<Player::BagPocket*> pockets;
    Player::KuliokUnit* kuliok = nullptr;
    engine::Label* moneyLabel = nullptr;
    engine::Label* additionLabel = nullptr;
    engine::Label* deductionLabel = nullptr;
    engine::GameObject* moneyGoalPanel = nullptr;
};
MoneyPiece BuildMoney(SceneContext& ctx, const MoneyOptions& options = {});

struct TicketRollOptions {
    int initialAmount = 20;
    int fewTicketsThreshold = 5;
};
struct TicketRollPiece {
    Player::TicketRoll* roll = nullptr;
    engine::Label* countLabel = nullptr;
};
TicketRollPiece BuildTicketRoll(SceneContext& ctx, const TicketRollOptions& options = {});

/// The difficulty balance, its values from the data asset `values`.
Balance::BalanceManager* BuildBalance(SceneContext& ctx, const std::string& values = "balance/default");

/// The pause menu and its hidden panel.
Menus::PauseMenu* BuildPauseMenu(SceneContext& ctx);

/// The HUD's manager, its touch buttons (hidden), the joystick, the look zone under them, the
/// start-shift banner (hidden), the ticket image, and an event system when the scene has none.
struct HudPiece {
    Player::UIManager* hud = nullptr;
    engine::OnScreenStick* joystick = nullptr;
    Player::CameraDragZone* lookZone = nullptr;
    Player::StartShiftPanel* startShiftPanel = nullptr;
    engine::GameObject* interactButton = nullptr;
    engine::GameObject* kickButton = nullptr;
    engine::GameObject* grabButton = nullptr;
};
HudPiece BuildHud(SceneContext& ctx);

struct PlayerOptions {
    /// Give the state machine route bars and a discontent bar.
    bool withBars = true;
    /// Base walking speed in units per second.
    float walkSpeed = 3.f;
};
/// The player: its state machine, camera, and every per-mode component and view, the
/// interaction ray with its HUD images, the kick and the hands. The regular mode's parts are
/// on, the others off.
struct PlayerPiece {
    engine::GameObject* player = nullptr;
    engine::Camera* camera = nullptr;
    Frame::StateController* stateController = nullptr;
    Player::PlayerController* playerController = nullptr;
    Player::CameraController* cameraController = nullptr;
    Frame::Sway* sway = nullptr;
    engine::GameObject* controlsUI = nullptr;
    Player::DialogueController* dialogueController = nullptr;
    Hub::HubObjectController* hubObjectController = nullptr;
    Hub::DecoratingController* decoratingController = nullptr;
    Player::NPCInteractionView* npcView = nullptr;
    Player::HubObjectInteractionView* hubView = nullptr;
    Player::InteractableRaycast* ray = nullptr;
    engine::Image* crosshair = nullptr;
    engine::Image* interactIcon = nullptr;
    engine::Image* interactProgress = nullptr;
    engine::Label* interactCostLabel = nullptr;
    Player::LegAttack* legAttack = nullptr;
    engine::GameObject* hands = nullptr;
    Player::HandsAnimations* handsAnimations = nullptr;
    Player::CameraDragZone* lookZone = nullptr;
    Player::HandController* handController = nullptr;
    engine::GameObject* routebar = nullptr;
    engine::GameObject* shortRoutebar = nullptr;
    engine::GameObject* discontentBar = nullptr;
    /// The view the look and the talk views turn; the main camera follows it through the driver.
    engine::VirtualCamera* regularVirtualCamera = nullptr;
    engine::VirtualCamera* bagVirtualCamera = nullptr;
    /// On the main camera: puts it on the live virtual camera.
    engine::CameraBrain* cameraDriver = nullptr;
};
PlayerPiece BuildPlayer(SceneContext& ctx, const PlayerOptions& options = {});

/// Wires the parts noted in the context to each other (the day state to the money, the roll,
/// the balance and the player; the hand cursor to the roll and the paper bag; the HUD to the
/// dialogue and the ray's icon; the money to the pause menu). Parts that were not built are
/// left out.
void ConnectPieces(SceneContext& ctx);

/// A trigger box on a stop's own object, given in world space: the stop hears its triggers.
engine::BoxCollider* TriggerOn(engine::GameObject* stop, const engine::Vector3& worldCenter,
                               const engine::Vector3& size);

}  // namespace Scenes
