#pragma once
// The panels of the day cycle in a gameplay scene: the change-shift panel, the day report and
// the lost-shift panel, the upgrade shop with its four rows, and the more-money and more-tickets
// offers; their buttons bound as the day cycle needs them, and wired to the HUD, the end of a
// shift and the rating prompt. Built after the HUD, the player and the end of a shift.

#include "game/scenes/kit/SceneContext.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine
namespace GameEnd {
class GameEndManager;
}
namespace Menus {
class ChangeShiftPanel;
class GameEndMenu;
class MoreMoneyPanel;
class MoreTicketPanel;
class ShopPanel;
}  // namespace Menus

namespace Scenes {

struct DayCyclePiece {
    Menus::GameEndMenu* menu = nullptr;
    Menus::ChangeShiftPanel* changeShift = nullptr;
    Menus::ShopPanel* shop = nullptr;
    Menus::MoreMoneyPanel* moreMoney = nullptr;
    Menus::MoreTicketPanel* moreTickets = nullptr;
    engine::GameObject* dayReport = nullptr;
    engine::GameObject* lostPanel = nullptr;
    /// The report's buttons.
    engine::Button *x2 = nullptr, *proceed = nullptr, *hub = nullptr, *mainMenu = nullptr;
    /// The lost-shift panel's buttons.
    engine::Button *save = nullptr, *replay = nullptr, *rescue = nullptr, *noThanks = nullptr;
    engine::Button *changeShiftButton = nullptr, *closeShiftButton = nullptr;
    engine::Button *shopClose = nullptr, *moreMoneyGet = nullptr, *moreMoneyClose = nullptr;
    engine::Button *moreTicketsGet = nullptr, *moreTicketsClose = nullptr;
};

/// The shop's rows, in the panel's order (one ticket, ticket price, walking speed, luck).
inline constexpr const char* kShopRows[] = {"shop/ticket", "shop/ticket_price", "shop/speed", "shop/luck"};

DayCyclePiece BuildDayCycle(SceneContext& ctx, GameEnd::GameEndManager* gameEnd);
/// Puts the panels over everything else on the HUD canvas built so far.
void RaiseDayCycle(const DayCyclePiece& piece);

}  // namespace Scenes
