#pragma once
// The HUD as the route driver and the passengers reach it: the grab button, the start-shift
// panel and the travel-pass card. The HUD registers itself here when it wakes; a scene without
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
    /// The travel-pass card shown while a pass is handed over; none when the HUD has none.
    virtual engine::Transform* TravelPass() const = 0;
};

}  // namespace Player
