/*
 * Turns a value and a handle size into anchors for the handle, and turns presses and drags on the
 * track back into a value. The pointer handlers find the pointer in the track's local space
 * through PointerToTrack and end in SetValue; Set snaps the result, stores it, moves the handle
 * and only then raises the event. A drag relies on the grab offset that OnBeginDrag leaves in
 * dragOffset_.
 */
#include "engine/ui/Scrollbar.h"

#include <cmath>

#include "engine/ui/Canvas.h"
#include "engine/ui/EventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

int Scrollbar::axis() const {
    return direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft ? 0 : 1;
}
bool Scrollbar::reversed() const {
    return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
}

void Scrollbar::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

float Scrollbar::Snap(float v) const {
    // NaN has to go first: it equals nothing, so the unchanged test in Set would never hold for
    // it.
    if (std::isnan(v)) v = 0.f;
    v = Mathf::Clamp01(v);
    if (numberOfSteps_ > 1) {
        // N positions leave N - 1 gaps: with 5 steps, 0.6 * 4 = 2.4 rounds to 2 and gives 0.5.
        float steps = static_cast<float>(numberOfSteps_ - 1);
        v = std::round(v * steps) / steps;
    }
    return v;
}

void Scrollbar::Set(float v, bool notify) {
    float c = Snap(v);
    if (c == value_) return;
    value_ = c;
    UpdateVisuals();
    if (notify) onValueChanged.Raise(value_);
}

void Scrollbar::SetSize(float s) {
    float c = Mathf::Clamp01(std::isnan(s) ? 0.f : s);
    if (c == size_) return;
    size_ = c;
    UpdateVisuals();
}

void Scrollbar::SetNumberOfSteps(int n) {
    if (n == numberOfSteps_) return;
    numberOfSteps_ = n;
    Set(value_, true);
    UpdateVisuals();
}

void Scrollbar::UpdateVisuals() {
    RectTransform* h = handleRect.get();
    if (!h) return;
    int a = axis();
    // The handle can travel only the part of the track it does not cover. Value 0.25 with size 0.2
    // gives movement 0.2, so anchors 0.2 to 0.4, or 0.6 to 0.8 when reversed.
    float movement = Mathf::Clamp01(value_) * (1.f - size_);
    Vector2 amin(0.f), amax(1.f);
    if (reversed()) {
        amin[a] = 1.f - movement - size_;
        amax[a] = 1.f - movement;
    } else {
        amin[a] = movement;
        amax[a] = movement + size_;
    }
    if (h->anchorMin() != amin || h->anchorMax() != amax) h->SetAnchors(amin, amax);
}

bool Scrollbar::PointerToTrack(const PointerEventData& e, Vector2& local, Rect& track) const {
    RectTransform* h = handleRect.get();
    RectTransform* area = h ? h->parentRect() : nullptr;
    if (!area) return false;
    Camera* cam = nullptr;
    if (Canvas* c = area->canvas()) cam = c->eventCamera();
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*area, e.position, cam, local)) return false;
    track = area->rect();
    return true;
}

void Scrollbar::OnPointerDown(PointerEventData& e) {
    if (!isActiveAndEnabled() || !IsInteractable() || e.button != PointerButton::Left) return;
    Selectable::OnPointerDown(e);
    // A press on the track beside the handle moves one handle length toward the press.
    RectTransform* h = handleRect.get();
    if (!h) return;
    Camera* cam = nullptr;
    if (Canvas* c = h->canvas()) cam = c->eventCamera();
    if (RectTransformUtility::RectangleContainsScreenPoint(*h, e.position, cam)) return;
    Vector2 local;
    Rect track;
    if (!PointerToTrack(e, local, track)) return;
    int a = axis();
    Vector3 handleCenter = h->parentRect()->transform().InverseTransformPoint(h->worldCenter());
    float towards = local[a] < handleCenter[a] ? -1.f : 1.f;
    if (reversed()) towards = -towards;
    // A handle of zero size still pages, by a tenth; without this the press would change nothing.
    float page = size_ > 0.f ? size_ : 0.1f;
    SetValue(value_ + towards * page);
}

void Scrollbar::OnBeginDrag(PointerEventData& e) {
    dragOffset_ = Vector2(0.f);
    RectTransform* h = handleRect.get();
    if (!h || !IsInteractable()) return;
    Camera* cam = nullptr;
    if (Canvas* c = h->canvas()) cam = c->eventCamera();
    Vector2 local;
    Rect track;
    if (RectTransformUtility::RectangleContainsScreenPoint(*h, e.pressPosition, cam)) {
        // PointerToTrack reads position, so a copy carries the press point: the offset must be
        // where the handle was grabbed, not where the pointer has got to since.
        PointerEventData at = e;
        at.position = e.pressPosition;
        if (PointerToTrack(at, local, track)) {
            Vector3 c = h->parentRect()->transform().InverseTransformPoint(h->worldCenter());
            dragOffset_ = local - Vector2(c);
        }
    }
}

void Scrollbar::OnDrag(PointerEventData& e) {
    if (!isActiveAndEnabled() || !IsInteractable() || e.button != PointerButton::Left) return;
    Vector2 local;
    Rect track;
    if (!PointerToTrack(e, local, track)) return;
    int a = axis();
    float length = track.size()[a];
    float handleLength = length * size_;
    float free = length - handleLength;
    if (free <= 0.f) return;
    float centre = local[a] - dragOffset_[a];
    // Undoes the mapping in UpdateVisuals. On a track from 0 to 100 with size 0.2, a centre at 50
    // gives (50 - 0 - 10) / 80 = 0.5; results outside 0 to 1 are clamped in Snap.
    float t = (centre - track.min()[a] - handleLength * 0.5f) / free;
    SetValue(reversed() ? 1.f - t : t);
}

void Scrollbar::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }

}  // namespace engine
