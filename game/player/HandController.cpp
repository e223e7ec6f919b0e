#include "game/player/HandController.h"

#include <algorithm>

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Screen.h"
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
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return false;
    const engine::Ray ray = cam->ScreenPointToRay(hand->Position());
    for (const engine::RaycastHit& hit : engine::Physics::RaycastAll(ray, maxDistance, layerMask)) {
        if (!hit.collider) continue;
        const engine::Transform& t = hit.collider->transform();
        if (&t.gameObject() == &target || t.IsChildOf(target.transform())) return true;
    }
    return false;
}

}  // namespace Player
