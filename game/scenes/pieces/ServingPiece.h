#pragma once
// What the player serves passengers with: the dialogue's panels and buttons (on-screen controls
// for every dialogue input), the change display, the bills panel with one button per pocket,
// the hand cursor and what it shows held (bills, ticket, card terminal, the three travel-pass
// layouts), the card terminal, and the bag, the roll and the terminal placed where the
// conductor sees them.

#include "game/scenes/pieces/ScenePieces.h"

namespace Player {
class POS;
}

namespace Scenes {

struct ServingOptions {
    /// Hide the bag outside the handing stage (route scenes).
    bool hideBagUntilHanding = false;
    /// Put the bag, the roll and the terminal in front of the conductor (false leaves the bag
    /// and the roll where their pieces put them).
    bool placeInView = true;
};

struct ServingPiece {
    Player::POS* pos = nullptr;
    engine::GameObject* phrasePanel = nullptr;
    engine::GameObject* dialogueButtons = nullptr;
    engine::GameObject* changeDisplay = nullptr;
    engine::GameObject* billsUI = nullptr;
};

/// Needs the money, ticket roll, HUD and player pieces built first.
ServingPiece BuildServing(SceneContext& ctx, const PlayerPiece& player, const ServingOptions& options = {});

}  // namespace Scenes
