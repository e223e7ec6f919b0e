#pragma once
// A scrollbar a keyboard or gamepad user can "enter": while it is selected, Enter or the
// gamepad's south button starts the edit mode, in which the up and down arrows (or the d-pad)
// move it by `scrollStep` instead of moving the selection; Escape, the east button, Enter or
// south leave it, and so does losing the selection.

#include "engine/core/Component.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/UITypes.h"

class SelectableScrollbar : public engine::Component {
public:
    /// The scrollbar on the same object, taken at creation.
    engine::Ref<engine::Scrollbar> scrollbar;
    bool isEditing = false;
    /// The scrollbar's navigation as it was at creation.
    engine::Navigation originalNavigation;
    /// Value change per arrow press.
    float scrollStep = 0.05f;

    /// True while in edit mode (the decorating chooser and the routes book ask).
    bool IsEditing() const { return isEditing; }

    void Awake() override;
    void Update() override;
};
