/*
 * Keeps the object's forward on the main camera: Start looks the camera up once, and Update
 * re-aims from the current positions, doing nothing while no camera is held.
 */
#include "game/frame/RotateTowardsCamera.h"

#include "engine/camera/Camera.h"
#include "engine/core/Transform.h"

namespace Utils {

using namespace engine;

void RotateTowardsCamera::Start() { _mainCam = Camera::main(); }

void RotateTowardsCamera::Update() {
    Camera* cam = _mainCam.get();
    if (!cam) return;
    transform().SetRotation(Quat::LookRotation(cam->transform().position() - transform().position(), Vec3::up));
}

}  // namespace Utils
