#pragma once
// A small gameplay scene for tests, composed of the scene pieces (ScenePieces.h): the day state,
// the money service with its bag of banknotes and paper bag, the ticket roll, the balance, the
// HUD buttons, the pause menu and the player with its state machine and every per-mode
// component. Values come from assets/data (the denominations and the balance values) and from
// the options.

#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "game/frame/IBalanceManager.h"
#include "game/frame/IMoneyManager.h"
#include "game/frame/IPassengersManager.h"
#include "game/frame/IStatsManager.h"
#include "game/frame/ISuddenRulesManager.h"
#include "game/frame/Layers.h"

namespace engine {
class Button;
class Camera;
class GameObject;
class Image;
class Label;
class OnScreenStick;
}  // namespace engine
namespace Balance {
class BalanceManager;
}
namespace Frame {
class GameManager;
class StateController;
class Sway;
}  // namespace Frame
namespace Hub {
class DecoratingController;
class HubObjectController;
}  // namespace Hub
namespace Menus {
class PauseMenu;
}
namespace Player {
class BagPocket;
class BagUnit;
class CameraController;
class CameraDragZone;
class DialogueController;
class HandsAnimations;
class StartShiftPanel;
class HandController;
class HubObjectInteractionView;
class InteractableRaycast;
class KuliokUnit;
class LegAttack;
class MoneyManager;
class NPCInteractionView;
class POS;
class PlayerController;
class TicketRoll;
class UIManager;
}  // namespace Player
namespace Handing::Shop::SellableItems {
class SellableTicketsFactory;
}

namespace Scenes {

struct FrameSceneOptions {
    /// Create the GameManager before the money service (their creation steps run in that order).
    bool gameManagerFirst = true;
    bool withMoneyManager = true;
    bool isTutorial = false;
    bool isHub = false;
    /// Give the state machine route bars and a discontent bar.
    bool withBars = true;
    /// The route's money goal (-1: none).
    int routeMoneyGoal = 100;
    int ticketCost = 5;
    int ticketRollInitialAmount = 20;
    int fewTicketsThreshold = 5;
    /// A ground floor under the player, 40 by 40 units, its top at height 0.
    bool withFloor = true;
};

/// What the builder made; every reference reads as empty once its object is gone.
struct FrameScene {
    std::shared_ptr<Player::MoneyManagerSocket> moneyManagerSocket;
    std::shared_ptr<Balance::BalanceManagerSocket> balanceManagerSocket;
    std::shared_ptr<Passengers::PassengersManagerSocket> passengersManagerSocket;
    std::shared_ptr<SuddenRules::SuddenRulesManagerSocket> suddenRulesManagerSocket;
    std::shared_ptr<Stats::StatsManagerSocket> statsManagerSocket;
    std::shared_ptr<Handing::Shop::SellableItems::SellableTicketsFactory> ticketsFactory;

    engine::Ref<Frame::GameManager> gameManager;
    engine::Ref<Player::MoneyManager> moneyManager;
    engine::Ref<Player::BagUnit> bag;
    std::vector<engine::Ref<Player::BagPocket>> pockets;
    engine::Ref<Player::KuliokUnit> kuliok;
    engine::Ref<Player::TicketRoll> ticketRoll;
    engine::Ref<engine::Label> ticketCountLabel;
    engine::Ref<Balance::BalanceManager> balanceManager;
    engine::Ref<Menus::PauseMenu> pauseMenu;
    engine::Ref<Player::UIManager> hud;
    engine::Ref<engine::Label> moneyLabel;
    engine::Ref<engine::Label> deductionLabel;
    engine::Ref<engine::Label> additionLabel;
    engine::Ref<engine::GameObject> moneyGoalPanel;

    engine::Ref<engine::GameObject> player;
    engine::Ref<engine::Camera> camera;
    engine::Ref<Frame::StateController> stateController;
    engine::Ref<Player::PlayerController> playerController;
    engine::Ref<Player::CameraController> cameraController;
    engine::Ref<Frame::Sway> sway;
    engine::Ref<engine::GameObject> controlsUI;
    engine::Ref<Player::DialogueController> dialogueController;
    engine::Ref<Hub::HubObjectController> hubObjectController;
    engine::Ref<Hub::DecoratingController> decoratingController;
    engine::Ref<Player::NPCInteractionView> npcView;
    engine::Ref<Player::HubObjectInteractionView> hubView;
    engine::Ref<Player::InteractableRaycast> ray;
    engine::Ref<engine::Image> crosshair;
    engine::Ref<engine::Image> interactIcon;
    engine::Ref<engine::Image> interactProgress;
    engine::Ref<engine::Label> interactCostLabel;
    engine::Ref<Player::LegAttack> legAttack;
    engine::Ref<engine::GameObject> hands;
    engine::Ref<Player::HandController> handController;
    engine::Ref<engine::GameObject> routebar;
    engine::Ref<engine::GameObject> shortRoutebar;
    engine::Ref<engine::GameObject> discontentBar;
    engine::Ref<engine::GameObject> interactButton;
    engine::Ref<engine::GameObject> kickButton;
    engine::Ref<engine::GameObject> grabButton;
    engine::Ref<engine::OnScreenStick> joystick;
    engine::Ref<Player::CameraDragZone> lookZone;
    engine::Ref<Player::StartShiftPanel> startShiftPanel;
    engine::Ref<Player::HandsAnimations> handsAnimations;
    engine::Ref<Player::POS> pos;
};

/// Builds the scene into the current world's active scene; every creation step has run when
/// it returns (the start steps run with the first frame).
FrameScene BuildFrameScene(const FrameSceneOptions& options = {});

/// The layer the builder puts interactable objects on, and its mask.
constexpr int kInteractableLayer = Layers::kInteractable;
constexpr int kInteractableMask = Layers::kInteractableMask;

}  // namespace Scenes
