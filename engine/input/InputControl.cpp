/*
 * Reads one control from the value and frame stamps its device writes, reducing a two-axis value
 * to its length and comparing the stamps with the current frame for the this-frame queries.
 */
#include "engine/input/InputControl.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/input/InputDevice.h"

namespace engine {

InputControl::InputControl(InputDevice& device, std::string name, ControlType type, bool synthetic)
    : device_(&device), name_(std::move(name)), type_(type), synthetic_(synthetic) {}

std::string InputControl::displayName() const { return device_->DisplayNameOf(name_); }

std::string InputControl::path() const {
    return std::string("<") + InputDevice::LayoutName(device_->kind()) + ">/" + name_;
}

float InputControl::ReadValue() const {
    return type_ == ControlType::Vector2 ? glm::length(value_) : value_.x;
}

float InputControl::magnitude() const {
    return type_ == ControlType::Vector2 ? glm::length(value_) : std::fabs(value_.x);
}

// A tap within one frame stamps both frames alike, so both this-frame queries hold while isPressed
// is already false.
bool InputControl::wasPressedThisFrame() const { return pressedFrame_ == Time::frameCount; }

bool InputControl::wasReleasedThisFrame() const { return releasedFrame_ == Time::frameCount; }

}  // namespace engine
