#pragma once
// Sits on the main camera's object and puts that camera on the live virtual camera: the
// enabled one of highest priority (on a tie, the one enabled last). When the live camera
// changes it blends from where the camera was, by `defaultBlend`. Switched off, it leaves
// the camera alone (so it can be tweened directly); switched on again, it cuts to the live
// camera. It steps after LateUpdate, before drawing.

#include "engine/camera/CameraTypes.h"
#include "engine/core/Component.h"

namespace engine {

class Camera;
class VirtualCamera;

class CameraBrain final : public Component {
public:
    CameraBlendDefinition defaultBlend;
    /// Blend and shake on real time (they go on while the time scale is 0).
    bool ignoreTimeScale = false;

    /// The virtual camera the brain follows now (null when none is enabled).
    VirtualCamera* ActiveVirtualCamera() const { return active_.get(); }
    bool IsBlending() const { return blending_; }
    /// The virtual camera that should be live now, by priority.
    static VirtualCamera* ChooseLive();

    /// Chooses the live camera and writes the pose; the camera system calls this each frame.
    void ManualUpdate(float deltaTime);

    void OnEnable() override;
    void OnDisable() override;

private:
    void Write(const CameraState& s);

    Ref<VirtualCamera> active_;
    bool haveOutput_ = false;
    CameraState output_;
    CameraState blendFrom_;
    bool blending_ = false;
    float blendElapsed_ = 0.f;
    CameraBlendDefinition blend_;
};

}  // namespace engine
