/*
 * Gives a window its initial selection for keyboard and gamepad users. Start subscribes to every
 * input action change, and OnActionChange filters those down to a performed keyboard or gamepad
 * action that arrives with nothing selected.
 */
#include "game/hub/ModalWindowSelection.h"

#include "engine/input/InputAction.h"
#include "engine/input/InputControl.h"
#include "engine/input/InputDevice.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/EventSystem.h"

namespace Utils {

using namespace engine;

void ModalWindowSelection::OnEnable() {
    if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(nullptr);
}

void ModalWindowSelection::OnDisable() {
    if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(nullptr);
}

void ModalWindowSelection::Start() {
    InputSystem::Get().onActionChange.AddFor(
        this, [this](InputAction& action, InputActionChange change) { OnActionChange(action, change); });
}

void ModalWindowSelection::OnActionChange(InputAction& action, InputActionChange change) {
    if (change != InputActionChange::ActionPerformed) return;
    const InputControl* control = action.activeControl();
    if (!control) return;
    DeviceKind kind = control->device().deviceClass();
    if (kind != DeviceKind::Gamepad && kind != DeviceKind::Keyboard) return;
    // The subscription made in Start is not dropped in OnDisable, so a hidden window has to be
    // turned away here.
    if (!gameObject().activeInHierarchy()) return;
    EventSystem* es = EventSystem::current();
    // An existing selection is left alone, otherwise each press would jump back to the first item.
    if (!es || es->currentSelectedGameObject()) return;
    if (GameObject* first = firstItem.get()) es->SetSelectedGameObject(first);
}

}  // namespace Utils
