#pragma once
// A screen area that reports how far a finger (or the mouse) dragged across it: the movement
// of the current frame, in screen pixels, for looking around on touch screens.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

class OnScreenDragZone final : public Component,
                               public IPointerDownHandler,
                               public IInitializePotentialDragHandler,
                               public IDragHandler,
                               public IPointerUpHandler {
public:
    /// Raised with each drag movement in pixels.
    Event<Vector2> onDrag;

    void Awake() override;
    void OnDisable() override;

    /// The drag movement of this frame (zero in a frame without drag events).
    Vector2 delta() const;
    /// True while a finger or the mouse holds the zone.
    bool isDragging() const { return pointerId_ != kNoPointer; }

    void OnPointerDown(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;

private:
    static constexpr int kNoPointer = -1000;
    Vector2 delta_{0.f};
    long deltaFrame_ = -1;
    int pointerId_ = kNoPointer;
};

}  // namespace engine
