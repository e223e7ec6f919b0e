#pragma once
// What the event system hands to handlers: the common part, a navigation step, and the
// state of one pointer (mouse or finger), plus one hit of a pointer raycast.

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/UITypes.h"

namespace engine {

class EventSystem;
class Graphic;
class Camera;

/// One thing under a pointer.
struct RaycastResult {
    /// The object hit (a graphic's object, or a collider's object for a 3D hit).
    Ref<GameObject> gameObject;
    /// The graphic hit; empty for a 3D hit.
    Ref<Graphic> graphic;
    /// Distance from the camera (0 for overlay canvases).
    float distance = 0.f;
    /// Sorting order of the canvas that holds it.
    int sortingOrder = 0;
    /// Draw position within everything drawn this frame; higher is on top.
    int depth = 0;
    /// The hit point in world space.
    Vector3 worldPosition{0.f};
    /// The screen point that was tested.
    Vector2 screenPosition{0.f};
    /// True for a hit on a 3D collider.
    bool isPhysics = false;
    /// True for a hit on a world-space canvas.
    bool worldSpace = false;

    bool isValid() const { return static_cast<bool>(gameObject); }
};

/// Common part of every UI event.
struct BaseEventData {
    explicit BaseEventData(EventSystem* es = nullptr) : eventSystem(es) {}
    virtual ~BaseEventData() = default;
    /// The event system that sent it.
    EventSystem* eventSystem;
    /// Set by a handler that consumed the event.
    bool used = false;
    void Use() { used = true; }
    /// The currently selected object (may be changed by a navigation handler).
    Ref<GameObject> selectedObject;
};

/// A navigation step from the keyboard or a gamepad.
struct AxisEventData : BaseEventData {
    using BaseEventData::BaseEventData;
    /// The raw movement that produced the step.
    Vector2 moveVector{0.f};
    /// The step.
    MoveDirection moveDir = MoveDirection::None;
};

/// One pointer's state, kept by the event system between frames.
struct PointerEventData : BaseEventData {
    using BaseEventData::BaseEventData;
    /// kMousePointerId for the mouse, the finger id for a touch.
    int pointerId = kMousePointerId;
    PointerButton button = PointerButton::Left;
    /// Screen position in pixels (origin bottom-left).
    Vector2 position{0.f};
    /// Movement since the last event of this pointer.
    Vector2 delta{0.f};
    /// Where the press began.
    Vector2 pressPosition{0.f};
    /// Wheel movement of a scroll event.
    Vector2 scrollDelta{0.f};
    /// The object the pointer is over (the top-most hit).
    Ref<GameObject> pointerEnter;
    /// The object that took the press (a down or click handler), if any.
    Ref<GameObject> pointerPress;
    /// The top-most object under the press, handler or not.
    Ref<GameObject> rawPointerPress;
    /// The object being dragged (a drag handler), if any.
    Ref<GameObject> pointerDrag;
    /// Current hit and the hit at the press.
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    /// Every object the pointer is inside (the hit and its ancestors).
    std::vector<Ref<GameObject>> hovered;
    /// A release on the pressed object will count as a click.
    bool eligibleForClick = false;
    /// A drag has begun.
    bool dragging = false;
    /// A drag begins only past the event system's threshold (cleared by immediate drags).
    bool useDragThreshold = true;
    /// The button or finger is down.
    bool pressed = false;
    /// Clicks in a row (within 0.3 s).
    int clickCount = 0;
    /// Real time of the last click.
    double clickTime = -1.0;

    /// The camera the press was computed with (world-space canvases and 3D hits).
    Camera* pressEventCamera() const { return pressCamera; }
    /// The camera the current hit was computed with.
    Camera* enterEventCamera() const { return enterCamera; }
    bool IsPointerMoving() const { return delta.x != 0.f || delta.y != 0.f; }

    Camera* pressCamera = nullptr;
    Camera* enterCamera = nullptr;
};

}  // namespace engine
