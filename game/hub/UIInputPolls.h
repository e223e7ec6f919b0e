#pragma once
// The raw key and button polls the menu widgets use, safe when no input system exists.

#include "engine/input/InputTypes.h"

namespace Utils::UIInputPolls {

/// Pressed this frame on the keyboard.
bool KeyPressed(engine::KeyCode key);
/// Held on the keyboard.
bool KeyHeld(engine::KeyCode key);
/// Pressed this frame on the current gamepad.
bool ButtonPressed(engine::GamepadButton button);
/// Enter or the gamepad's south button, pressed this frame.
bool SubmitPressed();

}  // namespace Utils::UIInputPolls
