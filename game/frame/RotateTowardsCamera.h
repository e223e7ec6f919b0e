#pragma once
// Turns this object to face the main camera every frame (world up as up), for signs and icons.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Camera;
}

namespace Utils {

class RotateTowardsCamera : public engine::Component {
public:
    /// The main camera, taken when the scene starts.
    engine::Ref<engine::Camera> _mainCam;

    void Start() override;
    void Update() override;
};

}  // namespace Utils
