#include "game/player/HandController.h"

#include <algorithm>

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "game/frame/Button3D.h"
#include "game/hub/PauseMenu.h"

namespace Player {

void HandController::OnEnable() {
    position = engine::Vector2(static_cast<float>(engine::Screen::width() / 2),
                               static_cast<float>(engine::Screen::height() / 2));
    Place();
}

void HandController::Update() {
    if (Menus::PauseMenu::IsPaused) return;
    position += engine::Vector2(engine::Input::GetAxis("Mouse X"), engine::Input::GetAxis("Mouse Y")) * handSensitivity;
    position.x = std::clamp(position.x, 0.f, static_cast<float>(engine::Screen::width()));
    position.y = std::clamp(position.y, 0.f, static_cast<float>(engine::Screen::height()));
    Place();
}

void HandController::Place() {
    if (auto* t = handObject.get()) t->SetPosition(engine::Vector3(position.x, position.y, 0.f));
}

bool IsHandPointerOver(const HandController* hand, const engine::GameObject& target, int layerMask, float maxDistance) {
    if (!hand || !hand->isActiveAndEnabled()) return false;
    return Utils::Button3D::RayHitsObject(engine::Camera::main(), hand, maxDistance, layerMask, target);
}

}  // namespace Player
