#pragma once
// Routes input to the UI: the selected object and keyboard/gamepad navigation (move, submit,
// cancel), and pointers (mouse and fingers): enter, exit, down, up, click, drag and scroll on
// the top-most UI element under them, or, where no UI element is, on a 3D collider hit by a
// ray from the main camera.
//
// It is fed once a frame, by the input layer's hook or by a test: ProcessPointer for each
// pointer, ProcessScroll for the wheel, ProcessNavigation for the navigation controls.
// Screen points are pixels with the origin at the bottom-left.

#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/EventData.h"
#include "engine/ui/UITypes.h"

namespace engine {

class EventSystem final : public Component {
public:
    /// The event system in charge (the first enabled one), or none.
    static EventSystem* current();

    /// Navigation (move, submit, cancel) reaches the selected object; off, it is ignored.
    bool sendNavigationEvents = true;
    /// Pixels a pressed pointer must move before a drag begins.
    float pixelDragThreshold = 10.f;
    /// A held navigation direction repeats after this many real seconds ...
    float moveRepeatDelay = 0.5f;
    /// ... and then every this many.
    float moveRepeatRate = 0.1f;
    /// Stick deflections below this do not navigate.
    float moveDeadzone = 0.5f;
    /// Selected when the event system starts.
    Ref<GameObject> firstSelectedGameObject;
    /// Pointers also hit 3D colliders through the main camera where no UI element is.
    bool physicsRaycasts = true;
    /// Reach and layers of the 3D pointer ray.
    float physicsMaxDistance = 1000.f;
    int physicsLayerMask = ~0;

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    /// The selected object (none when it was destroyed or hidden).
    GameObject* currentSelectedGameObject() const;
    /// Selects `go` (null clears): the old one hears OnDeselect, the new one OnSelect.
    void SetSelectedGameObject(GameObject* go);
    /// True while a selection change is being delivered.
    bool alreadySelecting() const { return selecting_; }

    /// One frame of a pointer: where it is and whether its button (or finger) is down.
    void ProcessPointer(const Vector2& position, bool pressed, int pointerId = kMousePointerId,
                        PointerButton button = PointerButton::Left);
    /// The wheel turned by `delta` with the pointer at `position`.
    void ProcessScroll(const Vector2& position, const Vector2& delta, int pointerId = kMousePointerId);
    /// A finger lifted or a pointer vanished: ends its press and drag and leaves what it was over.
    void ReleasePointer(int pointerId);
    /// One frame of the navigation controls: a direction (stick, d-pad, arrows), and whether
    /// submit and cancel were pressed this frame. A held direction repeats; `repressed` says a
    /// direction key or button went down this frame, which always moves.
    void ProcessNavigation(const Vector2& move, bool submit, bool cancel, bool repressed = false);

    /// Sends one navigation step to the selected object; true when a handler used it.
    bool SendMove(MoveDirection dir, const Vector2& vector = Vector2(0.f));
    bool SendSubmit();
    bool SendCancel();

    /// True when the pointer is over a UI element that takes hits.
    bool IsPointerOverGameObject(int pointerId = kMousePointerId) const;
    /// Everything under a screen point, top-most first: UI elements, then a 3D collider.
    std::vector<RaycastResult> RaycastAll(const Vector2& screenPoint) const;
    /// The kept state of a pointer, when it has been seen.
    const PointerEventData* pointer(int pointerId = kMousePointerId,
                                    PointerButton button = PointerButton::Left) const;

    /// Presses and releases the mouse pointer over the centre of `target`'s rectangle (tests).
    /// True when `target` (or one of its children) was the top-most hit there.
    bool Click(GameObject& target);
    /// Presses and releases the mouse pointer at a screen point.
    void ClickAt(const Vector2& screenPoint);

private:
    PointerEventData& State(int pointerId, PointerButton button);
    void HandleEnterExit(PointerEventData& e, GameObject* newEnter);
    void Press(PointerEventData& e, GameObject* over);
    void Release(PointerEventData& e, GameObject* over);
    void Drag(PointerEventData& e);
    std::optional<RaycastResult> PhysicsRaycast(const Vector2& screenPoint) const;

    mutable Ref<GameObject> selected_;
    bool selecting_ = false;
    std::map<std::pair<int, int>, PointerEventData> pointers_;
    MoveDirection lastMoveDir_ = MoveDirection::None;
    double nextMoveTime_ = 0.0;
    /// The frame in which something was selected while nothing was.
    long selectedFromNothingFrame_ = -1;
};

}  // namespace engine
