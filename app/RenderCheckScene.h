#pragma once
// The render check: a small fixed scene (lit solids, glass, a glowing lamp, a board and a
// UI panel with text) that the screenshot run in CI draws, so a person can see at a glance
// that meshes, lighting, transparency and UI text reach the screen. Not part of the game.

namespace busfare {

/// Build index of the render check (`busfare --scene 99`).
inline constexpr int kRenderCheckScene = 99;

/// Registers the render check under kRenderCheckScene.
void RegisterRenderCheckScene();

}  // namespace busfare
