/*
 * Poses a camera from its targets, then reports that pose and the lens with shake added on a copy.
 * Because the shake never reaches the transform, it cannot build up from frame to frame.
 */
#include "engine/camera/VirtualCamera.h"

#include "engine/camera/CameraSystem.h"
#include "engine/camera/VirtualCameraNoise.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {

void VirtualCamera::UpdateCameraState(float deltaTime) {
    // Follow goes first, since the look direction below is measured from the new position.
    if (Transform* f = follow.get()) transform().SetPosition(f->TransformPoint(followOffset));
    if (Transform* l = lookAt.get()) {
        Vector3 d = l->position() - transform().position();
        // With the target almost at the camera there is no usable direction, so the old rotation
        // stays.
        if (Vec3::SqrMagnitude(d) > 1e-10f) transform().SetRotation(Quat::LookRotation(d, Vec3::up));
    }
    if (VirtualCameraNoise* n = noise()) n->Advance(deltaTime);
}

CameraState VirtualCamera::State() const {
    CameraState s;
    s.position = transform().position();
    s.rotation = transform().rotation();
    s.lens = lens;
    if (VirtualCameraNoise* n = noise(); n && n->enabled()) n->Apply(s);
    return s;
}

VirtualCameraNoise* VirtualCamera::noise() const { return GetComponent<VirtualCameraNoise>(); }

void VirtualCamera::OnEnable() {
    auto& sys = gameObject().world().GetSystem<CameraSystem>();
    // A fresh stamp on every enable makes a re-enabled camera win ties again.
    stamp_ = sys.NextActivationStamp();
    sys.Add(this);
}

void VirtualCamera::OnDisable() {
    // The world or its camera system may already be gone at teardown, so neither is assumed.
    if (auto* w = World::TryCurrent())
        if (auto* s = w->FindSystem<CameraSystem>()) s->Remove(this);
}

}  // namespace engine
