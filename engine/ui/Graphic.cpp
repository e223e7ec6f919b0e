/*
 * Gives a UI element its rectangle, canvas, final draw colour and hit test, adding the
 * RectTransform on demand.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

void Graphic::Awake() { gameObject().GetOrAddComponent<RectTransform>(); }

RectTransform& Graphic::rectTransform() const { return *gameObject().GetOrAddComponent<RectTransform>(); }

Canvas* Graphic::canvas() const { return gameObject().GetComponentInParent<Canvas>(); }

Color Graphic::drawColor() const {
    // Only alpha takes the fade: 0.8 * 0.5 * 0.5 draws at 0.2.
    Color c{color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a * crossFadeAlpha_};
    return c;
}

// Tests the whole rectangle and ignores colour, so a fully transparent graphic still counts as
// hit.
bool Graphic::Raycast(const Vector2& screenPoint, const Camera* cam) const {
    return RectTransformUtility::RectangleContainsScreenPoint(rectTransform(), screenPoint, cam);
}

}  // namespace engine
