#pragma once
// Feeds the world's devices: the SDL translation calls these, and tests call them to play
// input. Every call queues an event; it takes effect in the next world step's input step,
// in the order of the calls. Screen positions are pixels, origin bottom-left, y up.
// Main thread only.

#include <string_view>

#include "engine/core/Math.h"
#include "engine/input/InputTypes.h"

namespace engine {

class Gamepad;

class InputFeed {
public:
    // Keyboard.
    static void PressKey(KeyCode key);
    static void ReleaseKey(KeyCode key);
    /// Press and release within one frame (pressed and released this frame, not held).
    static void TapKey(KeyCode key);

    // Mouse.
    /// Moves the pointer by `delta` pixels (position and this frame's delta).
    static void MoveMouse(Vector2 delta);
    /// Puts the pointer at `position`; the jump counts as movement.
    static void SetMousePosition(Vector2 position);
    static void PressMouse(MouseButton button);
    static void ReleaseMouse(MouseButton button);
    static void ClickMouse(MouseButton button);
    /// Wheel steps (y > 0 away from the user).
    static void Scroll(Vector2 steps);

    // Touchscreen. Finger ids are the caller's; a finger that is down again replaces itself.
    static void TouchDown(int finger, Vector2 position);
    static void TouchMove(int finger, Vector2 position);
    static void TouchUp(int finger, Vector2 position);
    static void TouchCancel(int finger);

    // Gamepad: `pad` is the gamepad to use; null means the current one (connected on demand).
    static Gamepad& ConnectGamepad(GamepadStyle style = GamepadStyle::Generic);
    static void DisconnectGamepad(Gamepad& pad);
    static void PressGamepad(GamepadButton button, Gamepad* pad = nullptr);
    static void ReleaseGamepad(GamepadButton button, Gamepad* pad = nullptr);
    /// An analog button value in [0, 1] (triggers).
    static void SetGamepadButton(GamepadButton button, float value, Gamepad* pad = nullptr);
    /// Stick deflection in [-1, 1] each, y up.
    static void SetGamepadStick(GamepadStick stick, Vector2 value, Gamepad* pad = nullptr);

    // On-screen controls (joystick, HUD buttons, the touch hand cursor's press): they write a
    // control of an on-screen device of the path's layout, so actions bound to
    // "<Gamepad>/leftStick" read the joystick. Such devices report the Touchscreen class.
    // Write 0 (or the zero vector) to release.
    static void SetOnScreenControl(std::string_view path, float value);
    static void SetOnScreenControl(std::string_view path, Vector2 value);

    /// Every control of the keyboard and the mouse back to rest (the window lost focus).
    static void ReleaseAll();
};

}  // namespace engine
