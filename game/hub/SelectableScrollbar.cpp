/*
 * Steps a scrollbar from the keyboard or d-pad by polling the input each frame. Awake keeps the
 * navigation that SelectableEditMode puts back when the edit ends.
 */
#include "game/hub/SelectableScrollbar.h"

#include "engine/core/GameObject.h"
#include "game/hub/SelectableEditMode.h"
#include "game/hub/UIInputPolls.h"

using namespace engine;
namespace Polls = Utils::UIInputPolls;

void SelectableScrollbar::Awake() {
    scrollbar = Ref<Scrollbar>(GetComponent<Scrollbar>());
    if (Scrollbar* s = scrollbar.get()) originalNavigation = s->navigation();
}

void SelectableScrollbar::Update() {
    Scrollbar* s = scrollbar.get();
    if (!s) return;
    // Runs before the arrows are read, so a frame that leaves the edit mode changes no value.
    SelectableEditMode::Update(s, gameObject(), isEditing, originalNavigation);
    if (!isEditing) return;
    // Up wins when both directions are pressed in one frame; a press takes 0.5 to 0.55.
    if (Polls::ButtonPressed(GamepadButton::DpadUp) || Polls::KeyPressed(KeyCode::UpArrow))
        s->SetValue(s->value() + scrollStep);
    else if (Polls::ButtonPressed(GamepadButton::DpadDown) || Polls::KeyPressed(KeyCode::DownArrow))
        s->SetValue(s->value() - scrollStep);
}
