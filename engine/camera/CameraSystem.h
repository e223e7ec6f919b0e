#pragma once
// The cameras of a world: the enabled cameras, virtual cameras and brains, and the brains'
// step after LateUpdate (before drawing), so the main camera ends each frame on the pose of
// its live virtual camera.

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/System.h"

namespace engine {

class Camera;
class CameraBrain;
class VirtualCamera;

class CameraSystem final : public System {
public:
    static CameraSystem& Of();

    SystemSlot slot() const override { return SystemSlot::Camera; }
    void OnRender() override;

    void Add(Camera* c);
    void Remove(Camera* c);
    void Add(VirtualCamera* v);
    void Remove(VirtualCamera* v);
    void Add(CameraBrain* b);
    void Remove(CameraBrain* b);

    const std::vector<Ref<Camera>>& cameras() const { return cameras_; }
    /// Enabled virtual cameras.
    std::vector<VirtualCamera*> virtualCameras() const;
    /// Counter handed to each virtual camera when it is enabled (ties go to the latest).
    std::uint64_t NextActivationStamp() { return ++stamp_; }

private:
    std::vector<Ref<Camera>> cameras_;
    std::vector<Ref<VirtualCamera>> virtualCameras_;
    std::vector<Ref<CameraBrain>> brains_;
    std::uint64_t stamp_ = 0;
};

}  // namespace engine
