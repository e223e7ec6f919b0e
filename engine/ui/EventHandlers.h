#pragma once
// Interfaces a component implements to receive UI events on its object. The event system
// calls every enabled component of the target object that implements the interface; pointer
// events go to the nearest object, from the hit upward, that has a handler.

namespace engine {

struct BaseEventData;
struct AxisEventData;
struct PointerEventData;

struct IEventSystemHandler {
    virtual ~IEventSystemHandler() = default;
};
/// The pointer came over the object or one of its children.
struct IPointerEnterHandler : virtual IEventSystemHandler {
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
/// The pointer left the object and its children.
struct IPointerExitHandler : virtual IEventSystemHandler {
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
/// A press began on the object.
struct IPointerDownHandler : virtual IEventSystemHandler {
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
/// The press that began on the object ended (wherever the pointer is).
struct IPointerUpHandler : virtual IEventSystemHandler {
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
/// Pressed and released on the same object.
struct IPointerClickHandler : virtual IEventSystemHandler {
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
/// A press that may become a drag began (a handler may clear `useDragThreshold`).
struct IInitializePotentialDragHandler : virtual IEventSystemHandler {
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
/// A drag began on the object (the pointer moved past the drag threshold while pressed).
struct IBeginDragHandler : virtual IEventSystemHandler {
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
/// The pointer moved during a drag.
struct IDragHandler : virtual IEventSystemHandler {
    virtual void OnDrag(PointerEventData& e) = 0;
};
/// The drag ended.
struct IEndDragHandler : virtual IEventSystemHandler {
    virtual void OnEndDrag(PointerEventData& e) = 0;
};
/// A drag ended over the object.
struct IDropHandler : virtual IEventSystemHandler {
    virtual void OnDrop(PointerEventData& e) = 0;
};
/// The wheel turned over the object.
struct IScrollHandler : virtual IEventSystemHandler {
    virtual void OnScroll(PointerEventData& e) = 0;
};
/// The object became the selected one.
struct ISelectHandler : virtual IEventSystemHandler {
    virtual void OnSelect(BaseEventData& e) = 0;
};
/// The object stopped being the selected one.
struct IDeselectHandler : virtual IEventSystemHandler {
    virtual void OnDeselect(BaseEventData& e) = 0;
};
/// A navigation step while the object is selected.
struct IMoveHandler : virtual IEventSystemHandler {
    virtual void OnMove(AxisEventData& e) = 0;
};
/// Submit (Enter, gamepad south) while the object is selected.
struct ISubmitHandler : virtual IEventSystemHandler {
    virtual void OnSubmit(BaseEventData& e) = 0;
};
/// Cancel (Escape, gamepad east) while the object is selected.
struct ICancelHandler : virtual IEventSystemHandler {
    virtual void OnCancel(BaseEventData& e) = 0;
};

}  // namespace engine
