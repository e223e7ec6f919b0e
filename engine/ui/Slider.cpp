/*
 * Holds a value within a range and maps it to anchors, and maps the pointer's place along the
 * track back to a value. Every change of value_ goes through Set, which clamps, redraws and then
 * notifies if asked. Set returns early when the value stays the same, so code that changes the
 * range or enables the slider calls UpdateVisuals itself afterwards.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventData.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

int Slider::axis() const {
    return direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft ? 0 : 1;
}
bool Slider::reversed() const {
    return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    Set(value_, false);
    UpdateVisuals();
}

void Slider::SetMinValue(float v) {
    if (minValue_ == v) return;
    minValue_ = v;
    // A new minimum can move the value, which listeners hear, or leave it while its fraction
    // changes: value 5 goes from 0.5 to 0 when the range 0 to 10 becomes 5 to 10.
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
    if (maxValue_ == v) return;
    maxValue_ = v;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool on) {
    if (wholeNumbers_ == on) return;
    wholeNumbers_ = on;
    Set(value_, true);
    UpdateVisuals();
}

float Slider::ClampValue(float v) const {
    if (std::isnan(v)) v = minValue_;
    // The minimum may be the larger end: with 10 and 0, a value of 3 is kept and normalizedValue
    // gives 0.7.
    float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
    float c = Mathf::Clamp(v, lo, hi);
    if (wholeNumbers_) c = std::round(c);
    return c;
}

float Slider::normalizedValue() const {
    if (Mathf::Approximately(minValue_, maxValue_)) return 0.f;
    return Mathf::InverseLerp(minValue_, maxValue_, value_);
}

void Slider::SetNormalizedValue(float t) { SetValue(Mathf::Lerp(minValue_, maxValue_, t)); }

void Slider::Set(float v, bool notify) {
    float c = ClampValue(v);
    if (value_ == c) return;
    value_ = c;
    UpdateVisuals();
    if (notify) onValueChanged.Raise(value_);
}

void Slider::UpdateVisuals() {
    float t = normalizedValue();
    int a = axis();
    if (RectTransform* fill = fillRect.get()) {
        Vector2 amin(0.f), amax(1.f);
        auto* img = fill->gameObject().GetComponent<Image>();
        if (img && img->type == ImageType::Filled) {
            // A filled image does its own cutting, so its rectangle keeps the full anchors;
            // otherwise the rectangle itself is shortened. At 0.25 it spans 0 to 0.25, or 0.75 to
            // 1 when reversed.
            img->SetFillAmount(t);
        } else if (reversed()) {
            amin[a] = 1.f - t;
        } else {
            amax[a] = t;
        }
        if (fill->anchorMin() != amin || fill->anchorMax() != amax) fill->SetAnchors(amin, amax);
    }
    if (RectTransform* handle = handleRect.get()) {
        Vector2 amin(0.f), amax(1.f);
        // Equal anchors pin the handle to a point on this axis while it stretches across the
        // other.
        amin[a] = amax[a] = reversed() ? 1.f - t : t;
        if (handle->anchorMin() != amin || handle->anchorMax() != amax) handle->SetAnchors(amin, amax);
    }
}

void Slider::UpdateDrag(const PointerEventData& e) {
    // Along the area the handle moves in, else the fill's.
    RectTransform* area = nullptr;
    if (RectTransform* h = handleRect.get()) area = h->parentRect();
    if (!area)
        if (RectTransform* f = fillRect.get()) area = f->parentRect();
    if (!area) return;
    Rect r = area->rect();
    int a = axis();
    if (r.size()[a] <= 0.f) return;
    Camera* cam = nullptr;
    if (Canvas* c = area->canvas()) cam = c->eventCamera();
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*area, e.position, cam, local)) return;
    // In an area from -100 to 100, a pointer at 50 gives 0.75; reversed, that becomes the fraction
    // 0.25, which UpdateVisuals draws back at 0.75, under the pointer.
    float t = Mathf::Clamp01((local[a] - r.min()[a]) / r.size()[a]);
    SetNormalizedValue(reversed() ? 1.f - t : t);
}

void Slider::OnPointerDown(PointerEventData& e) {
    if (!isActiveAndEnabled() || !IsInteractable() || e.button != PointerButton::Left) return;
    Selectable::OnPointerDown(e);
    UpdateDrag(e);
}

void Slider::OnDrag(PointerEventData& e) {
    if (!isActiveAndEnabled() || !IsInteractable() || e.button != PointerButton::Left) return;
    UpdateDrag(e);
}

void Slider::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }

}  // namespace engine
