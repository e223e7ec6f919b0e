/*
 * Turns pointer samples and navigation input into calls on handler components. ProcessPointer is
 * the pointer path: it raycasts, updates hover, then handles press or release, then drag, all on
 * one state record kept per pointer id and button. ProcessNavigation turns a direction vector into
 * repeated moves and passes on submit and cancel, which go to the selected object. Handlers may
 * destroy objects or change the state while they run, so targets are held as Refs and several are
 * read again after a call.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/camera/Camera.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UIInputModule.h"
#include "engine/ui/UISystem.h"

namespace engine {

EventSystem* EventSystem::current() {
    auto* s = UISystem::Find();
    return s ? s->eventSystem() : nullptr;
}

void EventSystem::OnEnable() {
    UISystem::Get().Register(this);
    gameObject().world().GetSystem<UIInputModule>();
}

void EventSystem::OnDisable() {
    if (auto* s = UISystem::Find()) s->Unregister(this);
    // Hover is tracked on the left-button state alone, so the states of the other buttons have
    // nothing to leave.
    for (auto& [key, e] : pointers_) {
        // Leave everything hovered so nothing stays highlighted.
        if (key.second == static_cast<int>(PointerButton::Left)) HandleEnterExit(e, nullptr);
    }
    pointers_.clear();
}

void EventSystem::Start() {
    if (GameObject* first = firstSelectedGameObject.get()) SetSelectedGameObject(first);
}

// Drops a selection whose object went inactive, without sending OnDeselect; selected_ can
// therefore change even though the method is const.
GameObject* EventSystem::currentSelectedGameObject() const {
    GameObject* g = selected_.get();
    if (g && !g->activeInHierarchy()) {
        // A hidden selection is no selection: menus then pick their first item again.
        selected_.reset();
        return nullptr;
    }
    return g;
}

void EventSystem::SetSelectedGameObject(GameObject* go) {
    // OnSelect and OnDeselect handlers run inside this method. A selection they ask for is
    // refused, which keeps the two calls paired and prevents recursion.
    if (selecting_) {
        Debug::LogError("Attempting to select " + (go ? go->name() : std::string("nothing")) +
                        " while already selecting an object.");
        return;
    }
    GameObject* old = selected_.get();
    if (go == old) return;
    selecting_ = true;
    BaseEventData e(this);
    if (old) ExecuteEvents::Execute<IDeselectHandler>(old, e, &IDeselectHandler::OnDeselect);
    // Changed between the two calls, so an OnDeselect handler still finds the old object selected
    // and an OnSelect handler finds the new one.
    selected_ = Ref<GameObject>(go);
    // ProcessNavigation compares this frame number to hold back a move in the same frame.
    if (go && !old) selectedFromNothingFrame_ = Time::frameCount;
    if (go) {
        e.selectedObject = selected_;
        ExecuteEvents::Execute<ISelectHandler>(go, e, &ISelectHandler::OnSelect);
    }
    selecting_ = false;
}

// Finds the record for this pointer and button, or makes one. A caller that needs to know whether
// the pointer is new must ask pointer() first.
PointerEventData& EventSystem::State(int pointerId, PointerButton button) {
    auto key = std::make_pair(pointerId, static_cast<int>(button));
    auto it = pointers_.find(key);
    if (it == pointers_.end()) {
        it = pointers_.emplace(key, PointerEventData(this)).first;
        it->second.pointerId = pointerId;
        it->second.button = button;
    }
    return it->second;
}

const PointerEventData* EventSystem::pointer(int pointerId, PointerButton button) const {
    auto it = pointers_.find(std::make_pair(pointerId, static_cast<int>(button)));
    return it == pointers_.end() ? nullptr : &it->second;
}

std::vector<RaycastResult> EventSystem::RaycastAll(const Vector2& screenPoint) const {
    std::vector<RaycastResult> hits = UISystem::Get().RaycastAll(screenPoint);
    if (physicsRaycasts) {
        if (auto hit = PhysicsRaycast(screenPoint)) {
            // Behind every overlay hit; among world-space canvases by distance.
            auto at = std::find_if(hits.begin(), hits.end(),
                                   [&](const RaycastResult& r) { return r.worldSpace && r.distance > hit->distance; });
            // With an overlay hit, canvas hits at 3 and 8 and a collider at 5, the collider lands
            // just before the 8. If no canvas is farther, it goes last, and at equal distance the
            // canvas stays in front.
            hits.insert(at, *hit);
        }
    }
    return hits;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    const PointerEventData* e = pointer(pointerId);
    if (!e) return false;
    const RaycastResult& r = e->pointerCurrentRaycast;
    // A 3D collider under the pointer does not count, so this tells UI from scene.
    return r.isValid() && !r.isPhysics && r.gameObject->activeInHierarchy();
}

namespace {
// Returns the nearest object that is an ancestor of both, where an object counts as its own
// ancestor. Null when either is missing or the trees differ.
GameObject* CommonRoot(GameObject* a, GameObject* b) {
    if (!a || !b) return nullptr;
    for (Transform* t = &a->transform(); t; t = t->parent())
        for (Transform* u = &b->transform(); u; u = u->parent())
            if (t == u) return &t->gameObject();
    return nullptr;
}
}  // namespace

// Moves hover to newEnter, sending exits and enters only for the part of the hierarchy that
// changed. Going from A to its sibling B under one panel sends an exit to A and an enter to B, and
// the panel hears nothing. A null newEnter leaves everything.
void EventSystem::HandleEnterExit(PointerEventData& e, GameObject* newEnter) {
    GameObject* old = e.pointerEnter.get();
    if (!newEnter) {
        // Works on a copy with the state already cleared, so exit handlers see a pointer that is
        // over nothing and can't disturb the loop.
        auto hovered = e.hovered;
        e.hovered.clear();
        e.pointerEnter.reset();
        // Innermost first.
        for (auto it = hovered.rbegin(); it != hovered.rend(); ++it)
            if (GameObject* g = it->get()) ExecuteEvents::Execute<IPointerExitHandler>(g, e, &IPointerExitHandler::OnPointerExit);
        return;
    }
    if (old == newEnter) return;
    GameObject* common = CommonRoot(old, newEnter);
    if (old) {
        for (Transform* t = &old->transform(); t && &t->gameObject() != common; t = t->parent()) {
            GameObject* g = &t->gameObject();
            // Removed before its exit handler runs; references to destroyed objects are swept out
            // along the way.
            std::erase_if(e.hovered, [&](const Ref<GameObject>& h) { return h.get() == g || !h; });
            ExecuteEvents::Execute<IPointerExitHandler>(g, e, &IPointerExitHandler::OnPointerExit);
        }
    } else {
        // The old object is gone: whatever is left hovered outside the new chain is left.
        std::vector<Ref<GameObject>> keep, leave;
        for (auto& h : e.hovered) {
            GameObject* g = h.get();
            if (!g) continue;
            // An object stays hovered if it is the new one or an ancestor of it.
            bool inNew = newEnter->transform().IsChildOf(g->transform()) || g == newEnter;
            (inNew ? keep : leave).push_back(h);
        }
        e.hovered = keep;
        for (auto& h : leave)
            if (GameObject* g = h.get()) ExecuteEvents::Execute<IPointerExitHandler>(g, e, &IPointerExitHandler::OnPointerExit);
        common = nullptr;
        // Picks the innermost object kept. The enter chain below stops there, so objects that were
        // hovered all along get no second enter.
        for (auto& h : keep)
            if (GameObject* g = h.get(); g && (!common || g->transform().IsChildOf(common->transform()))) common = g;
    }
    e.pointerEnter = Ref<GameObject>(newEnter);
    std::vector<GameObject*> chain;
    for (Transform* t = &newEnter->transform(); t && &t->gameObject() != common; t = t->parent())
        chain.push_back(&t->gameObject());
    // Outermost first, so `hovered` runs from the outside in.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        GameObject* g = *it;
        if (std::none_of(e.hovered.begin(), e.hovered.end(), [&](const Ref<GameObject>& h) { return h.get() == g; }))
            e.hovered.emplace_back(g);
        ExecuteEvents::Execute<IPointerEnterHandler>(g, e, &IPointerEnterHandler::OnPointerEnter);
    }
}

// Records where and on what the press began, then chooses the press target and the drag target
// separately. Release and Drag rely on these fields until the button comes up.
void EventSystem::Press(PointerEventData& e, GameObject* over) {
    e.pressed = true;
    e.eligibleForClick = true;
    e.delta = Vector2(0.f);
    e.dragging = false;
    e.pressPosition = e.position;
    e.pointerPressRaycast = e.pointerCurrentRaycast;
    e.pressCamera = e.enterCamera;

    // Pressing outside the selected object clears the selection.
    GameObject* selectHandler = ExecuteEvents::GetEventHandler<ISelectHandler>(over);
    // Runs before the down handlers, so a control that selects itself on the press keeps that
    // selection. Pressing a child of the selected object finds the same handler and changes
    // nothing.
    if (selectHandler != currentSelectedGameObject()) SetSelectedGameObject(nullptr);

    GameObject* newPressed =
        ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(over, e, &IPointerDownHandler::OnPointerDown);
    // Without a down handler the nearest click handler takes the press; otherwise an object that
    // handles just clicks could never match in Release.
    if (!newPressed) newPressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);

    double now = Time::unscaledTime;
    if (newPressed && newPressed == e.pointerPress.get() && now - e.clickTime < 0.3) ++e.clickCount;
    else e.clickCount = 1;
    e.clickTime = now;

    e.pointerPress = Ref<GameObject>(newPressed);
    e.rawPointerPress = Ref<GameObject>(over);
    e.pointerDrag = Ref<GameObject>(ExecuteEvents::GetEventHandler<IDragHandler>(over));
    // Restored before the potential-drag call, because that handler may clear it for this press.
    e.useDragThreshold = true;
    if (GameObject* d = e.pointerDrag.get())
        ExecuteEvents::Execute<IInitializePotentialDragHandler>(d, e,
                                                                &IInitializePotentialDragHandler::OnInitializePotentialDrag);
}

// Sends pointer up, then a click, then drop and end drag, and clears the press last so those
// handlers can still read it.
void EventSystem::Release(PointerEventData& e, GameObject* over) {
    GameObject* pressed = e.pointerPress.get();
    if (pressed) ExecuteEvents::Execute<IPointerUpHandler>(pressed, e, &IPointerUpHandler::OnPointerUp);
    // A click needs the nearest click handler under the release to be the object that took the
    // press, so sliding off a button before letting go cancels it.
    GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
    // Read again because the up handler may have destroyed the object.
    pressed = e.pointerPress.get();
    if (pressed && pressed == clickHandler && e.eligibleForClick) {
        ExecuteEvents::Execute<IPointerClickHandler>(pressed, e, &IPointerClickHandler::OnPointerClick);
    }
    GameObject* dragged = e.pointerDrag.get();
    if (dragged && e.dragging) {
        ExecuteEvents::ExecuteHierarchy<IDropHandler>(over, e, &IDropHandler::OnDrop);
        // The drop goes first, to what lies under the pointer; the dragged object is then looked
        // up again in case that handler destroyed it.
        if ((dragged = e.pointerDrag.get()))
            ExecuteEvents::Execute<IEndDragHandler>(dragged, e, &IEndDragHandler::OnEndDrag);
    }
    e.pressed = false;
    e.eligibleForClick = false;
    e.pointerPress.reset();
    e.rawPointerPress.reset();
    e.pointerDrag.reset();
    e.dragging = false;
}

// Starts a drag once the pointer has moved far enough, then sends OnDrag for each sample that
// moved. Does nothing without a press or a drag target.
void EventSystem::Drag(PointerEventData& e) {
    GameObject* dragged = e.pointerDrag.get();
    if (!e.pressed || !dragged) return;
    if (!e.dragging) {
        Vector2 d = e.position - e.pressPosition;
        // Compares squared lengths to avoid a square root. With a threshold of 10, a move of (6,
        // 8) gives 100, which is not below 100, so the drag begins.
        if (e.useDragThreshold && glm::dot(d, d) < pixelDragThreshold * pixelDragThreshold) return;
        // Even without a threshold, some movement is needed before a drag begins.
        if (!e.useDragThreshold && !e.IsPointerMoving()) return;
        ExecuteEvents::Execute<IBeginDragHandler>(dragged, e, &IBeginDragHandler::OnBeginDrag);
        e.dragging = true;
    }
    if (!e.IsPointerMoving()) return;
    if (e.pointerPress.get() != e.pointerDrag.get()) {
        // The drag went to another object (a scroll view behind a button): no click then.
        if (GameObject* p = e.pointerPress.get())
            ExecuteEvents::Execute<IPointerUpHandler>(p, e, &IPointerUpHandler::OnPointerUp);
        e.eligibleForClick = false;
        e.pointerPress.reset();
        e.rawPointerPress.reset();
    }
    if ((dragged = e.pointerDrag.get())) ExecuteEvents::Execute<IDragHandler>(dragged, e, &IDragHandler::OnDrag);
}

// Takes one sample of a pointer's position and button state. Press and release are found by
// comparing with the state stored from the previous sample, so a button held down triggers
// neither.
void EventSystem::ProcessPointer(const Vector2& position, bool pressed, int pointerId, PointerButton button) {
    // Must come before State, which creates the record. A new pointer has no earlier position, so
    // its delta is zero instead of a jump from the origin.
    bool fresh = !pointer(pointerId, button);
    PointerEventData& e = State(pointerId, button);
    // The record lives on between samples, so marks from the last one are cleared here.
    e.used = false;
    e.delta = fresh ? Vector2(0.f) : position - e.position;
    e.position = position;
    e.scrollDelta = Vector2(0.f);

    auto hits = RaycastAll(position);
    e.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
    GameObject* over = e.pointerCurrentRaycast.gameObject.get();
    e.enterCamera = nullptr;
    // Collider hits were cast through the main camera; a UI hit uses the camera of its canvas,
    // which is null for an overlay.
    if (over && e.pointerCurrentRaycast.isPhysics) e.enterCamera = UICamera::Main();
    else if (over) {
        if (auto* c = over->GetComponentInParent<Canvas>()) e.enterCamera = c->eventCamera();
    }

    bool isTouch = pointerId >= 0;
    // Done for one button so that each enter and exit is sent once rather than once per button.
    if (button == PointerButton::Left) HandleEnterExit(e, over);
    if (pressed && !e.pressed) Press(e, over);
    else if (!pressed && e.pressed) Release(e, over);
    // After a release this returns at once, since pressed and pointerDrag are already cleared.
    Drag(e);
    // A lifted finger is over nothing, unlike a mouse, which goes on hovering. Ids from 0 up are
    // touches.
    if (isTouch && !pressed && button == PointerButton::Left) HandleEnterExit(e, nullptr);
}

void EventSystem::ProcessScroll(const Vector2& position, const Vector2& delta, int pointerId) {
    PointerEventData& e = State(pointerId, PointerButton::Left);
    e.position = position;
    e.scrollDelta = delta;
    if (delta.x == 0.f && delta.y == 0.f) return;
    auto hits = RaycastAll(position);
    GameObject* over = hits.empty() ? nullptr : hits.front().gameObject.get();
    ExecuteEvents::ExecuteHierarchy<IScrollHandler>(over, e, &IScrollHandler::OnScroll);
    // Cleared again so that later events of this pointer do not carry the wheel movement.
    e.scrollDelta = Vector2(0.f);
}

// Ends a pointer that will send no more samples: a held button is released, hover is left, and the
// records are erased.
void EventSystem::ReleasePointer(int pointerId) {
    for (int b = 0; b < 3; ++b) {
        auto it = pointers_.find(std::make_pair(pointerId, b));
        if (it == pointers_.end()) continue;
        PointerEventData& e = it->second;
        // The release counts as over the last hovered object, so a held left press there can still
        // click. Other buttons never have pointerEnter set, so theirs ends over nothing.
        if (e.pressed) Release(e, e.pointerEnter.get());
        if (b == 0) HandleEnterExit(e, nullptr);
        pointers_.erase(it);
    }
}

bool EventSystem::SendMove(MoveDirection dir, const Vector2& vector) {
    GameObject* sel = currentSelectedGameObject();
    if (!sel || dir == MoveDirection::None) return false;
    AxisEventData e(this);
    e.moveDir = dir;
    e.moveVector = vector;
    e.selectedObject = Ref<GameObject>(sel);
    ExecuteEvents::Execute<IMoveHandler>(sel, e, &IMoveHandler::OnMove);
    // The move handler names the next object by changing selectedObject in the event; the
    // selection itself moves here, after the handler has returned.
    GameObject* next = e.selectedObject.get();
    if (next && next != sel) SetSelectedGameObject(next);
    return e.used;
}

bool EventSystem::SendSubmit() {
    GameObject* sel = currentSelectedGameObject();
    if (!sel) return false;
    BaseEventData e(this);
    e.selectedObject = Ref<GameObject>(sel);
    ExecuteEvents::Execute<ISubmitHandler>(sel, e, &ISubmitHandler::OnSubmit);
    return e.used;
}

bool EventSystem::SendCancel() {
    GameObject* sel = currentSelectedGameObject();
    if (!sel) return false;
    BaseEventData e(this);
    e.selectedObject = Ref<GameObject>(sel);
    ExecuteEvents::Execute<ICancelHandler>(sel, e, &ICancelHandler::OnCancel);
    return e.used;
}

void EventSystem::ProcessNavigation(const Vector2& move, bool submit, bool cancel, bool repressed) {
    if (!sendNavigationEvents) {
        // Forgetting the direction makes the first push after navigation is switched back on count
        // as a new step.
        lastMoveDir_ = MoveDirection::None;
        return;
    }
    MoveDirection dir = MoveDirection::None;
    if (glm::length(move) >= moveDeadzone) {
        // An exact diagonal goes to the vertical: (0.7, 0.7) is Up.
        if (std::fabs(move.x) > std::fabs(move.y)) dir = move.x > 0.f ? MoveDirection::Right : MoveDirection::Left;
        else dir = move.y > 0.f ? MoveDirection::Up : MoveDirection::Down;
    }
    double now = Time::unscaledTime;
    if (dir == MoveDirection::None) {
        lastMoveDir_ = MoveDirection::None;
    } else if (dir != lastMoveDir_ || repressed || now + 1e-9 >= nextMoveTime_) {
        bool first = dir != lastMoveDir_ || repressed;
        lastMoveDir_ = dir;
        // With a delay of 0.5 and a rate of 0.1, a direction held from time 0 moves at 0, 0.5, 0.6
        // and so on. The small tolerance in the test above absorbs rounding in the clock.
        nextMoveTime_ = now + (first ? moveRepeatDelay : moveRepeatRate);
        // The press that gave an empty selection its first item (a menu's first-item rule heard
        // it first) only selects; it does not also move on past that item.
        if (selectedFromNothingFrame_ != Time::frameCount) SendMove(dir, move);
    }
    if (submit) SendSubmit();
    if (cancel) SendCancel();
}

namespace {
// Gives the screen point at the centre of the target's rect. There is none without a
// RectTransform, or on a world-space canvas with no camera; a null camera is normal for an
// overlay.
std::optional<Vector2> ScreenCenterOf(GameObject& target) {
    auto* rt = target.GetComponent<RectTransform>();
    if (!rt) return std::nullopt;
    Camera* cam = nullptr;
    if (auto* c = target.GetComponentInParent<Canvas>()) cam = c->eventCamera();
    if (auto* c = target.GetComponentInParent<Canvas>(); c && c->rootCanvas()->renderMode == RenderMode::WorldSpace && !cam)
        return std::nullopt;
    return RectTransformUtility::WorldToScreenPoint(cam, rt->worldCenter());
}
}  // namespace

bool EventSystem::Click(GameObject& target) {
    auto pos = ScreenCenterOf(target);
    if (!pos) return false;
    // What is on top is checked before clicking, because the click's handlers may move, hide or
    // destroy objects. The click is sent even if something else covers the target, and the result
    // tells the caller which happened.
    auto hits = RaycastAll(*pos);
    bool onTarget = false;
    if (!hits.empty()) {
        if (GameObject* top = hits.front().gameObject.get())
            onTarget = top == &target || top->transform().IsChildOf(target.transform());
    }
    ClickAt(*pos);
    return onTarget;
}

void EventSystem::ClickAt(const Vector2& screenPoint) {
    // Two samples at the same point: the first records the press, the second sees the button up
    // and releases it, with no movement between them to start a drag.
    ProcessPointer(screenPoint, true);
    ProcessPointer(screenPoint, false);
}

// Casts from the main camera through the screen point and packs the nearest collider as a UI hit.
// Without an active camera, a ray or a collider there is no result.
std::optional<RaycastResult> EventSystem::PhysicsRaycast(const Vector2& screenPoint) const {
    Camera* cam = UICamera::Main();
    if (!cam || !cam->isActiveAndEnabled()) return std::nullopt;
    auto ray = UICamera::ScreenPointToRay(*cam, screenPoint);
    if (!ray) return std::nullopt;
    RaycastHit hit;
    if (!Physics::Raycast(*ray, hit, physicsMaxDistance, physicsLayerMask) || !hit.collider) return std::nullopt;
    RaycastResult r;
    r.gameObject = Ref<GameObject>(&hit.collider->gameObject());
    r.distance = hit.distance;
    r.worldPosition = hit.point;
    r.screenPosition = screenPoint;
    // Marks the hit as a collider, which selects the main camera in ProcessPointer and keeps it
    // out of IsPointerOverGameObject.
    r.isPhysics = true;
    return r;
}

}  // namespace engine
