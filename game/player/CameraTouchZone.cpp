/*
 * Pointer drags inside the image set a target movement, and each fixed step eases the smoothed one
 * toward it, while a press flag tells readers whether a drag is on.
 */
#include "game/player/CameraTouchZone.h"

#include "engine/core/Time.h"
#include "engine/ui/EventData.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransformUtility.h"

namespace Player {

void CameraTouchZone::OnPointerDown(engine::PointerEventData& e) {
    drag = true;
    OnDrag(e);
}

void CameraTouchZone::OnDrag(engine::PointerEventData& e) {
    const auto* area = imgCamControlArea.get();
    if (!area) return;
    if (engine::RectTransformUtility::RectangleContainsScreenPoint(area->rectTransform(), e.position, e.pressEventCamera()))
        lastpos = e.delta;
}

void CameraTouchZone::OnPointerUp(engine::PointerEventData&) { drag = false; }

void CameraTouchZone::FixedUpdate() {
    // Clamping the factor to 1 prevents overshoot at high speeds: speed 10 with a 0.02 s step
    // closes 20% of the gap.
    delta += (lastpos - delta) * engine::Mathf::Clamp01(speed * engine::Time::fixedDeltaTime);
}

void CameraTouchZone::ResetCam() {
    drag = false;
    delta = engine::Vector2(0.f);
}

}  // namespace Player
