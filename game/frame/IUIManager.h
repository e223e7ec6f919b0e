#pragma once
// The HUD as the route driver, the end of a shift and the passengers reach it: the grab button,
// the start-shift panel, the rating prompt and the change-shift panel's buttons it holds, the
// change-shift panel, the dialogue under a shift's end, and the travel-pass card. The HUD registers itself here when it wakes; a scene without
// one leaves it empty.

#include "engine/core/Object.h"

namespace engine {
class Transform;
}

namespace Player {

class IUIManager {
public:
    virtual ~IUIManager() = default;

    /// The HUD of the scene now running; empty without one.
    static inline engine::Ref<IUIManager> instance;

    /// Hides the grab button.
    virtual void HideGrabButton() = 0;
    /// Opens the start-shift panel.
    virtual void OpenStartShift() = 0;
    /// Opens the rating prompt.
    virtual void OpenRatePanel() = 0;
    /// Makes the change-shift panel's two buttons usable or not (held while the prompt is due).
    virtual void SetChangeShiftButtonsInteractable(bool on) = 0;
    /// Opens the change-shift panel (the day shift is won).
    virtual void OpenChangeShiftPanel() = 0;
    /// Cancels the dialogue when one shows its phrase (the shift ends under it).
    virtual void CancelRunningDialogue() = 0;
    /// The travel-pass card shown while a pass is handed over; none when the HUD has none.
    virtual engine::Transform* TravelPass() const = 0;
};

}  // namespace Player
