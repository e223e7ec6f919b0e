#pragma once
// Base of everything a canvas draws: a colour, whether it takes pointer hits, and the tint a
// control's transition puts on it.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Camera;
class Canvas;
class RectTransform;

class Graphic : public Component {
public:
    /// The graphic's own colour (alpha included).
    Color color = Color::white();
    /// Takes pointer hits; off lets them through to what lies below.
    bool raycastTarget = true;

    void Awake() override;

    RectTransform& rectTransform() const;
    /// The nearest canvas above (none when the graphic is not under a canvas).
    Canvas* canvas() const;

    /// The tint a control's state puts on this graphic (multiplied with `color`).
    const Color& tint() const { return tint_; }
    void SetTint(const Color& c) { tint_ = c; }
    /// Extra alpha a toggle uses to show and hide its check mark.
    float crossFadeAlpha() const { return crossFadeAlpha_; }
    void SetCrossFadeAlpha(float a) { crossFadeAlpha_ = a; }
    /// `color` × tint × cross-fade alpha (canvas groups not included).
    Color drawColor() const;

    /// True when the screen point lies on this graphic (its rectangle), seen through `cam`.
    virtual bool Raycast(const Vector2& screenPoint, const Camera* cam) const;

private:
    Color tint_ = Color::white();
    float crossFadeAlpha_ = 1.f;
};

}  // namespace engine
