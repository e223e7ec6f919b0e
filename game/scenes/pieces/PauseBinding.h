#pragma once
// The scene's pause button: the pause action (Escape, the gamepad's start) opens the pause menu
// while the player walks about, and closes it again through the HUD while it is shown. Serving
// views keep the key for their own cancel.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/input/InputActionReference.h"

namespace Menus {
class PauseMenu;
}
namespace Frame {
class StateController;
}
namespace Player {
class UIManager;
}

namespace Scenes {

class PauseBinding : public engine::Component {
public:
    engine::InputActionReference pauseAction;
    engine::Ref<Menus::PauseMenu> pauseMenu;
    engine::Ref<Player::UIManager> hud;
    engine::Ref<Frame::StateController> stateController;

    void OnEnable() override;
    void Update() override;
};

}  // namespace Scenes
