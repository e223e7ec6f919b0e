/*
 * Turns binding paths into a layout and a control name, and answers questions about them. Every
 * query starts with Parse, which checks the form and the layout but not whether the control
 * exists. Matching compares the parsed parts with a live control, while validity and display names
 * are looked up on template devices that take no part in input.
 */
#include "engine/input/InputControlPath.h"

#include <algorithm>
#include <cctype>

#include "engine/input/Gamepad.h"
#include "engine/input/InputControl.h"
#include "engine/input/InputDevice.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"
#include "engine/input/Touchscreen.h"

namespace engine::InputControlPath {
namespace {

bool EqualNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// One device of each layout, to ask which controls exist and what they are called.
const InputDevice& Template(DeviceKind kind) {
    static const Keyboard keyboard;
    static const Mouse mouse;
    static const Gamepad gamepad(GamepadStyle::Generic, "Gamepad");
    static const Touchscreen touchscreen;
    switch (kind) {
        case DeviceKind::Keyboard: return keyboard;
        case DeviceKind::Mouse: return mouse;
        case DeviceKind::Gamepad: return gamepad;
        case DeviceKind::Touchscreen: return touchscreen;
    }
    return keyboard;
}

}  // namespace

std::optional<Parsed> Parse(std::string_view path) {
    if (path.size() < 4 || path.front() != '<') return std::nullopt;
    const size_t close = path.find('>');
    // The length test keeps path[close + 1] in bounds when '>' is the last character. "<Mouse>/"
    // has close 6 and size 8, so it passes here and is turned away below for its empty control.
    if (close == std::string_view::npos || close + 2 > path.size() || path[close + 1] != '/') return std::nullopt;
    const std::string_view layout = path.substr(1, close - 1);
    Parsed p;
    bool known = false;
    for (DeviceKind k : {DeviceKind::Keyboard, DeviceKind::Mouse, DeviceKind::Gamepad, DeviceKind::Touchscreen}) {
        if (EqualNoCase(layout, InputDevice::LayoutName(k))) {
            p.layout = k;
            known = true;
        }
    }
    if (!known) return std::nullopt;
    p.control = std::string(path.substr(close + 2));
    if (p.control.empty()) return std::nullopt;
    return p;
}

bool Matches(std::string_view path, const InputControl& control) {
    auto p = Parse(path);
    return p && p->layout == control.device().kind() && EqualNoCase(p->control, control.name());
}

bool IsValid(std::string_view path) {
    auto p = Parse(path);
    return p && Template(p->layout).FindControl(p->control) != nullptr;
}

std::string ToHumanReadableString(std::string_view path, GamepadStyle style) {
    auto p = Parse(path);
    if (!p) {
        // Keeps the text after the last slash: "<Pen>/tip/x" becomes "x", and a path without a
        // slash comes back whole.
        const size_t slash = path.rfind('/');
        return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
    }
    // The caller's style decides here, since the template gamepad has only the Generic one.
    if (p->layout == DeviceKind::Gamepad) return Gamepad::DisplayName(p->control, style);
    return Template(p->layout).DisplayNameOf(p->control);
}

}  // namespace engine::InputControlPath
