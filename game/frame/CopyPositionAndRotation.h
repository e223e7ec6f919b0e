#pragma once
// Keeps this object on another one: its world position follows the source (plus an offset, in
// the source's own space when `locally`) and its world rotation is the source's. Once the source
// is gone the component removes itself.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace Utils {

class CopyPositionAndRotation : public engine::Component {
public:
    engine::Ref<engine::GameObject> objectToCopyFrom;
    engine::Vector3 posOffset{0.f};
    /// The offset is in the source's own space.
    bool locally = false;
    /// Copy after all other per-frame work instead of in the frame step.
    bool _copyAfterFrameWork = false;

    void Update() override;
    void LateUpdate() override;

private:
    void Copy();
};

}  // namespace Utils
