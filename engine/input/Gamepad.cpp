/*
 * Builds a gamepad's controls from a table of names and turns control names into the labels
 * players see. The constructor adds the controls to the device and keeps pointers to them, so
 * button and stick reads need no search by name. Labels depend only on the name and the style, and
 * can be had without a connected pad.
 */
#include "engine/input/Gamepad.h"

#include <cctype>

#include "engine/input/InputSystem.h"

namespace engine {
namespace {

// Indexed by GamepadButton value, so the order must follow the enum. The assert below catches a
// wrong count but not two swapped entries.
constexpr std::string_view kButtonNames[] = {
    "buttonSouth", "buttonEast", "buttonWest", "buttonNorth",
    "leftShoulder", "rightShoulder", "leftTrigger", "rightTrigger",
    "start", "select", "leftStickPress", "rightStickPress",
    "dpad/up", "dpad/down", "dpad/left", "dpad/right",
};
static_assert(std::size(kButtonNames) == static_cast<size_t>(GamepadButton::Count));

struct Names {
    std::string_view control, xbox, playStation, generic;
};

// Control names are in lower case because the lookup compares them with a lowered key.
constexpr Names kDisplay[] = {
    {"buttonsouth", "A", "Cross", "A"},
    {"buttoneast", "B", "Circle", "B"},
    {"buttonwest", "X", "Square", "X"},
    {"buttonnorth", "Y", "Triangle", "Y"},
    {"leftshoulder", "LB", "L1", "LB"},
    {"rightshoulder", "RB", "R1", "RB"},
    {"lefttrigger", "LT", "L2", "LT"},
    {"righttrigger", "RT", "R2", "RT"},
    {"start", "Menu", "Options", "Start"},
    {"select", "View", "Share", "Select"},
    {"leftstickpress", "LS", "L3", "LS"},
    {"rightstickpress", "RS", "R3", "RS"},
};

std::string Capital(std::string_view s) {
    std::string out(s);
    // The cast matters: std::toupper is undefined for negative char values.
    if (!out.empty()) out[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[0])));
    return out;
}

}  // namespace

Gamepad::Gamepad(GamepadStyle style, std::string name, bool onScreen)
    : InputDevice(DeviceKind::Gamepad, std::move(name), onScreen), style_(style) {
    // Stops before DpadUp, since the four directions come with the d-pad control.
    for (int i = 0; i < static_cast<int>(GamepadButton::DpadUp); ++i)
        buttons_[i] = &AddControl(std::string(kButtonNames[i]), ControlType::Button);
    dpad_ = &AddDpad("dpad");
    // Looked up and not added, so AddDpad has to run first.
    for (int i = static_cast<int>(GamepadButton::DpadUp); i < static_cast<int>(GamepadButton::Count); ++i)
        buttons_[i] = FindControl(kButtonNames[i]);
    leftStick_ = &AddVector("leftStick", true);
    rightStick_ = &AddVector("rightStick", true);
}

Gamepad* Gamepad::current() {
    InputSystem* sys = InputSystem::TryGet();
    // Without an input system this gives null instead of requiring one.
    return sys ? sys->gamepad() : nullptr;
}

std::string_view Gamepad::ControlName(GamepadButton b) {
    int i = static_cast<int>(b);
    return i >= 0 && i < static_cast<int>(GamepadButton::Count) ? kButtonNames[i] : std::string_view();
}

std::string Gamepad::DisplayNameOf(std::string_view name) const { return DisplayName(name, style_); }

std::string Gamepad::DisplayName(std::string_view name, GamepadStyle style) {
    const std::string key = Lower(name);
    for (const Names& n : kDisplay) {
        if (n.control != key) continue;
        switch (style) {
            case GamepadStyle::Xbox: return std::string(n.xbox);
            case GamepadStyle::PlayStation: return std::string(n.playStation);
            case GamepadStyle::Generic: return std::string(n.generic);
        }
    }
    // Sticks and the d-pad: "Left Stick", "Left Stick Up", "D-Pad", "D-Pad Left", "Right Stick X".
    std::string base, rest;
    // "leftstickpress" has already been answered by the table, so only the stick itself or one of
    // its components is expected here.
    if (key.rfind("leftstick", 0) == 0) {
        base = "Left Stick";
        rest = key.substr(9);
    } else if (key.rfind("rightstick", 0) == 0) {
        base = "Right Stick";
        rest = key.substr(10);
    } else if (key.rfind("dpad", 0) == 0) {
        base = "D-Pad";
        rest = key.substr(4);
    } else {
        return std::string(name);
    }
    if (rest.empty()) return base;
    if (rest[0] != '/') return std::string(name);
    rest = rest.substr(1);
    // For "leftStick/up" the base is "Left Stick" and the rest "up", giving "Left Stick Up". An
    // unknown component returns the name unchanged, in its own letter case.
    if (rest == "x" || rest == "y" || rest == "up" || rest == "down" || rest == "left" || rest == "right")
        return base + " " + Capital(rest);
    return std::string(name);
}

}  // namespace engine
