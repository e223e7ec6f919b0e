/*
 * Holds the mouse's controls and decides how long their values last. Motion and wheel are zeroed
 * by BeginFrame, the position survives even a reset, and press is recomputed from the left button
 * in Derive. The constructor fills the pointers that the other methods dereference unchecked.
 */
#include "engine/input/Mouse.h"

#include <algorithm>
#include <utility>

#include "engine/input/InputSystem.h"

namespace engine {

Mouse::Mouse(bool onScreen) : InputDevice(DeviceKind::Mouse, onScreen ? "OnScreenMouse" : "Mouse", onScreen) {
    position_ = &AddVector("position", false);
    delta_ = &AddVector("delta", true);
    scroll_ = &AddVector("scroll", true);
    left_ = &AddControl("leftButton", ControlType::Button);
    right_ = &AddControl("rightButton", ControlType::Button);
    middle_ = &AddControl("middleButton", ControlType::Button);
    press_ = &AddControl("press", ControlType::Button, true);
}

Mouse* Mouse::current() { return &InputSystem::Get().mouse(); }

// The return after the switch answers for values outside the three enumerators, which are treated
// as the left button.
const InputControl& Mouse::button(MouseButton b) const {
    switch (b) {
        case MouseButton::Left: return *left_;
        case MouseButton::Right: return *right_;
        case MouseButton::Middle: return *middle_;
    }
    return *left_;
}

// Copies the left button after the base class has derived its values, so press cannot lag behind
// it.
void Mouse::Derive() {
    InputDevice::Derive();
    SetValue(*press_, left_->ReadVector2());
}

// Without this, a frame with no mouse events would repeat the last frame's motion and scrolling.
void Mouse::BeginFrame() {
    SetValue(*delta_, {0.f, 0.f});
    SetValue(*scroll_, {0.f, 0.f});
}

void Mouse::ResetState() {
    // The pointer stays where it is; buttons and motion come to rest.
    const Vector2 keep = position_->ReadVector2();
    // The position is read before this call and written back after it, which undoes whatever the
    // base reset does to it.
    InputDevice::ResetState();
    SetValue(*position_, keep);
}

std::string Mouse::DisplayNameOf(std::string_view name) const {
    static const std::pair<std::string_view, std::string_view> kNames[] = {
        {"position", "Position"}, {"position/x", "Position X"}, {"position/y", "Position Y"},
        {"delta", "Delta"}, {"delta/x", "Delta X"}, {"delta/y", "Delta Y"},
        {"delta/up", "Delta Up"}, {"delta/down", "Delta Down"}, {"delta/left", "Delta Left"},
        {"delta/right", "Delta Right"},
        {"scroll", "Scroll"}, {"scroll/x", "Scroll Left/Right"}, {"scroll/y", "Scroll Up/Down"},
        {"scroll/up", "Scroll Up"}, {"scroll/down", "Scroll Down"}, {"scroll/left", "Scroll Left"},
        {"scroll/right", "Scroll Right"},
        {"leftbutton", "Left Button"}, {"rightbutton", "Right Button"}, {"middlebutton", "Middle Button"},
        {"press", "Press"},
    };
    // Lowering both sides lets "leftButton" match the "leftbutton" row.
    const std::string key = Lower(name);
    for (const auto& [control, display] : kNames)
        if (Lower(control) == key) return std::string(display);
    return std::string(name);
}

}  // namespace engine
