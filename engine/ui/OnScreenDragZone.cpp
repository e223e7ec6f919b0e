/*
 * Sums the movement of one pointer per frame. A press claims the zone, drags from other pointers
 * are ignored, and the frame stamp makes an old sum read as zero without a per-frame reset.
 */
#include "engine/ui/OnScreenDragZone.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/EventData.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void OnScreenDragZone::Awake() { gameObject().GetOrAddComponent<RectTransform>(); }

void OnScreenDragZone::OnDisable() {
    pointerId_ = kNoPointer;
    delta_ = Vector2(0.f);
}

Vector2 OnScreenDragZone::delta() const { return deltaFrame_ == Time::frameCount ? delta_ : Vector2(0.f); }

void OnScreenDragZone::OnPointerDown(PointerEventData& e) {
    if (!isDragging()) pointerId_ = e.pointerId;
}

void OnScreenDragZone::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }

void OnScreenDragZone::OnDrag(PointerEventData& e) {
    if (e.pointerId != pointerId_) return;
    // The first drag event of a frame restarts the sum: events of 3 and 4 pixels give 7 from
    // `delta()`, while `onDrag` is raised for each one.
    if (deltaFrame_ != Time::frameCount) {
        deltaFrame_ = Time::frameCount;
        delta_ = Vector2(0.f);
    }
    delta_ += e.delta;
    onDrag.Raise(e.delta);
}

void OnScreenDragZone::OnPointerUp(PointerEventData& e) {
    if (e.pointerId == pointerId_) pointerId_ = kNoPointer;
}

}  // namespace engine
