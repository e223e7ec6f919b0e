#pragma once
// Enumerations shared by the input module: device kinds, keys, buttons, phases and the
// notices the input system raises. Kept free of other includes so headers stay light.

namespace engine {

/// What kind of device a control sits on. On-screen controls report `Touchscreen` as their
/// class whatever layout they imitate, so "was this a gamepad?" stays honest for touch play.
enum class DeviceKind { Keyboard, Mouse, Gamepad, Touchscreen };

/// Keyboard keys, by physical position on a US layout.
enum class KeyCode {
    None,
    Backspace, Tab, Return, Escape, Space,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Quote, Comma, Minus, Period, Slash, Semicolon, Equals, LeftBracket, Backslash, RightBracket, BackQuote,
    Delete, Insert, Home, End, PageUp, PageDown,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt, CapsLock,
    Keypad0, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
    KeypadEnter, KeypadPlus, KeypadMinus, KeypadMultiply, KeypadDivide, KeypadPeriod,
    Count
};

/// Mouse buttons; the numbers are the legacy GetMouseButton indices.
enum class MouseButton { Left = 0, Right = 1, Middle = 2 };

/// Gamepad buttons by position (south is A on Xbox pads, Cross on PlayStation pads).
enum class GamepadButton {
    South, East, West, North,
    LeftShoulder, RightShoulder, LeftTrigger, RightTrigger,
    Start, Select, LeftStickPress, RightStickPress,
    DpadUp, DpadDown, DpadLeft, DpadRight,
    Count
};

enum class GamepadStick { Left, Right };

/// Which family's names a gamepad's buttons are shown with.
enum class GamepadStyle { Generic, Xbox, PlayStation };

/// Phase of a touch in the current frame.
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// Kind of value a control carries.
enum class ControlType { Button, Axis, Vector2 };

/// How an action turns control changes into phases.
enum class InputActionType {
    /// Started and performed when actuated, performed again on each change, canceled at rest.
    Value,
    /// Started and performed when pressed past the press point, canceled when released.
    Button,
    /// Performed on every change of any bound control; no start, no disambiguation.
    PassThrough
};

enum class InputActionPhase { Disabled, Waiting, Started, Performed, Canceled };

/// What the input system's global action notice reports.
enum class InputActionChange { ActionStarted, ActionPerformed, ActionCanceled, BoundControlsChanged };

enum class InputDeviceChange { Added, Removed };

/// What an input user's change notice reports.
enum class InputUserChange { DevicePaired, DeviceUnpaired, ControlSchemeChanged };

}  // namespace engine
