#pragma once
// One control of a device: a key, a button, an axis or a two-axis stick. The device writes
// values while the input system applies the frame's events; everyone else reads them.

#include <string>

#include "engine/core/Math.h"
#include "engine/input/InputTypes.h"

namespace engine {

class InputDevice;

class InputControl {
public:
    InputControl(InputDevice& device, std::string name, ControlType type, bool synthetic);
    InputControl(const InputControl&) = delete;
    InputControl& operator=(const InputControl&) = delete;

    /// Path of the control inside its device ("e", "leftStick/x", "primaryTouch/press").
    const std::string& name() const { return name_; }
    /// The name shown to players ("E", "Left Button", "A" or "Cross").
    std::string displayName() const;
    /// Binding path that names this control on any device of its layout ("<Keyboard>/e").
    std::string path() const;
    InputDevice& device() const { return *device_; }
    ControlType type() const { return type_; }
    bool isButton() const { return type_ == ControlType::Button; }
    /// Aggregates, aliases and stick directions ("anyKey", "<Mouse>/press", "leftStick/up"):
    /// bindable, but not reported by any-button notices nor taken by rebinding.
    bool synthetic() const { return synthetic_; }

    /// Value of a button or axis; the length of a two-axis value.
    float ReadValue() const;
    Vector2 ReadVector2() const { return value_; }
    /// How far the control is from rest (absolute value, or the length of a two-axis value).
    float magnitude() const;

    bool isPressed() const { return pressed_; }
    bool wasPressedThisFrame() const;
    bool wasReleasedThisFrame() const;

    /// True while a press was taken by a rebinding and is hidden from actions until release.
    bool suppressed() const { return suppressed_; }

private:
    friend class InputDevice;
    friend class InputSystem;

    InputDevice* device_;
    std::string name_;
    ControlType type_;
    bool synthetic_;
    Vector2 value_{0.f, 0.f};
    bool pressed_ = false;
    bool suppressed_ = false;
    long pressedFrame_ = -1;
    long releasedFrame_ = -1;
};

}  // namespace engine
