/*
 * Translates SDL events into the game's own input, one event per call of FeedSdlEvent. Key,
 * button, wheel, stick and touch events go through InputFeed, pointer positions are queued as
 * input events, and controllers coming and going add or remove gamepads in InputSystem. On the
 * way, codes are mapped to the game's enums and coordinates to drawable pixels with y up. What has
 * to be remembered between events, such as open controllers, half-reported sticks and finger ids,
 * lives in a shared SdlState.
 */
#include "engine/input/SdlInput.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>

#include "engine/core/Assets.h"
#include "engine/input/Gamepad.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputFeed.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Mouse.h"
#include "engine/platform/Screen.h"

namespace engine {
namespace {

// Per-world bookkeeping of the SDL side: open controllers, raw stick values (SDL reports
// one axis at a time) and the small finger ids handed out for SDL's 64-bit ones.
struct SdlState {
    // Handles opened by ControllerAdded and closed by ControllerRemoved, keyed by SDL's instance
    // id, which stays the same while a pad is connected.
    std::map<SDL_JoystickID, SDL_GameController*> controllers;
    // Values from before the dead zone. Storing the filtered ones would make each new axis event
    // work on a stick that had already been shrunk.
    std::map<SDL_JoystickID, Vector2> left, right;
    // An entry lives from finger down to finger up. The touch device is part of the key because a
    // finger id is looked up together with the device it came from.
    std::map<std::pair<SDL_TouchID, SDL_FingerID>, int> fingers;
};

SdlState& State() { return *Assets::Shared<SdlState>("sdl-input"); }

// Scancodes name physical positions, so the mapping does not change with the keyboard layout. The
// four ranges work because both enums list those keys in the same unbroken order: SDL_SCANCODE_C
// is 2 past A, and KeyCode::A plus 2 is C. SDL puts 0 after 9 while KeyCode puts it before 1, so
// the zeros are handled in the switch. Unmapped keys give None, which the caller drops.
KeyCode KeyFromScancode(SDL_Scancode s) {
    if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (s - SDL_SCANCODE_A));
    if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + (s - SDL_SCANCODE_1));
    if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (s - SDL_SCANCODE_F1));
    if (s >= SDL_SCANCODE_KP_1 && s <= SDL_SCANCODE_KP_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Keypad1) + (s - SDL_SCANCODE_KP_1));
    switch (s) {
        case SDL_SCANCODE_0: return KeyCode::Alpha0;
        case SDL_SCANCODE_KP_0: return KeyCode::Keypad0;
        case SDL_SCANCODE_RETURN: return KeyCode::Return;
        case SDL_SCANCODE_ESCAPE: return KeyCode::Escape;
        case SDL_SCANCODE_BACKSPACE: return KeyCode::Backspace;
        case SDL_SCANCODE_TAB: return KeyCode::Tab;
        case SDL_SCANCODE_SPACE: return KeyCode::Space;
        case SDL_SCANCODE_MINUS: return KeyCode::Minus;
        case SDL_SCANCODE_EQUALS: return KeyCode::Equals;
        case SDL_SCANCODE_LEFTBRACKET: return KeyCode::LeftBracket;
        case SDL_SCANCODE_RIGHTBRACKET: return KeyCode::RightBracket;
        case SDL_SCANCODE_BACKSLASH: return KeyCode::Backslash;
        case SDL_SCANCODE_SEMICOLON: return KeyCode::Semicolon;
        case SDL_SCANCODE_APOSTROPHE: return KeyCode::Quote;
        case SDL_SCANCODE_GRAVE: return KeyCode::BackQuote;
        case SDL_SCANCODE_COMMA: return KeyCode::Comma;
        case SDL_SCANCODE_PERIOD: return KeyCode::Period;
        case SDL_SCANCODE_SLASH: return KeyCode::Slash;
        case SDL_SCANCODE_CAPSLOCK: return KeyCode::CapsLock;
        case SDL_SCANCODE_INSERT: return KeyCode::Insert;
        case SDL_SCANCODE_HOME: return KeyCode::Home;
        case SDL_SCANCODE_PAGEUP: return KeyCode::PageUp;
        case SDL_SCANCODE_DELETE: return KeyCode::Delete;
        case SDL_SCANCODE_END: return KeyCode::End;
        case SDL_SCANCODE_PAGEDOWN: return KeyCode::PageDown;
        case SDL_SCANCODE_RIGHT: return KeyCode::RightArrow;
        case SDL_SCANCODE_LEFT: return KeyCode::LeftArrow;
        case SDL_SCANCODE_DOWN: return KeyCode::DownArrow;
        case SDL_SCANCODE_UP: return KeyCode::UpArrow;
        case SDL_SCANCODE_KP_DIVIDE: return KeyCode::KeypadDivide;
        case SDL_SCANCODE_KP_MULTIPLY: return KeyCode::KeypadMultiply;
        case SDL_SCANCODE_KP_MINUS: return KeyCode::KeypadMinus;
        case SDL_SCANCODE_KP_PLUS: return KeyCode::KeypadPlus;
        case SDL_SCANCODE_KP_ENTER: return KeyCode::KeypadEnter;
        case SDL_SCANCODE_KP_PERIOD: return KeyCode::KeypadPeriod;
        case SDL_SCANCODE_LCTRL: return KeyCode::LeftControl;
        case SDL_SCANCODE_LSHIFT: return KeyCode::LeftShift;
        case SDL_SCANCODE_LALT: return KeyCode::LeftAlt;
        case SDL_SCANCODE_RCTRL: return KeyCode::RightControl;
        case SDL_SCANCODE_RSHIFT: return KeyCode::RightShift;
        case SDL_SCANCODE_RALT: return KeyCode::RightAlt;
        default: return KeyCode::None;
    }
}

// Maps by place on the pad and not by printed letter. When it returns false, out has not been
// written, so callers must not read it.
bool ButtonFromSdl(Uint8 b, GamepadButton& out) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A: out = GamepadButton::South; return true;
        case SDL_CONTROLLER_BUTTON_B: out = GamepadButton::East; return true;
        case SDL_CONTROLLER_BUTTON_X: out = GamepadButton::West; return true;
        case SDL_CONTROLLER_BUTTON_Y: out = GamepadButton::North; return true;
        case SDL_CONTROLLER_BUTTON_BACK: out = GamepadButton::Select; return true;
        case SDL_CONTROLLER_BUTTON_START: out = GamepadButton::Start; return true;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: out = GamepadButton::LeftStickPress; return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: out = GamepadButton::RightStickPress; return true;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: out = GamepadButton::LeftShoulder; return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: out = GamepadButton::RightShoulder; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: out = GamepadButton::DpadUp; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: out = GamepadButton::DpadDown; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: out = GamepadButton::DpadLeft; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: out = GamepadButton::DpadRight; return true;
        default: return false;
    }
}

// Worn sticks rest a little off centre.
Vector2 DeadZone(Vector2 raw) {
    constexpr float inner = kStickDeadZoneInner, outer = kStickDeadZoneOuter;
    const float len = glm::length(raw);
    // Inside the inner radius the stick counts as centred. With an inner radius above zero this
    // also keeps a zero length away from the division below.
    if (len < inner) return {0.f, 0.f};
    // Rescales the length so that output starts at 0 on the inner edge instead of jumping, and
    // reaches 1 at the outer edge. With radii of 0.1 and 0.9, say, a length of 0.5 gives 0.4 / 0.8
    // = 0.5. The direction is kept, since both axes are scaled by the same factor.
    const float scaled = std::min(1.f, (len - inner) / (outer - inner));
    return raw / len * scaled;
}

// The range is lopsided: 32767 gives exactly 1, but -32768 would give slightly less than -1, hence
// the lower bound.
float Axis(Sint16 v) { return std::max(-1.f, static_cast<float>(v) / 32767.f); }

// Screen pixels are the drawable's: on a high-density display SDL's window units are larger,
// so pointer positions and movements are scaled by drawable size / window size.
struct Screen {
    // In drawable pixels. Inside this namespace the plain name Screen means this struct, so the
    // engine's class has to be written engine::Screen.
    Vector2 size;
    Vector2 scale{1.f, 1.f};
};

// A window of 800 by 600 with a drawable of 1600 by 1200 gives that drawable size and a scale of 2
// on both axes. The window is asked anew on each call, so a resize or a move to another display
// needs no handling here.
Screen ScreenOf(Uint32 windowId) {
    if (SDL_Window* w = SDL_GetWindowFromID(windowId)) {
        int width = 0, height = 0, pw = 0, ph = 0;
        SDL_GetWindowSize(w, &width, &height);
        SDL_GL_GetDrawableSize(w, &pw, &ph);
        // With no usable drawable size the window's own size stands in, which makes the scale 1.
        if (pw <= 0 || ph <= 0) {
            pw = width;
            ph = height;
        }
        // Guards the divisions below. A window with a zero side falls through to the headless
        // answer.
        if (width > 0 && height > 0) {
            const Vector2 size{static_cast<float>(pw), static_cast<float>(ph)};
            return {size, {size.x / static_cast<float>(width), size.y / static_cast<float>(height)}};
        }
    }
    // No window to ask (headless play): the size the game lays its screen out at.
    return {Vector2(static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height()))};
}

// SDL counts y down from the top; the game counts it up from the bottom.
Vector2 ToScreen(int x, int y, Uint32 windowId) {
    const Screen s = ScreenOf(windowId);
    // Pixel rows run from 0 to height - 1, hence the 1. At height 600 and scale 1, SDL's y of 0
    // becomes 599 and 599 becomes 0.
    return {static_cast<float>(x) * s.scale.x, s.size.y - 1.f - static_cast<float>(y) * s.scale.y};
}

// A movement has no origin, so it takes the scale and the flipped sign but not the height: 3 units
// down at scale 2 gives -6.
Vector2 ToScreenDelta(int dx, int dy, Uint32 windowId) {
    const Screen s = ScreenOf(windowId);
    return {static_cast<float>(dx) * s.scale.x, -static_cast<float>(dy) * s.scale.y};
}

// Gamepads are registered with SDL's instance id as their external id, which is what makes this
// lookup work. The result is null for an id that is not registered, and the cast relies on the
// search being limited to the Gamepad kind.
Gamepad* PadFor(SDL_JoystickID id) {
    return static_cast<Gamepad*>(InputSystem::Get().FindDeviceByExternalId(DeviceKind::Gamepad, static_cast<int>(id)));
}

// Takes a device index, which is good for opening a controller, while later events carry the
// instance id. The controller therefore has to be opened before it can be checked against the
// known ones.
void ControllerAdded(int joystickIndex) {
    SdlState& st = State();
    SDL_GameController* gc = SDL_GameControllerOpen(joystickIndex);
    if (!gc) return;
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(gc));
    if (PadFor(id)) {
        // SDL counts opens per controller, so this close gives back the extra open and leaves the
        // first handle usable.
        SDL_GameControllerClose(gc);  // already known (SDL reports pads present at start twice)
        return;
    }
    st.controllers[id] = gc;
    GamepadStyle style = GamepadStyle::Generic;
    switch (SDL_GameControllerGetType(gc)) {
        case SDL_CONTROLLER_TYPE_XBOX360:
        case SDL_CONTROLLER_TYPE_XBOXONE: style = GamepadStyle::Xbox; break;
        case SDL_CONTROLLER_TYPE_PS3:
        case SDL_CONTROLLER_TYPE_PS4:
        case SDL_CONTROLLER_TYPE_PS5: style = GamepadStyle::PlayStation; break;
        default: break;
    }
    // SDL may have no name for a controller and then returns null.
    const char* name = SDL_GameControllerName(gc);
    InputSystem::Get().AddGamepad(style, static_cast<int>(id), name ? name : "Gamepad");
}

// Takes an instance id, unlike ControllerAdded. Each step copes with an id that has no entry, so a
// removal for a controller that failed to open does nothing.
void ControllerRemoved(SDL_JoystickID id) {
    SdlState& st = State();
    if (Gamepad* pad = PadFor(id)) InputSystem::Get().RemoveDevice(*pad);
    if (auto it = st.controllers.find(id); it != st.controllers.end()) {
        SDL_GameControllerClose(it->second);
        st.controllers.erase(it);
    }
    st.left.erase(id);
    st.right.erase(id);
}

// An event carries one axis, but the dead zone depends on the length of the whole stick. The new
// half is therefore merged into the stored raw pair and the pair is filtered together. If x rests
// at 0.5 and y then moves slightly, the small y is kept because the stick as a whole is well off
// centre.
void ControllerAxis(const SDL_ControllerAxisEvent& e) {
    Gamepad* pad = PadFor(e.which);
    if (!pad) return;
    SdlState& st = State();
    switch (e.axis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
        case SDL_CONTROLLER_AXIS_LEFTY:
        case SDL_CONTROLLER_AXIS_RIGHTX:
        case SDL_CONTROLLER_AXIS_RIGHTY: {
            const bool left = e.axis == SDL_CONTROLLER_AXIS_LEFTX || e.axis == SDL_CONTROLLER_AXIS_LEFTY;
            Vector2& raw = left ? st.left[e.which] : st.right[e.which];
            // SDL reports stick y as positive downwards, so it is negated to make up positive; x
            // is taken as it comes.
            if (e.axis == SDL_CONTROLLER_AXIS_LEFTX || e.axis == SDL_CONTROLLER_AXIS_RIGHTX) raw.x = Axis(e.value);
            else raw.y = -Axis(e.value);
            InputFeed::SetGamepadStick(left ? GamepadStick::Left : GamepadStick::Right, DeadZone(raw), pad);
            break;
        }
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: {
            // Triggers rest at 0 and have no negative half, so anything below zero counts as
            // released.
            const float v = std::clamp(Axis(e.value), 0.f, 1.f);
            InputFeed::SetGamepadButton(
                e.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT ? GamepadButton::LeftTrigger : GamepadButton::RightTrigger, v,
                pad);
            break;
        }
        default: break;
    }
}

// Gives the small id of an SDL finger. A new id is handed out just when create is set; otherwise
// an unknown finger gives -1, so a motion or release without a known start is ignored by the
// caller.
int FingerFor(SDL_TouchID touch, SDL_FingerID finger, bool create) {
    SdlState& st = State();
    auto key = std::make_pair(touch, finger);
    if (auto it = st.fingers.find(key); it != st.fingers.end()) return it->second;
    if (!create) return -1;
    // The smallest id not in use, so pointer ids stay small and repeat like fingers do.
    int id = 0;
    // Tries 0, 1, 2 and so on against the ids in use. With 0 and 2 taken, 0 is rejected, 1 is free
    // and the break leaves before the increment, so id is still 1.
    for (bool taken = true; taken; ++id) {
        taken = false;
        for (const auto& [k, v] : st.fingers) taken = taken || v == id;
        if (!taken) break;
    }
    st.fingers[key] = id;
    return id;
}

// SDL gives touch positions as fractions of the window, so they are multiplied by the drawable
// size and need no scale. At height 600, an e.y of 0.25 from the top becomes 450 from the bottom.
Vector2 TouchPoint(const SDL_TouchFingerEvent& e) {
    const Vector2 size = ScreenOf(e.windowID).size;
    return {e.x * size.x, (1.f - e.y) * size.y};
}

// Queues a pointer event for the system's own mouse. The position travels in value, and delta
// stays zero unless the caller has a movement to report.
void QueueMouse(InputEvent::Kind kind, Vector2 position, Vector2 delta = {0.f, 0.f}) {
    InputSystem& sys = InputSystem::Get();
    InputEvent ev;
    ev.kind = kind;
    ev.deviceId = sys.mouse().deviceId();
    ev.value = position;
    ev.delta = delta;
    sys.QueueEvent(std::move(ev));
}

}  // namespace

void FeedSdlEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Auto-repeat sends further key-down events while a key is held; passing them on would
            // report presses that did not happen.
            if (event.key.repeat) return;
            const KeyCode k = KeyFromScancode(event.key.keysym.scancode);
            if (k == KeyCode::None) return;
            if (event.type == SDL_KEYDOWN) InputFeed::PressKey(k);
            else InputFeed::ReleaseKey(k);
            return;
        }
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) return;  // touches arrive as touches
            QueueMouse(InputEvent::Kind::Motion, ToScreen(event.motion.x, event.motion.y, event.motion.windowID),
                       ToScreenDelta(event.motion.xrel, event.motion.yrel, event.motion.windowID));
            return;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.which == SDL_TOUCH_MOUSEID) return;
            MouseButton b;
            if (event.button.button == SDL_BUTTON_LEFT) b = MouseButton::Left;
            else if (event.button.button == SDL_BUTTON_RIGHT) b = MouseButton::Right;
            else if (event.button.button == SDL_BUTTON_MIDDLE) b = MouseButton::Middle;
            else return;
            // Queued ahead of the button so that the press or release happens at the place of the
            // click, even if no motion event came first. It carries no delta, so a click adds no
            // movement.
            QueueMouse(InputEvent::Kind::MoveTo, ToScreen(event.button.x, event.button.y, event.button.windowID));
            if (event.type == SDL_MOUSEBUTTONDOWN) InputFeed::PressMouse(b);
            else InputFeed::ReleaseMouse(b);
            return;
        }
        case SDL_MOUSEWHEEL: {
            if (event.wheel.which == SDL_TOUCH_MOUSEID) return;
            // The precise values keep the fractions of a step that smooth wheels and touchpads
            // send; the integer fields would lose them.
            Vector2 steps{event.wheel.preciseX, event.wheel.preciseY};
            // SDL reports the opposite sign under this setting, so negating gives a wheel
            // direction with the same meaning on every system.
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
            InputFeed::Scroll(steps);
            return;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return;  // the mouse arrives as the mouse
            const bool down = event.type == SDL_FINGERDOWN;
            // Passing down as the create flag means that a touch can begin with a finger-down
            // event and with no other.
            const int finger = FingerFor(event.tfinger.touchId, event.tfinger.fingerId, down);
            if (finger < 0) return;
            const Vector2 p = TouchPoint(event.tfinger);
            if (down) InputFeed::TouchDown(finger, p);
            else if (event.type == SDL_FINGERMOTION) InputFeed::TouchMove(finger, p);
            else {
                // The release goes out before the entry is erased. Erasing frees the id for the
                // next finger; if it were left out, the ids would keep growing with each new
                // touch.
                InputFeed::TouchUp(finger, p);
                State().fingers.erase({event.tfinger.touchId, event.tfinger.fingerId});
            }
            return;
        }
        // The field which holds a device index here but an instance id in the removal event below,
        // so the two handlers are not interchangeable.
        case SDL_CONTROLLERDEVICEADDED: ControllerAdded(event.cdevice.which); return;
        case SDL_CONTROLLERDEVICEREMOVED: ControllerRemoved(event.cdevice.which); return;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            GamepadButton b;
            Gamepad* pad = PadFor(event.cbutton.which);
            // b is read after this line and is set only when ButtonFromSdl succeeds, so both
            // failures have to return here.
            if (!pad || !ButtonFromSdl(event.cbutton.button, b)) return;
            if (event.type == SDL_CONTROLLERBUTTONDOWN) InputFeed::PressGamepad(b, pad);
            else InputFeed::ReleaseGamepad(b, pad);
            return;
        }
        case SDL_CONTROLLERAXISMOTION: ControllerAxis(event.caxis); return;
        case SDL_WINDOWEVENT:
            // Keys held while the window loses focus never send their release.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) InputFeed::ReleaseAll();
            return;
        default: return;
    }
}

}  // namespace engine
