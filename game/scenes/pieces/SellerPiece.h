#pragma once
// The travelling seller in a gameplay scene: its service with the goods of every kind, the
// seller's HUD (panel, remaining time, edge arrow) and the consumables' carousel.

#include <vector>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace Bus {
class RouteController;
}
namespace Player {
class TicketRoll;
}
namespace Handing::Shop {
class ShopController;
}
namespace Shop::Consumables {
class ConsumablesManager;
}
namespace Shopkeepers {
class ShopkeeperManager;
}

namespace Scenes {

struct SceneContext;
struct PlayerPiece;

struct SellerInputs {
    const PlayerPiece* player = nullptr;
    Bus::RouteController* driver = nullptr;
    engine::GameObject* bus = nullptr;
    engine::GameObject* shadowBus = nullptr;
    Player::TicketRoll* ticketRoll = nullptr;
    /// Where a seller may stand in the bus, in bus-local coordinates.
    std::vector<engine::Transform*> spawnLocations;
    bool isEndless = false;
};

struct SellerPiece {
    Shopkeepers::ShopkeeperManager* sellers = nullptr;
    Handing::Shop::ShopController* shop = nullptr;
    Shop::Consumables::ConsumablesManager* consumables = nullptr;
};

SellerPiece BuildSeller(SceneContext& ctx, const SellerInputs& inputs);

}  // namespace Scenes
