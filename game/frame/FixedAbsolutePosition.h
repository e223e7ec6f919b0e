#pragma once
// Holds this object at a fixed world offset from its parent, whatever the parent's rotation
// (its own rotation is left alone).

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Utils {

class FixedAbsolutePosition : public engine::Component {
public:
    engine::Vector3 offset{0.f};

    void Update() override;
};

}  // namespace Utils
