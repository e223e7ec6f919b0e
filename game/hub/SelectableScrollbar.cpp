#include "game/hub/SelectableScrollbar.h"

#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "game/hub/UIInputPolls.h"

using namespace engine;
namespace Polls = Utils::UIInputPolls;

void SelectableScrollbar::Awake() {
    scrollbar = Ref<Scrollbar>(GetComponent<Scrollbar>());
    if (Scrollbar* s = scrollbar.get()) originalNavigation = s->navigation();
}

void SelectableScrollbar::EnterEditMode() {
    isEditing = true;
    Navigation n = scrollbar->navigation();
    n.mode = NavigationMode::None;
    scrollbar->SetNavigation(n);
}

void SelectableScrollbar::ExitEditMode() {
    isEditing = false;
    if (Scrollbar* s = scrollbar.get()) s->SetNavigation(originalNavigation);
}

void SelectableScrollbar::Update() {
    Scrollbar* s = scrollbar.get();
    if (!s) return;
    EventSystem* es = EventSystem::current();
    bool selected = es && es->currentSelectedGameObject() == &gameObject();
    if (selected) {
        if (!isEditing) {
            if (Polls::SubmitPressed()) EnterEditMode();
        } else if (Polls::ButtonPressed(GamepadButton::East) || Polls::KeyPressed(KeyCode::Escape) ||
                   Polls::SubmitPressed()) {
            ExitEditMode();
        }
    } else if (isEditing) {
        ExitEditMode();
    }
    if (!isEditing) return;
    if (Polls::ButtonPressed(GamepadButton::DpadUp) || Polls::KeyPressed(KeyCode::UpArrow))
        s->SetValue(s->value() + scrollStep);
    else if (Polls::ButtonPressed(GamepadButton::DpadDown) || Polls::KeyPressed(KeyCode::DownArrow))
        s->SetValue(s->value() - scrollStep);
}
