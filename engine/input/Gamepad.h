#pragma once
// A gamepad: four face buttons by position, shoulders, analog triggers (also buttons past
// the press point), start and select, stick presses, a d-pad and two sticks (y up).

#include <array>
#include <string>
#include <string_view>

#include "engine/input/InputDevice.h"

namespace engine {

class Gamepad : public InputDevice {
public:
    Gamepad(GamepadStyle style, std::string name, bool onScreen = false);

    /// The gamepad used or connected last; null when none is connected.
    static Gamepad* current();

    GamepadStyle style() const { return style_; }
    const InputControl& button(GamepadButton b) const { return *buttons_[static_cast<int>(b)]; }
    const InputControl& buttonSouth() const { return button(GamepadButton::South); }
    const InputControl& buttonEast() const { return button(GamepadButton::East); }
    const InputControl& leftStick() const { return *leftStick_; }
    const InputControl& rightStick() const { return *rightStick_; }
    const InputControl& stick(GamepadStick s) const { return s == GamepadStick::Left ? *leftStick_ : *rightStick_; }
    const InputControl& dpad() const { return *dpad_; }

    std::string DisplayNameOf(std::string_view name) const override;

    /// Control name of a button in binding paths ("buttonSouth", "dpad/up").
    static std::string_view ControlName(GamepadButton b);
    static std::string_view StickName(GamepadStick s) { return s == GamepadStick::Left ? "leftStick" : "rightStick"; }
    /// Name shown to players for control `name` on a pad of `style` ("A", "Cross", "Left Stick").
    static std::string DisplayName(std::string_view name, GamepadStyle style);

private:
    GamepadStyle style_;
    std::array<InputControl*, static_cast<int>(GamepadButton::Count)> buttons_{};
    InputControl* leftStick_;
    InputControl* rightStick_;
    InputControl* dpad_;
};

}  // namespace engine
