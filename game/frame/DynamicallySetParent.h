#pragma once
// Puts this object under `parent` every frame (keeping the world pose) and then onto the
// parent's world position and rotation.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Transform;
}

namespace Utils {

class DynamicallySetParent : public engine::Component {
public:
    engine::Ref<engine::Transform> parent;

    void Update() override;
};

}  // namespace Utils
