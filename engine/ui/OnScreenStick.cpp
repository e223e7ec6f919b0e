/*
 * Turns the position of one held pointer into a stick deflection. Press and drag go through
 * `Follow`, which maps the screen point into the stick's rectangle, then `SetValue`, which clamps
 * it, moves the knob and passes it to the input system. Release and disabling both end in `Reset`,
 * which also writes the zero so the control does not stay deflected.
 */
#include "engine/ui/OnScreenStick.h"

#include "engine/core/GameObject.h"
#include "engine/input/InputFeed.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

void OnScreenStick::Awake() { gameObject().GetOrAddComponent<RectTransform>(); }

void OnScreenStick::OnDisable() { Reset(); }

void OnScreenStick::Reset() {
    pointerId_ = kNoPointer;
    value_ = Vector2(0.f);
    if (RectTransform* h = handle.get()) h->SetAnchoredPosition(Vector2(0.f));
    WriteControl();
}

void OnScreenStick::WriteControl() {
    // `written_` holds the last value sent, so holding the finger still sends nothing new.
    if (controlPath.empty() || value_ == written_) return;
    InputFeed::SetOnScreenControl(controlPath, value_);
    written_ = value_;
}

void OnScreenStick::SetValue(const Vector2& v) {
    Vector2 c = v;
    float len = glm::length(c);
    // With a range of 50, an offset of (60, 80) arrives as (1.2, 1.6), length 2, and becomes (0.6,
    // 0.8); the knob then sits at (30, 40).
    if (len > 1.f) c /= len;
    if (len < deadZone) c = Vector2(0.f);
    value_ = c;
    if (RectTransform* h = handle.get()) h->SetAnchoredPosition(c * movementRange);
    WriteControl();
}

void OnScreenStick::Follow(const PointerEventData& e) {
    auto& rt = *gameObject().GetComponent<RectTransform>();
    Camera* cam = nullptr;
    if (Canvas* c = rt.canvas()) cam = c->eventCamera();
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, e.position, cam, local)) return;
    // Local space has its origin at the pivot, so the centre is subtracted to make the value
    // independent of the pivot.
    Vector2 offset = local - rt.rect().center();
    SetValue(movementRange > 0.f ? offset / movementRange : Vector2(0.f));
}

void OnScreenStick::OnPointerDown(PointerEventData& e) {
    if (isHeld()) return;
    pointerId_ = e.pointerId;
    Follow(e);
}

void OnScreenStick::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }

void OnScreenStick::OnDrag(PointerEventData& e) {
    if (e.pointerId != pointerId_) return;
    Follow(e);
}

void OnScreenStick::OnPointerUp(PointerEventData& e) {
    if (e.pointerId != pointerId_) return;
    Reset();
}

}  // namespace engine
