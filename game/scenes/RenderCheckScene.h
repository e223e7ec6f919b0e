#pragma once
// The render check: a small fixed scene (lit solids, glass, a glowing lamp, a board and a
// UI panel with text) that the screenshot run in CI draws, so a person can see at a glance
// that meshes, lighting, transparency and UI text reach the screen. Its solids have colliders
// and a small navigation surface lies in front of them, for the debug drawing. Not part of
// the game.

namespace Scenes {

/// Builds the render check into the current scene.
void BuildRenderCheckScene();

}  // namespace Scenes
