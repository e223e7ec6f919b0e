#pragma once
// A virtual camera: a pose and a lens the main camera can take on. The CameraBrain puts
// the main camera on the enabled virtual camera of highest priority. With `follow` set it
// stands at the follow target (plus `followOffset` in the target's space); with `lookAt`
// set it turns towards that target; otherwise it keeps its own transform's pose. A
// VirtualCameraNoise on the same object adds shake.

#include <cstdint>

#include "engine/camera/CameraTypes.h"
#include "engine/core/Component.h"

namespace engine {

class VirtualCameraNoise;

class VirtualCamera final : public Component {
public:
    /// Higher wins; equal priorities go to the one enabled last.
    int priority = 10;
    Ref<Transform> follow;
    Ref<Transform> lookAt;
    Vector3 followOffset{0.f};
    LensSettings lens;

    /// Moves to its targets and advances its noise by `deltaTime` (the brain calls this
    /// for the live camera once a frame).
    void UpdateCameraState(float deltaTime);
    /// The pose and lens the brain applies, shake included.
    CameraState State() const;
    /// Enabled and active in the scene.
    bool isAvailable() const { return isActiveAndEnabled(); }
    /// Order of enabling (ties of priority go to the larger).
    std::uint64_t activationStamp() const { return stamp_; }
    /// The noise component on this object, if any.
    VirtualCameraNoise* noise() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    std::uint64_t stamp_ = 0;
};

}  // namespace engine
