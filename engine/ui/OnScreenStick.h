#pragma once
// The on-screen joystick: press inside it and drag; its value is the offset of the finger from
// the stick's centre divided by `movementRange`, held inside the unit circle. It reads zero when
// released, hidden or disabled. Only the finger that pressed it moves it. With a control path
// ("<Gamepad>/leftStick") it also drives that control of the input system's on-screen device,
// so input actions bound to the path see it (their device class is Touchscreen).

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

class RectTransform;

class OnScreenStick final : public Component,
                            public IPointerDownHandler,
                            public IInitializePotentialDragHandler,
                            public IDragHandler,
                            public IPointerUpHandler {
public:
    /// Distance in UI units from the centre that gives a full deflection.
    float movementRange = 50.f;
    /// Deflections below this (as a fraction) read as zero.
    float deadZone = 0.f;
    /// The knob, moved with the finger; optional.
    Ref<RectTransform> handle;
    /// The on-screen control it drives ("<Gamepad>/leftStick"); empty drives none.
    std::string controlPath;

    void Awake() override;
    void OnDisable() override;

    /// The deflection, each axis in [-1, 1], its length at most 1.
    Vector2 value() const { return value_; }
    float Horizontal() const { return value_.x; }
    float Vertical() const { return value_.y; }
    /// True while a finger or the mouse holds it.
    bool isHeld() const { return pointerId_ != kNoPointer; }
    /// Sets the deflection directly (scripted play); clamped like a drag.
    void SetValue(const Vector2& v);

    void OnPointerDown(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;

private:
    static constexpr int kNoPointer = -1000;
    void Follow(const PointerEventData& e);
    void Reset();
    void WriteControl();

    Vector2 value_{0.f};
    Vector2 written_{0.f};
    int pointerId_ = kNoPointer;
};

}  // namespace engine
