#pragma once
// Binding paths: "<Layout>/control" names a control on every device of that layout
// ("<Keyboard>/e", "<Gamepad>/leftStick/x", "<Touchscreen>/primaryTouch/press").

#include <optional>
#include <string>
#include <string_view>

#include "engine/input/InputTypes.h"

namespace engine {

class InputControl;

namespace InputControlPath {

struct Parsed {
    DeviceKind layout = DeviceKind::Keyboard;
    /// Control path inside the device, as written.
    std::string control;
};

/// Splits a path; nothing when it is not of the form "<Layout>/control" with a known layout.
std::optional<Parsed> Parse(std::string_view path);

/// True when `path` names `control` (layout and control name; case does not matter).
bool Matches(std::string_view path, const InputControl& control);

/// True when `path` names a control that exists on devices of its layout.
bool IsValid(std::string_view path);

/// What players see for `path`: "E", "Left Button", "A" or "Cross" by `style`. A path that
/// names nothing known shows its control part.
std::string ToHumanReadableString(std::string_view path, GamepadStyle style);

}  // namespace InputControlPath
}  // namespace engine
