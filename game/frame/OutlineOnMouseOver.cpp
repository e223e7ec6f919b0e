/*
 * Answers a hover query by letting UI elements win first, then handing the camera, the hand, the
 * distance and the layers to the ray test of Button3D.
 */
#include "game/frame/OutlineOnMouseOver.h"

#include "engine/camera/Camera.h"
#include "engine/core/World.h"
#include "engine/ui/EventSystem.h"
#include "game/frame/Button3D.h"
#include "game/frame/IHandController.h"

namespace Utils {

using namespace engine;

void OutlineOnMouseOver::Awake() {
    _handController = FindObjectOfType<Player::IHandController>();
    _mainCam = Camera::main();
}

bool OutlineOnMouseOver::IsMouseOver() {
    if (EventSystem* events = EventSystem::current(); events && events->IsPointerOverGameObject()) return false;
    // Awake may have found no camera, so the lookup is repeated until one exists.
    if (!_mainCam) _mainCam = Camera::main();
    return Button3D::RayHitsObject(_mainCam.get(), _handController.get(), maxDistance, layerMask, gameObject());
}

}  // namespace Utils
