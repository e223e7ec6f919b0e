#pragma once
// The mouse: position in screen pixels (origin bottom-left, y up), the movement and the
// wheel of the current frame, and three buttons. "press" is the left button under the name
// pointer bindings use.

#include "engine/input/InputDevice.h"

namespace engine {

class Mouse : public InputDevice {
public:
    explicit Mouse(bool onScreen = false);

    /// The world's mouse (never null once the input system exists).
    static Mouse* current();

    const InputControl& position() const { return *position_; }
    /// Movement in pixels summed over this frame.
    const InputControl& delta() const { return *delta_; }
    /// Wheel steps summed over this frame (y > 0 away from the user).
    const InputControl& scroll() const { return *scroll_; }
    const InputControl& leftButton() const { return *left_; }
    const InputControl& rightButton() const { return *right_; }
    const InputControl& middleButton() const { return *middle_; }
    const InputControl& button(MouseButton b) const;

    std::string DisplayNameOf(std::string_view name) const override;

protected:
    void Derive() override;
    void BeginFrame() override;
    void ResetState() override;

private:
    InputControl* position_;
    InputControl* delta_;
    InputControl* scroll_;
    InputControl* left_;
    InputControl* right_;
    InputControl* middle_;
    InputControl* press_;
};

}  // namespace engine
