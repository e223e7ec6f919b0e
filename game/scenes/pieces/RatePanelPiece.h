#pragma once
// The HUD's rating prompt: a card of five stars and a submit button, hidden until a won day
// shift opens it. The change-shift panel's two buttons are handed to it once that panel exists.

namespace Player {
class UIManager;
}
namespace Services {
class ratePanel;
}

namespace Scenes {

struct SceneContext;

/// Builds the prompt under the HUD canvas and gives it to the HUD as its rating panel.
Services::ratePanel* BuildRatePanel(SceneContext& ctx, Player::UIManager& hud);

}  // namespace Scenes
