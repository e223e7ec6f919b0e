/*
 * Chooses the live virtual camera and writes its state, or a blend towards it, to this object's
 * transform and Camera. ManualUpdate starts or cancels a blend when the choice changes, updates
 * the live camera, then calls Write. Write remembers the state as output_, the starting point of
 * the next blend.
 */
#include "engine/camera/CameraBrain.h"

#include "engine/camera/Camera.h"
#include "engine/camera/CameraSystem.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {

VirtualCamera* CameraBrain::ChooseLive() {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* v : CameraSystem::Of().virtualCameras()) {
        if (!v->isAvailable()) continue;
        if (!best || v->priority > best->priority ||
            (v->priority == best->priority && v->activationStamp() > best->activationStamp()))
            best = v;
    }
    return best;
}

void CameraBrain::ManualUpdate(float deltaTime) {
    VirtualCamera* live = ChooseLive();
    if (live != active_.get()) {
        // Blending needs an earlier output and a previous live camera that still exists; otherwise
        // the change is a cut. The positive time also keeps the division by blend_.time below
        // valid.
        bool canBlend = haveOutput_ && active_ && defaultBlend.style != CameraBlendStyle::Cut && defaultBlend.time > 0.f;
        if (canBlend && live) {
            // Starting from the last written state, not the old camera's, lets a change in
            // mid-blend carry on from the pose reached.
            blendFrom_ = output_;
            blend_ = defaultBlend;
            blendElapsed_ = 0.f;
            blending_ = true;
        } else {
            blending_ = false;
        }
        active_ = live;
    }
    if (!live) {
        // Nothing is written, so the camera keeps its last pose; active_ is now null, so the next
        // live camera is cut to.
        blending_ = false;
        return;
    }
    live->UpdateCameraState(deltaTime);
    CameraState target = live->State();
    if (blending_) {
        blendElapsed_ += deltaTime;
        float t = blend_.Evaluate(blendElapsed_ / blend_.time);
        CameraState s;
        // The target is read afresh each step, so the blend homes in on a camera that is itself
        // moving.
        s.position = glm::mix(blendFrom_.position, target.position, t);
        s.rotation = Quat::Slerp(blendFrom_.rotation, target.rotation, t);
        s.lens.fieldOfView = Mathf::LerpUnclamped(blendFrom_.lens.fieldOfView, target.lens.fieldOfView, t);
        s.lens.nearClipPlane = Mathf::LerpUnclamped(blendFrom_.lens.nearClipPlane, target.lens.nearClipPlane, t);
        s.lens.farClipPlane = Mathf::LerpUnclamped(blendFrom_.lens.farClipPlane, target.lens.farClipPlane, t);
        if (blendElapsed_ >= blend_.time) blending_ = false;
        Write(blending_ ? s : target);
    } else {
        Write(target);
    }
}

void CameraBrain::Write(const CameraState& s) {
    output_ = s;
    haveOutput_ = true;
    transform().SetPositionAndRotation(s.position, s.rotation);
    if (Camera* cam = GetComponent<Camera>()) {
        cam->fieldOfView = s.lens.fieldOfView;
        cam->nearClipPlane = s.lens.nearClipPlane;
        cam->farClipPlane = s.lens.farClipPlane;
    }
}

void CameraBrain::OnEnable() {
    // Back on: cut to whatever is live (no blend from a pose the brain did not make).
    active_.reset();
    haveOutput_ = false;
    blending_ = false;
    gameObject().world().GetSystem<CameraSystem>().Add(this);
}

void CameraBrain::OnDisable() {
    if (auto* w = World::TryCurrent())
        if (auto* s = w->FindSystem<CameraSystem>()) s->Remove(this);
}

}  // namespace engine
