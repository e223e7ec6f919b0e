#pragma once
// The kick, the grab and the fight of a gameplay scene: the kick's animation, foot sphere and
// first leg level on the player's leg, the grab service with its point in front of the view,
// and the fight controller with its panel, fists, markers, health bars and on-screen controls.

#include "game/scenes/pieces/ScenePieces.h"

namespace Bus {
class BusUnit;
}
namespace Player {
class FightController;
class GrabManager;
}  // namespace Player

namespace Scenes {

/// The kick on the player's leg, wired to the HUD's kick button and the camera's shake.
void BuildKick(SceneContext& ctx, const PlayerPiece& player);

/// The grab service; the grab button of the HUD reaches it through the interaction ray.
Player::GrabManager* BuildGrab(SceneContext& ctx, const PlayerPiece& player, Bus::BusUnit* bus);

/// The fight, switched on by the player's fight mode and off by the others.
struct FightPiece {
    Player::FightController* controller = nullptr;
    engine::GameObject* fightingUI = nullptr;
    engine::GameObject* controlsUI = nullptr;
    engine::GameObject* leftPunchButton = nullptr;
    engine::GameObject* rightPunchButton = nullptr;
    engine::GameObject* cancelButton = nullptr;
    engine::GameObject* hitZone = nullptr;
};
FightPiece BuildFight(SceneContext& ctx, const PlayerPiece& player);

}  // namespace Scenes
