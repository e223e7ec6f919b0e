#pragma once
// The look of the HUD that several pieces share: the aim in the middle of the view (crosshair,
// icon, hold progress, price), the day in the top left corner, the captions of the touch
// buttons in the player's language, and the pause panel with its key. The top middle is left to
// the route and discontent bars.

namespace Scenes {

struct SceneContext;

/// Places and dresses what the HUD, player and pause pieces built; run once they are connected.
void DressHud(SceneContext& ctx);

}  // namespace Scenes
