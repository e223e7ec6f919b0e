#pragma once
// A background that grows on screens taller than 16:9 so that it still covers them.

#include "engine/core/Component.h"

namespace Player {

class ScalerBG : public engine::Component {
public:
    void Start() override;
};

}  // namespace Player
