#pragma once
// Feeds the event system from the input devices once a frame, right after the input system
// has applied the frame's events: the mouse (once it has been moved or pressed; a captured mouse
// points at the middle of the screen), every finger
// on the touchscreen, and navigation from the arrow keys, the d-pad and the left stick, with
// Enter or the gamepad's south button as submit and Escape or its east button as cancel.
// Made by the first event system that is enabled.

#include "engine/core/Math.h"
#include "engine/core/System.h"

namespace engine {

class UIInputModule final : public System {
public:
    /// Runs after the input system (-100) in the input step.
    SystemSlot slot() const override { return SystemSlot::UIInput; }
    void OnInput() override;

    /// Off, the devices do not reach the event system (tests that feed it directly).
    bool enabled = true;

private:
    bool mouseSeen_ = false;
    Vector2 lastMouse_{0.f};
    bool mouseButtonDown_[3] = {false, false, false};
};

}  // namespace engine
