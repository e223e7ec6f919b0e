/*
 * Keeps a control's pointer and interactable state, shows it as a tint, and finds the neighbour a
 * directional move leads to. The pointer and selection handlers change a flag and then call
 * UpdateTransition, which derives one state from the flags, the canvas groups and the event system
 * and colours the target graphic. Moves go from OnMove to a search over the controls registered in
 * UISystem, so the search can find a control only between its OnEnable and OnDisable. The chosen
 * neighbour is handed back in the event and not selected here.
 */
#include "engine/ui/Selectable.h"

#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventData.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine {

void Selectable::Awake() {
    gameObject().GetOrAddComponent<RectTransform>();
    // A graphic assigned beforehand is kept; otherwise the one on this object, if there is one,
    // takes the tint.
    if (!targetGraphic) targetGraphic = Ref<Graphic>(gameObject().GetComponent<Graphic>());
}

void Selectable::OnEnable() {
    UISystem::Get().Register(this);
    UpdateTransition();
}

void Selectable::OnDisable() {
    if (auto* s = UISystem::Find()) s->Unregister(this);
    // Clearing the flags keeps a press or hover from before the disable from showing when the
    // control is enabled again.
    isPointerInside_ = isPointerDown_ = false;
    UpdateTransition();
}

void Selectable::SetInteractable(bool on) {
    if (interactable_ == on) return;
    interactable_ = on;
    if (!on && IsSelected()) {
        // A control that can no longer be used gives the selection up.
        if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(nullptr);
    }
    OnInteractableChanged();
    UpdateTransition();
}

bool Selectable::IsInteractable() const {
    return interactable_ && CanvasGroup::GroupsAllowInteraction(gameObject());
}

RectTransform& Selectable::rectTransform() const { return *gameObject().GetOrAddComponent<RectTransform>(); }

void Selectable::Select() {
    if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(&gameObject());
}

bool Selectable::IsSelected() const {
    EventSystem* es = EventSystem::current();
    return es && es->currentSelectedGameObject() == &gameObject();
}

SelectionState Selectable::currentSelectionState() const {
    // The order is the priority: a control both pressed and selected shows Pressed, and falls back
    // to Selected when the pointer is dragged off while held, since IsPressed needs the pointer
    // inside.
    if (!IsInteractable()) return SelectionState::Disabled;
    if (IsPressed()) return SelectionState::Pressed;
    if (IsSelected()) return SelectionState::Selected;
    if (isPointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::UpdateTransition() {
    if (transition != SelectionTransition::ColorTint) return;
    Graphic* g = targetGraphic.get();
    if (!g) return;
    Color c;
    switch (isActiveAndEnabled() ? currentSelectionState() : SelectionState::Normal) {
        case SelectionState::Normal: c = colors.normalColor; break;
        case SelectionState::Highlighted: c = colors.highlightedColor; break;
        case SelectionState::Pressed: c = colors.pressedColor; break;
        case SelectionState::Selected: c = colors.selectedColor; break;
        case SelectionState::Disabled: c = colors.disabledColor; break;
    }
    // The multiplier can push a channel past 1, such as 0.8 * 2 = 1.6, which the clamp brings back
    // to 1.
    c = c * colors.colorMultiplier;
    g->SetTint({Mathf::Clamp01(c.r), Mathf::Clamp01(c.g), Mathf::Clamp01(c.b), Mathf::Clamp01(c.a)});
}

Selectable* Selectable::FindSelectable(const Vector3& dirIn) const {
    Vector3 dir = Vec3::Normalized(dirIn);
    if (dir == Vector3(0.f)) return nullptr;
    const Transform& t = transform();
    // Start from the point of our rectangle's edge in that direction.
    Vector3 localDir = glm::inverse(t.rotation()) * dir;
    Rect r = rectTransform().rect();
    Vector2 d2(localDir);
    // Dividing by the larger component pushes the direction out to the rectangle's border: for a
    // 100 by 40 rectangle, (1, 0) moves 50 from the centre to the side, and (0.7, 0.7) moves (50,
    // 20) to the corner.
    float m = std::max(std::fabs(d2.x), std::fabs(d2.y));
    Vector2 edge = r.center();
    if (m > 0.f) edge += r.size() * (d2 / m) * 0.5f;
    Vector3 pos = t.TransformPoint(Vector3(edge, 0.f));

    Selectable* best = nullptr;
    float bestScore = -std::numeric_limits<float>::infinity();
    auto* sys = UISystem::Find();
    if (!sys) return nullptr;
    for (Selectable* s : sys->selectables()) {
        if (s == this || !s->isActiveAndEnabled() || !s->IsInteractable()) continue;
        if (s->navigation().mode == NavigationMode::None) continue;
        Vector3 center = s->rectTransform().worldCenter();
        Vector3 v = center - pos;
        float dot = glm::dot(dir, v);
        // Drops controls behind or exactly beside, and a centre lying on the start point, where
        // the score would divide by zero.
        if (dot <= 0.f) continue;
        // This is the cosine of the angle over the distance, so near and well aligned controls
        // win. A centre 50 straight ahead scores 0.02; one 50 ahead and 50 aside scores 50 / 5000
        // = 0.01. Equal scores keep the earlier control.
        float score = dot / glm::dot(v, v);
        if (score > bestScore) {
            bestScore = score;
            best = s;
        }
    }
    return best;
}

Selectable* Selectable::FindWrapped(const Vector3& dir) const {
    // Wrapping goes to the control farthest the other way.
    auto* sys = UISystem::Find();
    if (!sys) return nullptr;
    Vector3 origin = rectTransform().worldCenter();
    Selectable* best = nullptr;
    // Starting at 0 admits only controls behind this one, and gives null if there are none. dir
    // has to be of unit length for dot and side to be distances.
    float bestDot = 0.f, bestSide = 0.f;
    for (Selectable* s : sys->selectables()) {
        if (s == this || !s->isActiveAndEnabled() || !s->IsInteractable()) continue;
        if (s->navigation().mode == NavigationMode::None) continue;
        Vector3 v = s->rectTransform().worldCenter() - origin;
        float dot = glm::dot(dir, v);
        float side = glm::length(v - dir * dot);  // off the line: same row or column wins ties
        // Of controls at -300 and -200 along dir, -300 wins; two within 0.001 of each other are
        // decided by the smaller side.
        if (dot < bestDot - 1e-3f || (best && std::fabs(dot - bestDot) <= 1e-3f && side < bestSide)) {
            bestDot = dot;
            bestSide = side;
            best = s;
        }
    }
    return best;
}

namespace {
bool Allows(const Navigation& n, bool horizontal) {
    switch (n.mode) {
        case NavigationMode::Automatic: return true;
        case NavigationMode::Horizontal: return horizontal;
        case NavigationMode::Vertical: return !horizontal;
        default: return false;
    }
}
}  // namespace

// An assigned neighbour comes back as it is, with no usability check. Otherwise the control's own
// rotation turns left into a world direction, and wrapping is tried only when the search ahead
// finds nothing and the mode is Horizontal; Automatic does not wrap.
Selectable* Selectable::FindSelectableOnLeft() const {
    if (navigation_.mode == NavigationMode::Explicit) return navigation_.selectOnLeft.get();
    if (!Allows(navigation_, true)) return nullptr;
    Vector3 dir = transform().rotation() * Vec3::left;
    Selectable* s = FindSelectable(dir);
    if (!s && navigation_.wrapAround && navigation_.mode == NavigationMode::Horizontal) s = FindWrapped(dir);
    return s;
}
Selectable* Selectable::FindSelectableOnRight() const {
    if (navigation_.mode == NavigationMode::Explicit) return navigation_.selectOnRight.get();
    if (!Allows(navigation_, true)) return nullptr;
    Vector3 dir = transform().rotation() * Vec3::right;
    Selectable* s = FindSelectable(dir);
    if (!s && navigation_.wrapAround && navigation_.mode == NavigationMode::Horizontal) s = FindWrapped(dir);
    return s;
}
Selectable* Selectable::FindSelectableOnUp() const {
    if (navigation_.mode == NavigationMode::Explicit) return navigation_.selectOnUp.get();
    if (!Allows(navigation_, false)) return nullptr;
    Vector3 dir = transform().rotation() * Vec3::up;
    Selectable* s = FindSelectable(dir);
    if (!s && navigation_.wrapAround && navigation_.mode == NavigationMode::Vertical) s = FindWrapped(dir);
    return s;
}
Selectable* Selectable::FindSelectableOnDown() const {
    if (navigation_.mode == NavigationMode::Explicit) return navigation_.selectOnDown.get();
    if (!Allows(navigation_, false)) return nullptr;
    Vector3 dir = transform().rotation() * Vec3::down;
    Selectable* s = FindSelectable(dir);
    if (!s && navigation_.wrapAround && navigation_.mode == NavigationMode::Vertical) s = FindWrapped(dir);
    return s;
}

void Selectable::Navigate(AxisEventData& e, Selectable* target) {
    // With no target or an inactive one, the event keeps the object it had.
    if (target && target->isActiveAndEnabled()) e.selectedObject = Ref<GameObject>(&target->gameObject());
}

void Selectable::OnMove(AxisEventData& e) {
    switch (e.moveDir) {
        case MoveDirection::Left: Navigate(e, FindSelectableOnLeft()); break;
        case MoveDirection::Right: Navigate(e, FindSelectableOnRight()); break;
        case MoveDirection::Up: Navigate(e, FindSelectableOnUp()); break;
        case MoveDirection::Down: Navigate(e, FindSelectableOnDown()); break;
        case MoveDirection::None: break;
    }
}

void Selectable::OnPointerDown(PointerEventData& e) {
    if (e.button != PointerButton::Left) return;
    // Selection needs a usable control, but the press is recorded either way;
    // currentSelectionState still answers Disabled first.
    if (IsInteractable() && navigation_.mode != NavigationMode::None) Select();
    isPointerDown_ = true;
    UpdateTransition();
}

void Selectable::OnPointerUp(PointerEventData& e) {
    if (e.button != PointerButton::Left) return;
    isPointerDown_ = false;
    UpdateTransition();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    isPointerInside_ = true;
    UpdateTransition();
}

void Selectable::OnPointerExit(PointerEventData&) {
    isPointerInside_ = false;
    UpdateTransition();
}

void Selectable::OnSelect(BaseEventData&) {
    hasSelection_ = true;
    UpdateTransition();
}

void Selectable::OnDeselect(BaseEventData&) {
    hasSelection_ = false;
    UpdateTransition();
}

}  // namespace engine
