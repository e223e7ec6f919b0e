#pragma once
// Tells whether the hand cursor points at this object (and not at a UI element over it), for
// an outline shown on hover.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/LayerMask.h"

namespace engine {
class Camera;
}

namespace Player {
class IHandController;
}

namespace Utils {

class OutlineOnMouseOver : public engine::Component {
public:
    /// The main camera, taken at creation (or at first use when none was enabled yet).
    engine::Ref<engine::Camera> _mainCam;
    /// The scene's hand cursor, taken at creation.
    engine::Ref<Player::IHandController> _handController;
    engine::LayerMask layerMask = engine::LayerMask(~0);
    float maxDistance = 10.f;

    void Awake() override;

    /// False while the pointer is over a UI element; otherwise the pointer ray test of Button3D.
    bool IsMouseOver();
};

}  // namespace Utils
