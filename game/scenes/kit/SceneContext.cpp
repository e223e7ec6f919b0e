/*
 * Fills a new scene context with the sockets and the tickets factory shared through the asset
 * store. The helper picks each object by the type of the pointer it is given, so contexts made in
 * the same run hold the same ones.
 */
#include "game/scenes/kit/SceneContext.h"

#include "engine/core/Assets.h"
#include "game/frame/BalanceManager.h"
#include "game/frame/GameManager.h"
#include "game/frame/PauseMenu.h"
#include "game/player/BagUnit.h"
#include "game/player/DialogueController.h"
#include "game/player/HandController.h"
#include "game/player/InteractableRaycast.h"
#include "game/player/KuliokUnit.h"
#include "game/player/MoneyManager.h"
#include "game/player/PlayerController.h"
#include "game/player/TicketRoll.h"
#include "game/player/UIManager.h"
#include "game/shop/SellableGoods.h"

namespace Scenes {

namespace {
// T is deduced from the field. A new socket needs its own line in the constructor too, or its
// pointer stays null.
template <class T>
void Take(std::shared_ptr<T>& socket) {
    socket = engine::Assets::Shared<T>();
}
}  // namespace

SceneContext::SceneContext() {
    Take(assessmentManagerSocket);
    Take(balanceManagerSocket);
    Take(consumablesManagerSocket);
    Take(controllerManagerSocket);
    Take(dataPersistanceManagerSocket);
    Take(endlessManagerSocket);
    Take(gameEndManagerSocket);
    Take(hubManagerSocket);
    Take(localizationManagerSocket);
    Take(moneyManagerSocket);
    Take(passengersManagerSocket);
    Take(puttablesManagerSocket);
    Take(shopkeeperManagerSocket);
    Take(statsManagerSocket);
    Take(suddenRulesManagerSocket);
    Take(tutorialManagerSocket);
    Take(ticketsFactory);
}

}  // namespace Scenes
