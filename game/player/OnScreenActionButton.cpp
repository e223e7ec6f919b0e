/*
 * Turns pointer presses into 1 and 0 on the on-screen control. Press forwards changes alone, so
 * hiding a button that is not held sends nothing.
 */
#include "game/player/OnScreenActionButton.h"

#include "engine/input/InputFeed.h"

namespace Player {

void OnScreenActionButton::OnPointerDown(engine::PointerEventData&) { Press(true); }

void OnScreenActionButton::OnPointerUp(engine::PointerEventData&) { Press(false); }

void OnScreenActionButton::OnDisable() { Press(false); }

void OnScreenActionButton::Press(bool on) {
    if (pressed_ == on || controlPath.empty()) return;
    pressed_ = on;
    engine::InputFeed::SetOnScreenControl(controlPath, on ? 1.f : 0.f);
}

}  // namespace Player
