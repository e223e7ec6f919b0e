#pragma once
// The keyboard and gamepad edit mode the menu scrollbar and slider share: while the control is
// selected, Enter or south enters it (navigation off, so arrows change the value instead of the
// selection); Escape, east, Enter or south leave it, and so does losing the selection. Leaving
// restores the navigation the control had at creation.

#include "engine/ui/UITypes.h"

namespace engine {
class GameObject;
class Selectable;
}  // namespace engine

class SelectableEditMode {
public:
    /// Runs one frame of the enter and leave rules for `control` on `owner`, updating the widget's
    /// own `isEditing` flag; `originalNavigation` is what leaving puts back. No-op without a control.
    static void Update(engine::Selectable* control, const engine::GameObject& owner, bool& isEditing,
                       const engine::Navigation& originalNavigation);

private:
    static void Enter(engine::Selectable& control, bool& isEditing);
    static void Exit(engine::Selectable& control, bool& isEditing, const engine::Navigation& originalNavigation);
};
