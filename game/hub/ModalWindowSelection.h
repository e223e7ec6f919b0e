#pragma once
// A modal window that takes the keyboard and gamepad selection: shown or hidden, it clears the
// selection; while it is shown and nothing is selected, the first keyboard or gamepad action
// selects its first item.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputTypes.h"

namespace engine {
class InputAction;
}

namespace Utils {

class ModalWindowSelection : public engine::Component {
public:
    /// Selected on the first keyboard or gamepad action while nothing is selected.
    engine::Ref<engine::GameObject> firstItem;

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    void OnActionChange(engine::InputAction& action, engine::InputActionChange change);
};

}  // namespace Utils
