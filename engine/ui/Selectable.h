#pragma once
// Base of every control the pointer, the keyboard and the gamepad can use: interactable flag,
// navigation to the neighbouring controls, and the colour tint of its states.

#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/UITypes.h"

namespace engine {

class Graphic;
class RectTransform;

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler,
                   public IMoveHandler {
public:
    /// What the state does to `targetGraphic`.
    SelectionTransition transition = SelectionTransition::ColorTint;
    /// Tints per state.
    ColorBlock colors;
    /// The graphic the tint goes on (usually the control's background image).
    Ref<Graphic> targetGraphic;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    /// The control's own interactable flag.
    bool interactable() const { return interactable_; }
    void SetInteractable(bool on);
    /// The flag and every canvas group above allow use.
    bool IsInteractable() const;

    /// How it navigates to neighbours.
    const Navigation& navigation() const { return navigation_; }
    void SetNavigation(const Navigation& n) { navigation_ = n; }

    /// The neighbour a step in that direction leads to (none when navigation does not allow it).
    Selectable* FindSelectableOnLeft() const;
    Selectable* FindSelectableOnRight() const;
    Selectable* FindSelectableOnUp() const;
    Selectable* FindSelectableOnDown() const;
    /// The best control in world direction `dir` from this one's edge, among usable ones.
    Selectable* FindSelectable(const Vector3& dir) const;

    /// Makes this the selected object of the current event system.
    void Select();
    /// True while this is the event system's selected object.
    bool IsSelected() const;
    /// The state the tint shows.
    SelectionState currentSelectionState() const;
    bool IsHighlighted() const { return isPointerInside_; }
    bool IsPressed() const { return isPointerDown_ && isPointerInside_; }
    /// Held down since a press on it, wherever the pointer is now.
    bool IsPointerDown() const { return isPointerDown_; }

    RectTransform& rectTransform() const;

    /// Puts the current state's tint on the target graphic.
    void UpdateTransition();

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;
    void OnSelect(BaseEventData& e) override;
    void OnDeselect(BaseEventData& e) override;
    /// Navigates to the neighbour in the step's direction.
    void OnMove(AxisEventData& e) override;

protected:
    /// Called when the interactable flag changes.
    virtual void OnInteractableChanged() {}

private:
    void Navigate(AxisEventData& e, Selectable* target);
    Selectable* FindWrapped(const Vector3& dir) const;

    bool interactable_ = true;
    Navigation navigation_;
    bool isPointerInside_ = false;
    bool isPointerDown_ = false;
    bool hasSelection_ = false;
};

}  // namespace engine
