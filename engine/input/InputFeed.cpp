/*
 * Translates feed calls into queued events for the current world's devices. The target device is
 * resolved at the time of the call and recorded by id, while control values change only when the
 * input system applies the queue. Creating a device is the exception: it happens at once, so
 * events can be addressed to it straight away. On-screen input takes a separate route, by binding
 * path, into devices of its own.
 */
#include "engine/input/InputFeed.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/input/Gamepad.h"
#include "engine/input/InputControlPath.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"
#include "engine/input/Touchscreen.h"

namespace engine {
namespace {

void Queue(InputDevice& d, InputEvent::Kind kind, std::string control, Vector2 value, int finger = 0) {
    InputEvent e;
    e.kind = kind;
    // The id is stored rather than a pointer, so an event whose device is removed before its turn
    // is dropped.
    e.deviceId = d.deviceId();
    e.control = std::move(control);
    e.value = value;
    e.finger = finger;
    InputSystem::Get().QueueEvent(std::move(e));
}

std::string MouseButtonName(MouseButton b) {
    switch (b) {
        case MouseButton::Left: return "leftButton";
        case MouseButton::Right: return "rightButton";
        case MouseButton::Middle: return "middleButton";
    }
    return "leftButton";
}

// Falls back from the given pad to the current one, then connects a new one. That last step also
// runs for a release, so releasing a button with no gamepad connected creates one.
Gamepad& Pad(Gamepad* pad) {
    if (pad) return *pad;
    InputSystem& sys = InputSystem::Get();
    if (Gamepad* g = sys.gamepad()) return *g;
    return sys.AddGamepad();
}

void OnScreen(std::string_view path, Vector2 value) {
    auto p = InputControlPath::Parse(path);
    // Parsing alone accepts any control name, so IsValid is needed to catch "<Keyboard>/nosuch"
    // here. Touchscreen paths are refused because no on-screen device imitates that layout.
    if (!p || !InputControlPath::IsValid(path) || p->layout == DeviceKind::Touchscreen) {
        Debug::LogError("On-screen control path '" + std::string(path) +
                        "' names no keyboard, mouse or gamepad control");
        return;
    }
    Queue(InputSystem::Get().OnScreenDevice(p->layout), InputEvent::Kind::Set, p->control, value);
}

}  // namespace

void InputFeed::PressKey(KeyCode key) {
    if (key == KeyCode::None || key == KeyCode::Count) return;
    Queue(InputSystem::Get().keyboard(), InputEvent::Kind::Set, std::string(Keyboard::ControlName(key)), {1.f, 0.f});
}

void InputFeed::ReleaseKey(KeyCode key) {
    if (key == KeyCode::None || key == KeyCode::Count) return;
    Queue(InputSystem::Get().keyboard(), InputEvent::Kind::Set, std::string(Keyboard::ControlName(key)), {0.f, 0.f});
}

void InputFeed::TapKey(KeyCode key) {
    // The two events are committed separately, so the key is stamped pressed and released in the
    // same frame; a single event with the final value would show no press.
    PressKey(key);
    ReleaseKey(key);
}

void InputFeed::MoveMouse(Vector2 delta) { Queue(InputSystem::Get().mouse(), InputEvent::Kind::MoveBy, "", delta); }

void InputFeed::SetMousePosition(Vector2 position) {
    Queue(InputSystem::Get().mouse(), InputEvent::Kind::MoveTo, "", position);
}

void InputFeed::PressMouse(MouseButton button) {
    Queue(InputSystem::Get().mouse(), InputEvent::Kind::Set, MouseButtonName(button), {1.f, 0.f});
}

void InputFeed::ReleaseMouse(MouseButton button) {
    Queue(InputSystem::Get().mouse(), InputEvent::Kind::Set, MouseButtonName(button), {0.f, 0.f});
}

void InputFeed::ClickMouse(MouseButton button) {
    PressMouse(button);
    ReleaseMouse(button);
}

// Steps of (0, 1) and (0, 2) queued for one frame add 3 in total, where Set would keep only the
// last.
void InputFeed::Scroll(Vector2 steps) { Queue(InputSystem::Get().mouse(), InputEvent::Kind::Add, "scroll", steps); }

void InputFeed::TouchDown(int finger, Vector2 position) {
    Queue(InputSystem::Get().touchscreen(), InputEvent::Kind::TouchDown, "", position, finger);
}

void InputFeed::TouchMove(int finger, Vector2 position) {
    Queue(InputSystem::Get().touchscreen(), InputEvent::Kind::TouchMove, "", position, finger);
}

void InputFeed::TouchUp(int finger, Vector2 position) {
    Queue(InputSystem::Get().touchscreen(), InputEvent::Kind::TouchUp, "", position, finger);
}

void InputFeed::TouchCancel(int finger) {
    Queue(InputSystem::Get().touchscreen(), InputEvent::Kind::TouchCancel, "", {0.f, 0.f}, finger);
}

Gamepad& InputFeed::ConnectGamepad(GamepadStyle style) { return InputSystem::Get().AddGamepad(style); }

// Removal waits in the queue, so events fed earlier still reach the pad; once it is applied, `pad`
// no longer refers to a living object.
void InputFeed::DisconnectGamepad(Gamepad& pad) { InputSystem::Get().RemoveDevice(pad); }

void InputFeed::PressGamepad(GamepadButton button, Gamepad* pad) { SetGamepadButton(button, 1.f, pad); }

void InputFeed::ReleaseGamepad(GamepadButton button, Gamepad* pad) { SetGamepadButton(button, 0.f, pad); }

void InputFeed::SetGamepadButton(GamepadButton button, float value, Gamepad* pad) {
    Queue(Pad(pad), InputEvent::Kind::Set, std::string(Gamepad::ControlName(button)), {value, 0.f});
}

void InputFeed::SetGamepadStick(GamepadStick stick, Vector2 value, Gamepad* pad) {
    Queue(Pad(pad), InputEvent::Kind::Set, std::string(Gamepad::StickName(stick)), value);
}

void InputFeed::SetOnScreenControl(std::string_view path, float value) { OnScreen(path, {value, 0.f}); }

void InputFeed::SetOnScreenControl(std::string_view path, Vector2 value) { OnScreen(path, value); }

// Gamepads, touches and on-screen devices keep their state. Held keys go up through the usual
// commit, so they count as released in that frame.
void InputFeed::ReleaseAll() {
    InputSystem& sys = InputSystem::Get();
    Queue(sys.keyboard(), InputEvent::Kind::Reset, "", {0.f, 0.f});
    Queue(sys.mouse(), InputEvent::Kind::Reset, "", {0.f, 0.f});
}

}  // namespace engine
