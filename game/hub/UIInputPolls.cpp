/*
 * Each poll looks up the input system anew and reads false when there is none. Button polls also
 * read false with no gamepad connected. The pressed polls hold for one frame, so they must be
 * asked every frame.
 */
#include "game/hub/UIInputPolls.h"

#include "engine/input/Gamepad.h"
#include "engine/input/InputControl.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Keyboard.h"

namespace Utils::UIInputPolls {

using namespace engine;

bool KeyPressed(KeyCode key) {
    InputSystem* in = InputSystem::TryGet();
    return in && in->keyboard().key(key).wasPressedThisFrame();
}

bool KeyHeld(KeyCode key) {
    InputSystem* in = InputSystem::TryGet();
    return in && in->keyboard().key(key).isPressed();
}

bool ButtonPressed(GamepadButton button) {
    InputSystem* in = InputSystem::TryGet();
    Gamepad* pad = in ? in->gamepad() : nullptr;
    return pad && pad->button(button).wasPressedThisFrame();
}

bool SubmitPressed() { return ButtonPressed(GamepadButton::South) || KeyPressed(KeyCode::Return); }

}  // namespace Utils::UIInputPolls
