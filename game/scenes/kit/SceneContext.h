#pragma once
// Made once per scene: every manager socket the scene's components talk through, the HUD
// canvas, and the main parts the scene pieces have made so far. Pieces (ScenePieces.h) take
// it, build their objects, and note their parts here; ConnectPieces then wires the parts to
// each other. Build a scene's pieces inside one engine::BuildScope, so every Awake runs once
// the whole scene is wired.

#include <memory>

#include "engine/core/Object.h"
#include "game/frame/IAssessmentManager.h"
#include "game/frame/IBalanceManager.h"
#include "game/frame/IConsumablesManager.h"
#include "game/frame/IControllerManager.h"
#include "game/frame/IDataPersistanceManager.h"
#include "game/frame/IEndlessManager.h"
#include "game/frame/IGameEndManager.h"
#include "game/frame/IHubManager.h"
#include "game/frame/ILocalizationManager.h"
#include "game/frame/IMoneyManager.h"
#include "game/frame/IPassengersManager.h"
#include "game/frame/IPuttablesManager.h"
#include "game/frame/IShopkeeperManager.h"
#include "game/frame/IStatsManager.h"
#include "game/frame/ISuddenRulesManager.h"
#include "game/frame/ITutorialManager.h"

namespace engine {
class Transform;
}
namespace Balance {
class BalanceManager;
}
namespace Frame {
class GameManager;
}
namespace Menus {
class PauseMenu;
}
namespace Player {
class BagUnit;
class DialogueController;
class HandController;
class InteractableRaycast;
class KuliokUnit;
class MoneyManager;
class PlayerController;
class TicketRoll;
class UIManager;
}  // namespace Player
namespace Handing::Shop::SellableItems {
class SellableTicketsFactory;
}

namespace Scenes {

struct SceneContext {
    /// Takes every socket and shared factory from the asset store (one of each per run).
    SceneContext();

    std::shared_ptr<Routes::Assessment::AssessmentManagerSocket> assessmentManagerSocket;
    std::shared_ptr<Balance::BalanceManagerSocket> balanceManagerSocket;
    std::shared_ptr<Shop::Consumables::ConsumablesManagerSocket> consumablesManagerSocket;
    std::shared_ptr<Controllers::ControllerManagerSocket> controllerManagerSocket;
    std::shared_ptr<DataPersistance::DataPersistanceManagerSocket> dataPersistanceManagerSocket;
    std::shared_ptr<Endless::EndlessManagerSocket> endlessManagerSocket;
    std::shared_ptr<GameEnd::GameEndManagerSocket> gameEndManagerSocket;
    std::shared_ptr<Hub::HubManagerSocket> hubManagerSocket;
    std::shared_ptr<Localization::LocalizationManagerSocket> localizationManagerSocket;
    std::shared_ptr<Player::MoneyManagerSocket> moneyManagerSocket;
    std::shared_ptr<Passengers::PassengersManagerSocket> passengersManagerSocket;
    std::shared_ptr<Hub::PuttablesManagerSocket> puttablesManagerSocket;
    std::shared_ptr<Shopkeepers::ShopkeeperManagerSocket> shopkeeperManagerSocket;
    std::shared_ptr<Stats::StatsManagerSocket> statsManagerSocket;
    std::shared_ptr<SuddenRules::SuddenRulesManagerSocket> suddenRulesManagerSocket;
    std::shared_ptr<Tutorial::TutorialManagerSocket> tutorialManagerSocket;
    std::shared_ptr<Handing::Shop::SellableItems::SellableTicketsFactory> ticketsFactory;

    /// The HUD canvas (BuildHudCanvas); HUD elements of every piece go under it.
    engine::Transform* hudRoot = nullptr;

    // The parts made so far, for ConnectPieces.
    engine::Ref<Frame::GameManager> gameManager;
    engine::Ref<Player::MoneyManager> moneyManager;
    engine::Ref<Player::BagUnit> bag;
    engine::Ref<Player::KuliokUnit> kuliok;
    engine::Ref<Player::TicketRoll> ticketRoll;
    engine::Ref<Balance::BalanceManager> balanceManager;
    engine::Ref<Menus::PauseMenu> pauseMenu;
    engine::Ref<Player::UIManager> hud;
    engine::Ref<Player::PlayerController> playerController;
    engine::Ref<Player::DialogueController> dialogueController;
    engine::Ref<Player::HandController> handController;
    engine::Ref<Player::InteractableRaycast> ray;
};

}  // namespace Scenes
