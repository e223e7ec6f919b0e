/*
 * Moves a selectable control in and out of edit mode, one call per frame from the widget's own
 * Update. It keeps no state: the flag and the saved navigation belong to the widget, and Enter and
 * Exit only set the flag and swap the navigation.
 */
#include "game/hub/SelectableEditMode.h"

#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "game/hub/UIInputPolls.h"

using namespace engine;
namespace Polls = Utils::UIInputPolls;

void SelectableEditMode::Update(Selectable* control, const GameObject& owner, bool& isEditing,
                                const Navigation& originalNavigation) {
    if (!control) return;
    EventSystem* es = EventSystem::current();
    bool selected = es && es->currentSelectedGameObject() == &owner;
    if (selected) {
        // The two branches exclude each other, so the press that enters cannot also leave in the
        // same frame.
        if (!isEditing) {
            if (Polls::SubmitPressed()) Enter(*control, isEditing);
        } else if (Polls::ButtonPressed(GamepadButton::East) || Polls::KeyPressed(KeyCode::Escape) ||
                   Polls::SubmitPressed()) {
            Exit(*control, isEditing, originalNavigation);
        }
    } else if (isEditing) {
        Exit(*control, isEditing, originalNavigation);
    }
}

void SelectableEditMode::Enter(Selectable& control, bool& isEditing) {
    isEditing = true;
    Navigation n = control.navigation();
    // Only the mode changes; explicit targets such as selectOnUp stay as they were during the
    // edit.
    n.mode = NavigationMode::None;
    control.SetNavigation(n);
}

void SelectableEditMode::Exit(Selectable& control, bool& isEditing, const Navigation& originalNavigation) {
    isEditing = false;
    control.SetNavigation(originalNavigation);
}
