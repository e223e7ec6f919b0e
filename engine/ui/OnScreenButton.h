#pragma once
// An on-screen button that drives a button control of the input system's on-screen device
// ("<Gamepad>/leftTrigger") while a finger or the mouse holds it, so input actions bound to that
// path see it pressed (their device class is Touchscreen). Several can be held at once, one
// finger each.

#include <string>

#include "engine/core/Component.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

class OnScreenButton final : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    /// The on-screen control it drives; empty drives none.
    std::string controlPath;

    /// True while a finger or the mouse holds it.
    bool isHeld() const { return pointerId_ != kNoPointer; }

    void Awake() override;
    void OnDisable() override;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;

private:
    static constexpr int kNoPointer = -1000;
    void Write(bool pressed);

    int pointerId_ = kNoPointer;
    bool written_ = false;
};

}  // namespace engine
