#pragma once
// An on-screen button that presses a control of the input system's on-screen device while a
// finger or the mouse holds it, so the input actions bound to that control ("<Gamepad>/buttonWest")
// act for a touch player exactly as for a pad.

#include <string>

#include "engine/core/Component.h"
#include "engine/ui/EventHandlers.h"

namespace Player {

class OnScreenActionButton : public engine::Component, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
public:
    /// The on-screen control it presses.
    std::string controlPath;

    /// Held down now.
    bool IsPressed() const { return pressed_; }
    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    /// Lets go when hidden.
    void OnDisable() override;

private:
    void Press(bool on);
    bool pressed_ = false;
};

}  // namespace Player
