/*
 * Turns pointer presses on the button into values of an on-screen input control. The first pointer
 * to press owns the button until it lifts or the button is disabled; others are ignored meanwhile.
 */
#include "engine/ui/OnScreenButton.h"

#include "engine/core/GameObject.h"
#include "engine/input/InputFeed.h"
#include "engine/ui/EventData.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void OnScreenButton::Awake() { gameObject().GetOrAddComponent<RectTransform>(); }

// A hidden button lets go, so its action does not stay pressed.
void OnScreenButton::OnDisable() {
    // Forgetting the pointer also means that its later lift is ignored.
    pointerId_ = kNoPointer;
    Write(false);
}

void OnScreenButton::Write(bool pressed) {
    // Sends changes only, so releasing an unpressed button writes nothing.
    if (controlPath.empty() || pressed == written_) return;
    InputFeed::SetOnScreenControl(controlPath, pressed ? 1.f : 0.f);
    written_ = pressed;
}

void OnScreenButton::OnPointerDown(PointerEventData& e) {
    if (isHeld()) return;
    pointerId_ = e.pointerId;
    Write(true);
}

void OnScreenButton::OnPointerUp(PointerEventData& e) {
    if (e.pointerId != pointerId_) return;
    pointerId_ = kNoPointer;
    Write(false);
}

}  // namespace engine
